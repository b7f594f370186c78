// Files beside the program, the archive "data.bar" and its entries, ".bar" files, and the
// application properties of "app.jad".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "device/device_statics.h"
#include "device/files.h"
#include "device/midlet.h"
#include "device/program_paths.h"
#include "device/resource_archive.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "tests/support/java_values.h"
#include "tests/support/runtime_host.h"

namespace {

namespace fs = std::filesystem;


// Binary mode keeps line ends in the bytes as they are. The stream's destructor flushes and closes
// the file, so its content is complete when the call returns.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A program folder of its own per test, with "data.bar" made from the test's entries; resources
// are opened through the device layer's archive.
class ArchiveTest : public RuntimeTest {
protected:
    // The folder, the paths and the archive must be ready before the base set-up runs, because the
    // start-up behind m_started reads the archive: with a missing or damaged one it is expected to
    // fail.
    void SetUp() override {
        char pattern[] = "/tmp/tidewatch-archive-XXXXXX";
        // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The slash at the end lets the paths below be made by joining text: "%sdata.bar" needs it
        // between the folder and the file name.
        std::string folder = m_folder.string() + "/";
        std::snprintf(programFolder, sizeof programFolder, "%s", folder.c_str());
        std::snprintf(recordStoreFolder, sizeof recordStoreFolder, "%s", folder.c_str());
        std::snprintf(archivePath, sizeof archivePath, "%sdata.bar", folder.c_str());
        // The constants come first and a test's own entries follow. TruncatedArchiveTest counts on
        // this order when it works out where to cut the index.
        std::vector<ArchiveEntry> entries = {{"constants.bin", buildConstantsPool(defaultTestConstants())}};
        addEntries(entries);
        Bytes archive = buildArchive(entries);
        // The damage is done to the finished bytes, so the entry count and the records still
        // describe the archive as it was before.
        truncateArchive(archive);
        if (writeArchive()) {
            writeFile(m_folder / "data.bar", archive);
        }
        RuntimeTest::SetUp();
    }
    // The runtime ends before its folder is deleted, the reverse of the order in SetUp.
    void TearDown() override {
        RuntimeTest::TearDown();
        fs::remove_all(m_folder);
    }
    void installResourceHook() override { registerDeviceClasses(); }

    // SetUp calls these three hooks and not a constructor, where a derived class's overrides would
    // not be reached yet. The defaults give a sound archive with just the constants.
    virtual void addEntries(std::vector<ArchiveEntry>&) {}
    virtual void truncateArchive(Bytes&) {}
    virtual bool writeArchive() { return true; }

    static String* text(const char* value) { return String::fromCString(value); }
    // Returns the class of the pending exception and clears it, or 0 if there is none. Each check
    // therefore sees just what was raised since the last one, and a second call in a row gives 0.
    int32_t pendingClass() {
        java_lang_Throwable* pending = m_application.m_pendingException;
        m_application.m_pendingException = nullptr;
        return pending != nullptr ? pending->m_classId : 0;
    }

