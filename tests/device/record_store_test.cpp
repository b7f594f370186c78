// Record stores over a real program folder: the index and record files, names that try to leave
// the folder, ids, enumeration, reopening, and writes that fail or are interrupted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "device/device_statics.h"
#include "device/program_paths.h"
#include "device/record_store.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/support/java_values.h"
#include "tests/support/runtime_host.h"

namespace {

namespace fs = std::filesystem;
using rms::RecordStore;

// What takePending() gives after a failed read or write of a store; the message is the test pool's
// constant 9.
const std::pair<int32_t, std::string> kStoreFailed{ClassId::javax_microedition_rms_RecordStoreException, "store failed"};

// A file that cannot be opened gives no bytes, the same as an empty one, so tests that care about
// the difference ask the file system as well.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes in place, without the temporary and rename that the stores use, so that a test can lay
// down torn files. The stream is closed, and so flushed, on return.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}


// A program folder of its own per test, and a constant pool whose file-name pieces are
// recognisable: index files are "rms_<name>.db", record files "rms_<name>.db_<id>.db".
class RecordStoreTest : public RuntimeTest {
protected:
    // The folder has to exist and the path buffers have to be filled before the base class starts
    // the runtime.
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/tidewatch-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // File names are appended to the folder as they are, so it has to end in a slash.
        std::string folder = m_folder.string() + "/";
        std::snprintf(programFolder, sizeof programFolder, "%s", folder.c_str());
        std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", folder.c_str());
        RuntimeTest::SetUp();
        ASSERT_TRUE(m_started) << capturedDebugOutput();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        // A test that failed while the folder was read-only would otherwise leave a folder whose
        // files cannot be deleted.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    // The pieces the file names are made of. Constant 7 goes before the store's name and 8 after
    // it, 10 joins the record id on, and 6 sets off vendor and suite: store "save" gives
    // "rms_save.db", its record 1 "rms_save.db_1.db", and "missing" of vendor "vendor" and suite
    // "suite" gives "~vendor~suite~rms_missing.db".
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        std::vector<std::string> constants = defaultTestConstants();
        constants[5] = "store full";
        constants[6] = "~";
        constants[7] = m_storePrefix;
        constants[8] = m_fileSuffix;
        constants[9] = "store failed";
        constants[10] = "_";
        resources["constants.bin"] = buildConstantsPool(constants);
    }
    // The device classes' statics and factory, with the test's own constant pool.
    void installResourceHook() override {
        registerDeviceClasses();
        RuntimeTest::installResourceHook();
    }

    // This and recordFile build the names independently of the store's own code, so that a change
    // of the layout on disk makes the tests fail.
    fs::path indexFile(const std::string& name) const { return m_folder / (m_storePrefix + name + m_fileSuffix); }
    fs::path recordFile(const std::string& name, int id) const {
        return m_folder / (m_storePrefix + name + m_fileSuffix + "_" + std::to_string(id) + m_fileSuffix);
    }

    // Goes through c_str(), so the text ends at the first zero byte; a name holding a zero has to
    // be made from units and a length.
    static String* text(const std::string& value) { return String::fromCString(value.c_str()); }
    static ByteArray* bytes(const std::string& value) {
        ByteArray* array = newByteArray(static_cast<int32_t>(value.size()));
        for (std::size_t i = 0; i < value.size(); ++i) {
            (*array)[static_cast<int32_t>(i)] = static_cast<int8_t>(value[i]);
        }
        return array;
    }
    // A null array gives the same empty text as an array of length 0; where null matters, the test
    // compares the array itself.
    static std::string textOf(ByteArray* array) {
        std::string value;
        for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
            value += static_cast<char>((*array)[i]);
        }
        return value;
    }

    RecordStore* open(const std::string& name, bool create) { return RecordStore::openRecordStore(text(name), create); }
    // Stores the whole value and returns the new record's id, or 0 when the write failed and an
    // exception is pending.
    int32_t add(RecordStore* store, const std::string& value) {
        return RecordStore::addRecord(store, bytes(value), 0, static_cast<int32_t>(value.size()));
    }
    // What a new start of the program sees: no store is open yet.
    void forgetOpenStores() { deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr; }

    // The pending exception's class id and message, cleared; 0 and "" when nothing is pending.
    std::pair<int32_t, std::string> takePending() {
        // Cleared as it is read, so that the next call tells of later operations only.
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        if (pending == nullptr) {
            return {0, ""};
        }
        return {pending->m_classId, pending->message != nullptr ? toUtf8(pending->message) : ""};
    }

    // Walks subfolders too, so a name that made a folder shows up as further entries; paths are
    // given relative to the program folder.
    std::set<std::string> folderEntries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder)) {
            names.insert(fs::relative(entry.path(), m_folder).string());
        }
        return names;
    }

    fs::path m_folder;
    // Read when the constants are built during SetUp, so a derived fixture has to change both
    // before it calls the base SetUp.
    std::string m_storePrefix = "rms_";
    std::string m_fileSuffix = ".db";
};

