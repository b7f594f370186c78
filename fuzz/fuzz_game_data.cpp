// Arbitrary game data: the input is cut into the data index and up to eight data packs (each part
// a 2-byte big-endian length and its bytes), which are put in "data.bar" under the names the game
// looks them up by. Then the index is read, entries are fetched streamed and from held packs, the
// text packs are counted and read, records are counted and the tables are read.
//
// The fuzz host's string constants are all empty, so the index is the entry "" and pack p is "p".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "game/game.h"
#include "tests/support/fixture_builder.h"

namespace {

constexpr FuzzRuntime kRuntime{256 * 1024, 512 * 1024, registerGameClasses};

constexpr int kMaximumPacks = 8;
constexpr int32_t kMaximumEntries = 64;
constexpr int32_t kMaximumStreamedEntries = 2;

std::vector<Bytes> parts(const uint8_t* data, std::size_t size) {
    std::vector<Bytes> cut;
    std::size_t position = 0;
    while (position + 2 <= size && cut.size() < kMaximumPacks + 1) {
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(data[position] << 8 | data[position + 1]),
                                                         size - position - 2);
        cut.emplace_back(data + position + 2, data + position + 2 + length);
        position += 2 + length;
    }
    return cut;
}

// The entry's pack is held in memory, so that fetching it reads no file.
bool heldEntry(int32_t id) {
    GameReferenceStatics& r = Game::statics.references;
    if (r.entryPack == nullptr || r.dataPacks == nullptr || id < 0 || id >= r.entryPack->length) {
        return false;
    }
    const int32_t pack = (*r.entryPack)[id];
    return pack < r.dataPacks->length && (*r.dataPacks)[pack] != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<Bytes> cut = parts(data, size);
    std::vector<ArchiveEntry> entries;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        entries.push_back({i == 0 ? std::string() : std::to_string(i - 1), cut[i]});
    }
    const Bytes archive = buildArchive(entries);
    writeProgramFile("data.bar", archive.data(), archive.size());
    runInput(kRuntime, [] {
        GameReferenceStatics& r = Game::statics.references;
        Game::loadDataIndex();
        const int32_t entries = r.entryPack != nullptr ? std::min(r.entryPack->length, kMaximumEntries) : 0;
        // Fetching an entry whose pack is not held opens the archive and reads through the pack up
        // to it: every step of that walk shows in the first few entries, so only they are read so.
        for (int32_t id = -1; id <= std::min(entries, kMaximumStreamedEntries); ++id) {
            Game::getDataEntry(id);
        }
        for (int32_t pack = 0; pack < kMaximumPacks; ++pack) {
            Game::loadDataPack(pack);
        }
        for (int32_t id = -1; id <= entries; ++id) {
            if (heldEntry(id)) {
                Game::getDataEntry(id);
                Game::countRecords(id);
            }
        }
        Game::countDataEntries();
        const int32_t texts = r.textPacks != nullptr ? std::min(r.textPacks->length, kMaximumEntries) : 0;
        for (int32_t entry = 0; entry < texts; ++entry) {
            if (entry <= kMaximumStreamedEntries || heldEntry(entry)) {
                Game::loadTextPack(entry);
                Game::getText(entry << 8);
                Game::getText(entry << 8 | 0xFF);
            }
        }
        Game::reloadTextPacks(0, -1);
        Game::loadGuiTables();
        Game::loadCaseTables();
        Game::loadObjectRecords();
        Game::loadTopicLists();
        Game::loadTipTable();
        Game::loadViewTable(0);
    });
    return 0;
}