    fs::path m_folder;
};

// Entries for the edge cases of lookup and reading: an empty one, two names that differ only in
// case, and a descriptor with irregular lines.
class EntryTest : public ArchiveTest {
protected:
    void addEntries(std::vector<ArchiveEntry>& entries) override {
        entries.push_back({"ten.dat", bytesOf("0123456789")});
        entries.push_back({"empty.dat", {}});
        entries.push_back({"Twice.txt", bytesOf("first")});
        entries.push_back({"twice.txt", bytesOf("second")});
        Bytes descriptor = buildAppDescriptor({{"Name", "Game"}, {"Version", "1.0"}});
        ByteWriter more;
        // The added text starts with its own line end, mixes CRLF and LF, and holds a value with
        // more colons, a line without a colon, a repeated key and a last line with neither a space
        // after the colon nor a line end.
        more.bytes(descriptor).text("\r\nURL: http://example.test:80/x\nno colon here\nName: Again\nLast:line");
        entries.push_back({"app.jad", more.data()});
    }
};

TEST_F(EntryTest, LookupsIgnoreCaseAndOneLeadingSlash) {
    ASSERT_TRUE(m_started) << capturedDebugOutput();
    struct Case {
        const char* name;
        // Null means that no stream may be found. "\0" is not null: it expects an entry whose
        // first byte is 0.
        const char* firstBytes;
    };
    // "ten" and "ten.da" show that the start of a name is no match. "//ten.dat" loses one slash
    // and then names no entry. "TWICE.TXT" fits both "Twice.txt" and "twice.txt", and the first
    // one added wins, hence 'f' of "first".
    const Case cases[] = {
        {"/constants.bin", "\0"}, {"constants.bin", "\0"}, {"CONSTANTS.BIN", "\0"}, {"/ten.dat", "0"},
        {"ten", nullptr},          {"ten.da", nullptr},     {"//ten.dat", nullptr}, {"TWICE.TXT", "f"},
        {"missing", nullptr},
    };
    for (const Case& c : cases) {
        java_io_InputStream* stream = Class::getResourceAsStream(text(c.name));
        if (c.firstBytes == nullptr) {
            EXPECT_EQ(stream, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(stream, nullptr) << c.name;
        // A single-byte read gives 0 to 255, while a plain char may be negative, hence the cast
        // before comparing.
        EXPECT_EQ(streamRead(stream), static_cast<uint8_t>(c.firstBytes[0])) << c.name;
    }
}

TEST_F(EntryTest, AnEntryStreamEndsAtItsEntry) {
    java_io_InputStream* stream = Class::getResourceAsStream(text("ten.dat"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(java_io_InputStream::table(stream)->available(stream), 10);
    ByteArray* buffer = newByteArray(100);
    // A request for more than is left gives a short count: 100 asked, 10 read.
    EXPECT_EQ(streamRead(stream, buffer, 0, 100), 10);
    EXPECT_EQ((*buffer)[9], '9');
    // At the end, an array read returns 0 and leaves an EOFException pending, unlike Java's usual
    // -1. The single-byte read below does return -1.
    EXPECT_EQ(streamRead(stream, buffer, 0, 1), 0);
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);
    EXPECT_EQ(streamRead(stream), -1);

    stream = Class::getResourceAsStream(text("ten.dat"));
    streamRead(stream);
    // One of the ten bytes has been read, so the skip stops at the 9 that are left. The streams of
    // separate files do not stop there, as the file test below shows.
    EXPECT_EQ(java_io_InputStream::table(stream)->skip(stream, 1000), 9);
    EXPECT_EQ(java_io_InputStream::table(stream)->available(stream), 0);

    // An empty entry still gives a stream; its first read behaves like one at the end.
    stream = Class::getResourceAsStream(text("empty.dat"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(streamRead(stream, buffer, 0, 4), 0);
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);

    ByteArray* whole = readWholeStream(Class::getResourceAsStream(text("ten.dat")));
    EXPECT_EQ(whole->length, 10);
    EXPECT_EQ(readWholeStream(nullptr), nullptr);
}

// A line is split at its first colon, so the URL keeps its later ones, and the space after the
// colon is dropped. A key that is not found gives a fixed text instead of null.
TEST_F(EntryTest, ApplicationPropertiesFollowTheLineRules) {
    auto* midlet = newObject<javax_microedition_midlet_MIDlet>();
    javax_microedition_midlet_MIDlet::_init_(midlet);
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Name", "Again"},  // a later key replaces an earlier one
        {"Version", "1.0"},
        {"URL", "http://example.test:80/x"},
        {"Last", "line"},
        {"no colon here", "PROPERTY VALUE EMPTY"},
        {"", "PROPERTY VALUE EMPTY"},
        {"Missing", "PROPERTY VALUE EMPTY"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(javax_microedition_midlet_MIDlet::getAppProperty(midlet, text(c.key))), c.value) << c.key;
    }
}

// The files in "sub" and in the parent folder really exist, so a null stream for them means that
// the name was refused, not that the file was missing.
TEST_F(EntryTest, BarNamesAreFilesInTheProgramFolderOnly) {
    writeFile(m_folder / "extra.bar", bytesOf("E"));
    fs::create_directory(m_folder / "sub");
    writeFile(m_folder / "sub" / "inner.bar", bytesOf("I"));
    writeFile(m_folder.parent_path() / "outside.bar", bytesOf("O"));
    java_io_InputStream* extra = Class::getResourceAsStream(text("/extra.bar"));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(streamRead(extra), 'E');
    for (const char* name : {"sub/inner.bar", "../outside.bar", "..\\outside.bar", "/tmp/x.bar", "//extra.bar", ".bar"}) {
        EXPECT_EQ(Class::getResourceAsStream(text(name)), nullptr) << name;
    }
    // This file lies beside the test's folder, where TearDown does not reach it.
    fs::remove(m_folder.parent_path() / "outside.bar");
}

TEST_F(EntryTest, FilesReadWriteAndReportFailedWrites) {
    std::string path = (m_folder / "notes.bin").string();
    javax_microedition_io_File* file = javax_microedition_io_File::make(text(path.c_str()));
    EXPECT_FALSE(javax_microedition_io_File::exists(file));
    java_io_OutputStream* out = javax_microedition_io_File::openOutputStream(file);
    ASSERT_NE(out, nullptr);
    for (int value : {1, 2, 3, 4, 5, 6, 7}) {
        streamWrite(out, value);
    }
    // Offset 1 plus count 5 runs past an array of 2. Nothing may be written, which the file size
    // of 7 confirms further down.
    java_io_OutputStream::table(out)->writeFrom(out, newByteArray(2), 1, 5);
    EXPECT_EQ(pendingClass(), ClassId::java_lang_IndexOutOfBoundsException);
    java_io_OutputStream::table(out)->close(out);
    EXPECT_EQ(pendingClass(), 0);
    EXPECT_TRUE(javax_microedition_io_File::exists(file));
    EXPECT_EQ(javax_microedition_io_File::fileSize(file), 7);

    java_io_InputStream* in = javax_microedition_io_File::openInputStream(file);
    // The read limit of 0 does not bind: after five bytes, reset still goes back to the mark at
    // position 0.
    java_io_InputStream::table(in)->mark(in, 0);
    ByteArray* buffer = newByteArray(10);
    EXPECT_EQ(streamRead(in, buffer, 0, 5), 5);
    java_io_InputStream::table(in)->reset(in);
    // From position 0 this reads the 1 and moves to 1, the skip moves to 3, and the next read
    // gives the 4 and leaves the position at 4.
    EXPECT_EQ(streamRead(in), 1);
    EXPECT_EQ(java_io_InputStream::table(in)->skip(in, 2), 2);
    EXPECT_EQ(streamRead(in), 4);
    EXPECT_EQ(streamRead(in, buffer, 0, 0), 0);
    // Past the end, by a short skip and by a long one.
    EXPECT_EQ(java_io_InputStream::table(in)->skip(in, 100), 100);
    // The skip was not held at the end: 4 + 100 = 104, so available is negative, -97. The next
    // skip of 5000 goes on from there to 5104.
    EXPECT_EQ(java_io_InputStream::table(in)->available(in), 7 - 104);
    EXPECT_EQ(java_io_InputStream::table(in)->skip(in, 5000), 5000);
    EXPECT_EQ(java_io_InputStream::table(in)->available(in), 7 - 5104);
    EXPECT_EQ(streamRead(in, buffer, 0, 10), 0);
    EXPECT_EQ(streamRead(in), -1);
    java_io_InputStream::table(in)->close(in);
    // Closing a second time is part of the test.
    java_io_InputStream::table(in)->close(in);

    // A folder is not a file.
    EXPECT_FALSE(javax_microedition_io_File::exists(javax_microedition_io_File::make(text(m_folder.c_str()))));
    // Listing something that is not a folder gives an empty array, not null.
    EXPECT_EQ(javax_microedition_io_File::list(file, text(""), text(""))->length, 0);

    // Bytes that never reach the disk are a failed write, not a success.
    if (fs::exists("/dev/full")) {
        // On Linux this device can be opened but fails each write for lack of space. A buffered
        // byte may meet that error as late as close, so the exception is checked after it.
        java_io_OutputStream* full = javax_microedition_io_File::openOutputStream(javax_microedition_io_File::make(text("/dev/full")));
        ASSERT_NE(full, nullptr);
        streamWrite(full, 1);
        java_io_OutputStream::table(full)->close(full);
        EXPECT_EQ(pendingClass(), ClassId::java_io_IOException);
    }
}

// A damaged archive: the index or an entry runs past the end of the file.
class TruncatedArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<int> {
protected:
    // "big.dat" is longer than the 1000 bytes that case 0 cuts off, so its stream can open and
    // then end early.
    void addEntries(std::vector<ArchiveEntry>& entries) override {
        entries.push_back({"big.dat", Bytes(3000, 7)});
        entries.push_back({"later.dat", bytesOf("later")});
    }
    // In case 1 the count takes 2 bytes and the first record 2 + 13 + 8 = 23, where 13 is the
    // length of "constants.bin". The cut at 30 bytes leaves 5 bytes of the second record.
    void truncateArchive(Bytes& archive) override {
        // 0: cut inside the last entry's bytes; 1: cut inside the index, after the constants' record.
        archive.resize(GetParam() == 0 ? archive.size() - 1000 : 2 + 2 + 13 + 8 + 5);
    }
};

TEST_P(TruncatedArchiveTest, EndsWithoutHanging) {
    if (GetParam() == 1) {
        // Three index records cannot fit the bytes left: none is taken, and start-up fails cleanly.
        EXPECT_FALSE(m_started);
        EXPECT_EQ(Class::getResourceAsStream(text("later.dat")), nullptr);
        return;
    }
    // Case 0 leaves the index whole, so start-up works and the damage shows only when the entry is
    // read.
    ASSERT_TRUE(m_started) << capturedDebugOutput();
    ByteArray* whole = readWholeStream(Class::getResourceAsStream(text("big.dat")));
    ASSERT_NE(whole, nullptr);
    EXPECT_LT(whole->length, 3000);
    auto* in = java_io_DataInputStream::make(Class::getResourceAsStream(text("big.dat")));
    // readFully must fill its whole array, so the missing bytes have to end in an exception and
    // not in a loop that waits for them.
    java_io_DataInputStream::readFully(in, newByteArray(3000));
    EXPECT_EQ(pendingClass(), ClassId::java_io_EOFException);
}

INSTANTIATE_TEST_SUITE_P(EntryOrIndex, TruncatedArchiveTest, ::testing::Values(0, 1));

// An entry count that the rest of the file cannot hold: the index is damaged and none of it is taken.
class DamagedIndexCountTest : public ArchiveTest {
protected:
    void addEntries(std::vector<ArchiveEntry>& entries) override { entries.push_back({"later.dat", bytesOf("later")}); }
    // The first two bytes are the entry count, high byte first: 0x7F, 0xFF is 127 x 256 + 255 =
    // 32767. The records behind it stay intact.
    void truncateArchive(Bytes& archive) override {
        archive[0] = 0x7F;
        archive[1] = 0xFF;
    }
};

TEST_F(DamagedIndexCountTest, TakesNoEntryAndSaysSo) {
    EXPECT_FALSE(m_started);  // not even the constants are found
    Class::loadResourceIndex();
    EXPECT_TRUE(debugOutputContains("an index of 32767 entries does not fit the")) << capturedDebugOutput();
    // The name table is left empty rather than null, and the lookup below finds nothing in it.
    ASSERT_NE(deviceStatics().references.Class_entryNames, nullptr);
    EXPECT_EQ(deviceStatics().references.Class_entryNames->length, 0);
    EXPECT_EQ(Class::getResourceAsStream(text("later.dat")), nullptr);
}

class MissingArchiveTest : public ArchiveTest {
protected:
    bool writeArchive() override { return false; }
};

TEST_F(MissingArchiveTest, GivesNullStreamsAndAFailedStart) {
    EXPECT_FALSE(m_started);
    EXPECT_EQ(Class::getResourceAsStream(text("anything")), nullptr);
    // The descriptor is itself an entry of the archive, so it is missing too.
    EXPECT_EQ(loadAppDescriptor(), nullptr);
}

using CommandTest = ArchiveTest;

TEST_F(CommandTest, RejectsBadTypesAndNullLabels) {
    struct Case {
        const char* label;
        int32_t type;
        int32_t exception;
    };
    // MIDP numbers the command types from 1 to 8, so 0 and 9 are the nearest values outside the
    // range.
    const Case cases[] = {{"Back", 2, 0}, {"Back", 0, ClassId::java_lang_IllegalArgumentException},
                          {"Back", 9, ClassId::java_lang_IllegalArgumentException}, {nullptr, 1, ClassId::java_lang_NullPointerException}};
    for (const Case& c : cases) {
        auto* command = newObject<javax_microedition_lcdui_Command>();
        javax_microedition_lcdui_Command::_init_(command, c.label != nullptr ? text(c.label) : nullptr, c.type, 5);
        EXPECT_EQ(pendingClass(), c.exception);
        // Exceptions are left pending and not thrown, so the object can still be examined. A
        // refused type leaves the field at 0, but a null label does not keep the type 1 from being
        // stored.
        EXPECT_EQ(javax_microedition_lcdui_Command::getCommandType(command), c.exception == ClassId::java_lang_IllegalArgumentException ? 0 : c.type);
        if (c.exception == 0) {
            EXPECT_EQ(toUtf8(javax_microedition_lcdui_Command::getLabel(command)), c.label);
            EXPECT_EQ(javax_microedition_lcdui_Command::getPriority(command), 5);
        }
    }
}

}  // namespace