TEST_F(RecordStoreTest, TheFirstAddGivesIdOneAndWritesTheIndex) {
    RecordStore* store = open("save", true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(folderEntries().empty());  // nothing is written before the first write
    EXPECT_EQ(add(store, "abc"), 1);
    // The index holds the last id given out, the number of records and then their ids, each as a
    // big-endian 32-bit value: here 1, 1, 1.
    EXPECT_EQ(readFile(indexFile("save")), buildRecordStoreIndex(1, {1}));
    EXPECT_EQ(readFile(recordFile("save", 1)), bytesOf("abc"));
    // The exact set also shows that no temporary file of the write stays behind.
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"rms_save.db", "rms_save.db_1.db"}));
}

TEST_F(RecordStoreTest, DeletingTheSecondOfThreeKeepsItsFileEmpty) {
    RecordStore* store = open("save", true);
    for (const char* value : {"one", "two", "three"}) {
        add(store, value);
    }
    RecordStore::deleteRecord(store, 2);
    RecordStore::deleteRecord(store, 7);  // never added: nothing happens
    EXPECT_EQ(takePending().first, 0);
    // The last id stays 3 although two records are left, so the next one gets 4 and a deleted id
    // is not given out again.
    EXPECT_EQ(readFile(indexFile("save")), buildRecordStoreIndex(3, {1, 3}));
    EXPECT_EQ(RecordStore::getNextRecordID(store), 4);
    EXPECT_EQ(RecordStore::getNumRecords(store), 2);
    // 3 bytes of "one" and 5 of "three"; the deleted "two" no longer counts.
    EXPECT_EQ(RecordStore::getSize(store), 8);
    ASSERT_TRUE(fs::exists(recordFile("save", 2)));
    EXPECT_EQ(fs::file_size(recordFile("save", 2)), 0u);
}

TEST_F(RecordStoreTest, OpeningAMissingStoreWithoutCreateRaises) {
    EXPECT_EQ(open("missing", false), nullptr);
    // The exception's message is the full path of the index file that was looked for.
    EXPECT_EQ(takePending(), std::make_pair(ClassId::javax_microedition_rms_RecordStoreNotFoundException,
                                            indexFile("missing").string()));
    // The form with vendor and suite has no create flag and raises for a missing store in the same
    // way.
    EXPECT_EQ(RecordStore::openRecordStore(text("missing"), text("vendor"), text("suite")), nullptr);
    EXPECT_EQ(takePending(), std::make_pair(ClassId::javax_microedition_rms_RecordStoreNotFoundException,
                                            (m_folder / "~vendor~suite~rms_missing.db").string()));
    RecordStore::deleteRecordStore(text("missing"));
    EXPECT_EQ(takePending().first, ClassId::javax_microedition_rms_RecordStoreNotFoundException);
    // Neither the failed opens nor the failed delete may leave a file.
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(RecordStoreTest, NamesNeverLeaveTheFolder) {
    struct Case {
        // UTF-16 units, since the cases need a zero inside the name and a character above one
        // byte.
        std::u16string name;
        const char* vendor;
        std::string indexName;
    };
    // Separators, wildcards and control characters become "_" one for one: the five characters of
    // "*?<>|" give five underscores after the one in "rms_". Dots may stay, because without a
    // separator ".." is just part of a longer file name.
    const Case cases[] = {
        {u"a/b", nullptr, "rms_a_b.db"},
        {u"c:d", nullptr, "rms_c_d.db"},
        {u"../up", nullptr, "rms_.._up.db"},
        {u"..\\back", nullptr, "rms_.._back.db"},
        {u"*?<>|", nullptr, "rms______.db"},
        {std::u16string(u"nul\0x", 5), nullptr, "rms_nul_x.db"},
        {u"tab\tline\n", nullptr, "rms_tab_line_.db"},
        {u"p\u012Fq", nullptr, "rms_p_q.db"},  // the low byte of U+012F is "/"
        {u"n", "v/../x", "~v_.._x~s~rms_n.db"},
    };
    std::set<std::string> expected;
    for (const Case& c : cases) {
        // The length is passed along, so the name with a zero inside arrives with its five units.
        String* name = String::fromUnitPointer(c.name.data(), static_cast<int32_t>(c.name.size()));
        RecordStore* store = c.vendor != nullptr ? RecordStore::openRecordStore(name, text(c.vendor), text("s"), true)
                                                 : RecordStore::openRecordStore(name, true);
        ASSERT_NE(store, nullptr) << c.indexName;
        EXPECT_EQ(add(store, "x"), 1) << c.indexName;
        EXPECT_EQ(toUtf8(store->storePath), (m_folder / c.indexName).string());
        expected.insert(c.indexName);
        expected.insert(c.indexName + "_1.db");
    }
    // Compared once after the nine stores, which must have made 18 files with distinct names. A
    // file that went outside the folder would be missing here, and one in a subfolder would add
    // entries.
    EXPECT_EQ(folderEntries(), expected);
}

// Without a prefix or suffix, the name alone is the file name.
class BareNameTest : public RecordStoreTest {
protected:
    // The members are set first because the base SetUp builds the constant pool from them.
    void SetUp() override {
        m_storePrefix = "";
        m_fileSuffix = "";
        RecordStoreTest::SetUp();
    }
};

// With nothing around it, "." would name the folder itself and ".." its parent. The dots become
// underscores here: "." gives index "_" and record "__1", and ".." gives "__" and "___1".
TEST_F(BareNameTest, DotNamesAreNotFolders) {
    for (const char* name : {".", ".."}) {
        RecordStore* store = open(name, true);
        ASSERT_NE(store, nullptr) << name;
        EXPECT_EQ(add(store, "x"), 1) << name;
        EXPECT_EQ(takePending().first, 0) << name;
    }
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"_", "__", "__1", "___1"}));
}

TEST_F(RecordStoreTest, AnIdTheStoreDoesNotHoldRaisesWithTheId) {
    RecordStore* store = open("save", true);
    add(store, "one");
    // Both forms of reading, asking for the size and overwriting. Each is called with id 5 while
    // the store holds only 1, and the message has to be that id in decimal.
    const std::function<void()> operations[] = {
        [&] { RecordStore::getRecord(store, 5); },
        [&] { RecordStore::getRecord(store, 5, newByteArray(8), 0); },
        [&] { RecordStore::getRecordSize(store, 5); },
        [&] { RecordStore::setRecord(store, 5, bytes("x"), 0, 1); },
    };
    for (const auto& operation : operations) {
        operation();
        EXPECT_EQ(takePending(), std::make_pair(ClassId::javax_microedition_rms_InvalidRecordIDException, std::string("5")));
    }
    // setRecord replaces a record that exists; with an unknown id it must not create the file.
    EXPECT_FALSE(fs::exists(recordFile("save", 5)));
}

TEST_F(RecordStoreTest, AnEnumerationWalksTheIdsInOrder) {
    RecordStore* store = open("save", true);
    for (const char* value : {"one", "two", "three"}) {
        add(store, value);
    }
    // No filter, no order of its own, and not kept up to date, which isKeptUpdated reports further
    // down.
    Object* enumeration = RecordStore::enumerateRecords(store, nullptr, nullptr, false);
    ASSERT_NE(enumeration, nullptr);
    // An interface the object does not offer is answered with null, so the query for the record
    // enumeration below means something.
    EXPECT_EQ(callQueryInterface(enumeration, ClassId::java_util_Enumeration), nullptr);
    const void** records = callQueryInterface(enumeration, ClassId::javax_microedition_rms_RecordEnumeration);
    ASSERT_NE(records, nullptr);
    // Interface calls go through a table of functions found from the interface pointer, and that
    // same pointer is passed as the first argument.
    const auto* table = javax_microedition_rms_RecordEnumeration::table(records);
    EXPECT_EQ(table->numRecords(records), 3);
    EXPECT_FALSE(table->hasPreviousElement(records));
    for (int32_t id : {1, 2, 3}) {
        EXPECT_TRUE(table->hasNextElement(records));
        EXPECT_EQ(table->nextRecordId(records), id);
    }
    EXPECT_FALSE(table->hasNextElement(records));
    // The return value is of no interest past the end; the exception is what counts. nextRecord
    // has to raise too, and gives null.
    table->nextRecordId(records);
    EXPECT_EQ(takePending(), std::make_pair(ClassId::javax_microedition_rms_InvalidRecordIDException, std::string("3")));
    EXPECT_EQ(table->nextRecord(records), nullptr);
    EXPECT_EQ(takePending().first, ClassId::javax_microedition_rms_InvalidRecordIDException);

    table->reset(records);
    // Turning round does not repeat "two": after two reads forward, previousRecord gives "three",
    // and the ids 2 and 1 follow.
    EXPECT_EQ(textOf(table->nextRecord(records)), "one");
    EXPECT_EQ(textOf(table->nextRecord(records)), "two");
    EXPECT_EQ(textOf(table->previousRecord(records)), "three");
    EXPECT_EQ(table->previousRecordId(records), 2);
    EXPECT_EQ(table->previousRecordId(records), 1);
    EXPECT_FALSE(table->isKeptUpdated(records));
    EXPECT_EQ(takePending().first, 0);
}

TEST_F(RecordStoreTest, CloseAndReopenKeepsEveryRecord) {
    RecordStore* store = open("save", true);
    add(store, "one");
    add(store, "two");
    RecordStore::setRecord(store, 1, bytes("uno!"), 0, 4);
    RecordStore::closeRecordStore(store);
    EXPECT_EQ(takePending().first, 0);

    // Without this the open would find the store still in memory and the files would go untested.
    forgetOpenStores();
    store = open("save", false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(RecordStore::getNumRecords(store), 2);
    EXPECT_EQ(RecordStore::getNextRecordID(store), 3);
    // "uno!" has 4 bytes and "two" has 3.
    EXPECT_EQ(RecordStore::getSize(store), 7);
    EXPECT_EQ(textOf(RecordStore::getRecord(store, 1)), "uno!");
    ByteArray* buffer = newByteArray(6);
    // Copies to offset 2 of the buffer and returns the 3 bytes copied; the bytes on both sides
    // keep their zeros.
    EXPECT_EQ(RecordStore::getRecord(store, 2, buffer, 2), 3);
    // The length 6 is given because the text begins with zeros, at which a plain literal would
    // end.
    EXPECT_EQ(textOf(buffer), std::string("\0\0two\0", 6));

    // A held record whose file has disappeared reads as null.
    fs::remove(recordFile("save", 2));
    EXPECT_EQ(RecordStore::getRecord(store, 2), nullptr);
    EXPECT_EQ(takePending().first, 0);

    // A deleted store leaves empty files and opens again empty, its ids starting afresh.
    RecordStore::deleteRecordStore(text("save"));
    EXPECT_EQ(takePending().first, 0);
    // Deleting truncates the files and does not remove them.
    EXPECT_EQ(fs::file_size(indexFile("save")), 0u);
    EXPECT_EQ(fs::file_size(recordFile("save", 1)), 0u);
    // The empty index still counts as an existing store, so the open succeeds without create,
    // unlike an index that is cut short.
    store = open("save", false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(RecordStore::getNumRecords(store), 0);
    EXPECT_EQ(add(store, "new"), 1);
    EXPECT_EQ(RecordStore::listRecordStores()->length, 0);
}

TEST_F(RecordStoreTest, TwoOpensOfOneStoreLoseNothingWhicheverClosesLast) {
    RecordStore* first = open("save", true);
    // Nothing is on disk yet, so without create this can succeed only because the first open is
    // known in memory.
    RecordStore* second = open("save", false);
    add(first, "from first");
    // Gets id 2 although the first record came through the other open: both have to work on one
    // list of ids, or the later write would drop the earlier record from the index.
    add(second, "from second");
    RecordStore::closeRecordStore(second);
    RecordStore::closeRecordStore(first);
    EXPECT_EQ(readFile(indexFile("save")), buildRecordStoreIndex(2, {1, 2}));
    forgetOpenStores();
    RecordStore* reopened = open("save", false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(textOf(RecordStore::getRecord(reopened, 1)), "from first");
    EXPECT_EQ(textOf(RecordStore::getRecord(reopened, 2)), "from second");
}

TEST_F(RecordStoreTest, AFailedWriteRaisesAndKeepsTheSavedRecords) {
    RecordStore* store = open("save", true);
    add(store, "kept");
    // Each failure below has to leave the index file byte for byte like this.
    const Bytes savedIndex = readFile(indexFile("save"));
    struct Case {
        const char* what;
        std::function<bool()> sabotage;  // false when it cannot bind this process
        std::function<void()> undo;
    };
    // A new version is written beside the target under this name and then renamed over it, so the
    // cases get in the way of the temporary and not of the file itself.
    const fs::path indexTemporary = indexFile("save").string() + kReplacementSuffix;
    const fs::path recordTemporary = recordFile("save", 2).string() + kReplacementSuffix;
    // Three points of failure: a folder occupies the record's temporary name, the index's
    // temporary leads to a device that is full, and the folder takes no new files. The second
    // comes after the record's own bytes were written.
    const Case cases[] = {
        {"the record file cannot be created",
         [&] { return fs::create_directory(recordTemporary); },
         [&] { fs::remove(recordTemporary); }},
        {"the index does not fit the disk",
         [&] {
             if (!fs::exists("/dev/full")) {
                 return false;
             }
             // Opening the temporary follows the link to /dev/full, where writing fails for want
             // of space.
             fs::create_symlink("/dev/full", indexTemporary);
             return true;
         },
         [&] { fs::remove(indexTemporary); }},
        {"the folder is read-only",
         [&] {
             // Reading and entering the folder still work, but no file can be created or renamed
             // in it.
             fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
             // Permissions do not stop a privileged process.
             return access(m_folder.c_str(), W_OK) != 0;
         },
         [&] { fs::permissions(m_folder, fs::perms::owner_all); }},
    };
    for (const Case& c : cases) {
        const bool binding = c.sabotage();
        if (binding) {
            EXPECT_EQ(add(store, "lost"), 0) << c.what;
            EXPECT_EQ(takePending(), kStoreFailed)
                << c.what;
            // The failed add uses up no id, so the next case tries id 2 again, which is the id
            // recordTemporary was named for.
            EXPECT_EQ(RecordStore::getNumRecords(store), 1) << c.what;
            EXPECT_EQ(RecordStore::getNextRecordID(store), 2) << c.what;
        }
        // Looks at the link itself and not at what it points to. It comes before undo(), which
        // would remove the link and hide one that the failed write had left.
        EXPECT_FALSE(fs::exists(fs::symlink_status(indexTemporary))) << c.what;
        c.undo();
        EXPECT_EQ(readFile(indexFile("save")), savedIndex) << c.what;
    }
    // A record that cannot be replaced keeps its old bytes.
    fs::create_directory(recordFile("save", 1).string() + kReplacementSuffix);
    // A folder now occupies the temporary name of record 1, so the new bytes have nowhere to go
    // before the old ones would be replaced.
    RecordStore::setRecord(store, 1, bytes("changed"), 0, 7);
    EXPECT_EQ(takePending().first, ClassId::javax_microedition_rms_RecordStoreException);
    EXPECT_EQ(textOf(RecordStore::getRecord(store, 1)), "kept");
}

TEST_F(RecordStoreTest, AnInterruptedWriteKeepsTheOldRecords) {
    // The files are laid down by hand before the first open, as an earlier start of the program
    // would have left them.
    writeFile(recordFile("save", 1), bytesOf("one"));
    writeFile(recordFile("save", 3), bytesOf("three"));
    const Bytes savedIndex = buildRecordStoreIndex(3, {1, 3});
    writeFile(indexFile("save"), savedIndex);

    // Cut short before its rename: the old index still stands beside the torn new one.
    Bytes torn = buildRecordStoreIndex(4, {1, 3, 4});
    // The whole index would be 8 bytes of header and 3 * 4 of ids, so 20; ten bytes end inside the
    // first id.
    torn.resize(10);
    writeFile(indexFile("save").string() + kReplacementSuffix, torn);
    RecordStore* store = open("save", false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(RecordStore::getNumRecords(store), 2);
    EXPECT_EQ(textOf(RecordStore::getRecord(store, 3)), "three");
    // The id follows from the old index, whose last id is 3, and not from the torn one, which
    // already said 4.
    EXPECT_EQ(add(store, "four"), 4);
    // The successful write used the same temporary name and renamed it away, so the torn file is
    // gone.
    EXPECT_EQ(folderEntries().count("rms_save.db" + std::string(kReplacementSuffix)), 0u);

    // A torn index in place is an error, not an empty store whose ids would start again at 1.
    struct Case {
        const char* what;
        Bytes index;
        const char* message;  // the debug output's reason, where a count is too large for the file
    };
    Bytes shortOfIds = buildRecordStoreIndex(3, {1, 3});
    // 8 bytes of header and 4 of ids remain, while the count promises two ids, which need 8.
    shortOfIds.resize(12);
    // 0xFFFFFFFF is -1 as a signed count. 0x10000000 is 268435456 ids, which would take a
    // gigabyte; the count has to be held against the bytes that are left before it is believed.
    const Case cases[] = {
        {"cut inside the header", Bytes(savedIndex.begin(), savedIndex.begin() + 6), nullptr},
        {"cut inside the ids", shortOfIds, "2 record ids do not fit the 4 bytes left"},
        {"a negative count", Bytes(ByteWriter().u32be(3).u32be(0xFFFFFFFFu).data()), nullptr},
        {"a count larger than the file", Bytes(ByteWriter().u32be(3).u32be(0x10000000u).u32be(1).data()),
         "268435456 record ids do not fit the 4 bytes left"},
    };
    for (const Case& c : cases) {
        forgetOpenStores();
        writeFile(indexFile("save"), c.index);
        // Empties the output so far, so that the message looked for below comes from this case's
        // open.
        takeDebugOutput();
        // Even with create set, a damaged index is refused; making a new store here would give out
        // id 1 again and overwrite the record that is still there.
        EXPECT_EQ(open("save", true), nullptr) << c.what;
        EXPECT_EQ(takePending(), kStoreFailed)
            << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(debugOutputContains(c.message)) << c.what << ": " << capturedDebugOutput();
        }
        // The refusal leaves the damaged file and the records as they were.
        EXPECT_EQ(readFile(indexFile("save")), c.index) << c.what;
        EXPECT_EQ(readFile(recordFile("save", 1)), bytesOf("one")) << c.what;
    }
}

// A write killed before its rename leaves a half-written temporary beside the whole old file. The
// next start's first open of the store removes the ones of its own files (its index, a record it
// lists, the record it would add next) and leaves everything else, another store's as well.
TEST_F(RecordStoreTest, OpeningAStoreRemovesWhatKilledWritesLeft) {
    writeFile(recordFile("save", 1), bytesOf("one"));
    writeFile(recordFile("save", 3), bytesOf("three"));
    writeFile(indexFile("save"), buildRecordStoreIndex(3, {1, 3}));
    writeFile(indexFile("other"), buildRecordStoreIndex(1, {1}));
    writeFile(recordFile("other", 1), bytesOf("another store's"));
    // The suffix is added to the whole path and does not replace the ".db".
    auto temporaryOf = [](const fs::path& path) { return fs::path(path.string() + kReplacementSuffix); };
    // With 3 as the last id, the next add would write record 4, so a killed add can have left a
    // temporary for an id the index does not list.
    const fs::path leftOver[] = {temporaryOf(indexFile("save")), temporaryOf(recordFile("save", 1)),
                                 temporaryOf(recordFile("save", 4))};
    for (const fs::path& path : leftOver) {
        writeFile(path, bytesOf("half writ"));
    }
    writeFile(temporaryOf(indexFile("other")), bytesOf("half writ"));
    writeFile(temporaryOf(recordFile("other", 1)), bytesOf("half writ"));
    // Taken once the files are in place, so it holds the other store's temporaries too, and they
    // have to survive.
    std::set<std::string> expected = folderEntries();
    for (const fs::path& path : leftOver) {
        expected.erase(path.filename().string());
    }

    // Opening alone has to clean up; no record is written before the folder is compared.
    RecordStore* store = open("save", false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(folderEntries(), expected);
    EXPECT_EQ(readFile(indexFile("save")), buildRecordStoreIndex(3, {1, 3}));
    EXPECT_EQ(textOf(RecordStore::getRecord(store, 1)), "one");
    EXPECT_EQ(textOf(RecordStore::getRecord(store, 3)), "three");
    EXPECT_EQ(readFile(recordFile("other", 1)), bytesOf("another store's"));
    // A new store's first write killed: its record's temporary goes with the store's creation.
    writeFile(temporaryOf(recordFile("fresh", 1)), bytesOf("half writ"));
    // A new store has given out no id yet, so the record it would add next is 1, and that
    // temporary is the one to look for.
    ASSERT_NE(open("fresh", true), nullptr);
    EXPECT_FALSE(fs::exists(temporaryOf(recordFile("fresh", 1))));
}

}  // namespace
