// The sample story as it is put together before it becomes data packs. The frame of the game (start-up,
// fonts, menus, HUD, loading screen) and the Harbour Office come first; each later chapter of the story
// adds its locations, texts, tables, scripts and pictures here in a file of its own, and
// sampleGamePacks() lays everything out into the packs the game reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fixture_builder.h"
#include "tests/support/sample_ids.h"

struct SampleStory {
    // Data entries by id. Ids 0 to 52 not given otherwise are empty text packs, and every other id not
    // given is an empty entry. Packs: 0 holds entries 0-16 (the locations' text packs), 1, 2 and 7 the
    // text packs kept from the start (17-21, 22-43 and 46), 5 and 6 the text packs 44 and 45, 8 entries
    // 47-101 (logos, fonts, tables, 59 the saved game's section sizes made from the tables, scenes and
    // scripts), 16 the sounds 102-123 and 17 entries 124 on (pictures and maps).
    std::map<int, Bytes> entries;
    // Text packs by entry id, each a list of texts; written over the entry of the same id.
    std::map<int, std::vector<std::string>> textPacks;
    // Entry 49: the data entry of each interface sprite slot (13 slots).
    std::vector<int16_t> uiSprites;
    GuiTables gui;               // entry 53
    LocationTables locations;    // entry 54: 18 records; only the ones the story visits are filled
    // Entry 55: flag tables (pairs of level and text), the case objects (12 words each), an unread list,
    // and the object lists.
    std::vector<std::vector<int16_t>> flagTables;
    std::vector<int16_t> caseObjects;
    std::vector<std::vector<int16_t>> objectLists;
    std::vector<int16_t> objectRecords;           // entry 56: 6 words each
    std::vector<std::vector<int16_t>> topicLists;  // entry 57: records of 4
    std::vector<std::vector<int16_t>> tips;        // entry 58
    // Level actors and scripts by data entry; written over the entry of the same id.
    std::map<int, std::vector<std::vector<int16_t>>> actors;
    std::map<int, std::vector<ScriptDefinition>> scripts;

    // Stores an entry; a second store of the same id is a fault in the sample and throws.
    void put(int entry, Bytes bytes);
    // Sets text `index` of text pack `pack` and gives its TextId (pack << 8 | index). Setting a text
    // that holds a different one already throws.
    int16_t text(int pack, int index, const std::string& value);
    // Appends a text to the pack and gives its TextId.
    int16_t addText(int pack, const std::string& value);
    // Sets location `location`'s record of eight values.
    void setLocation(int location, const std::vector<int16_t>& record);
    // Sets menu template `index` (14 values), the templates before it filled with -1 if missing; a
    // template given twice throws.
    void setMenuTemplate(int index, const std::vector<int16_t>& values);
    // Sets list source `index` (items of 4 values); a list source given twice throws.
    void setListSource(int index, const std::vector<int16_t>& items);
    // Sets case object `index` (12 words), with zeroed records before it if missing.
    void setCaseObject(int index, const std::vector<int16_t>& words);
    // Sets object record `index` (6 words), with zeroed records before it if missing.
    void setObjectRecord(int index, const std::vector<int16_t>& words);
    // Sets flag table `table` (pairs of level and text), with empty tables before it if missing.
    void setFlagTable(int table, const std::vector<int16_t>& pairs);

    // The packs in order, entry ids counting up through them.
    std::vector<std::vector<Bytes>> packs() const;
};

// The chapters of the sample story, in the order sampleGamePacks() adds them. Each is in a file of its own.
void addSampleFrame(SampleStory& story);      // start-up, fonts, title page, main menu, HUD, loading
void addHarbourOffice(SampleStory& story);    // location 9, where a new game begins
void addSampleMenus(SampleStory& story);      // the main menu's pages, the in-game menu, the scroller
void addSampleTalk(SampleStory& story);       // a dialogue with a portrait, a focus view, an examine panel
void addSampleCasework(SampleStory& story);   // the case file, the tool sweep, an interrogation
void addSampleEndgame(SampleStory& story);    // the city map, the mini-games, the slider, the case end
// The whole sample story, every chapter added in order, before it becomes packs.
SampleStory sampleStory();

// The ink of each palette of the sample's two text fonts (entries 51 and 52), 0xAARRGGBB.
std::vector<uint32_t> sampleFontInks(int font);

// The word painted into softkey button frame `frame` (13 to 20) of interface sprite 0. The game paints a
// softkey's button by its entry: on the right frame 13 for entries 8 to 10 and 17 for the others, on
// the left frame 19 for entry 14 and 15 for the others (each followed by its pressed look), and draws
// no label of its own; the sample's softkey table gives each look one meaning.
std::string sampleSoftkeyWord(int frame);
// The softkey entries the chapters share: "Done" on the left (a page that goes on by its own tap),
// "Back" on the right (a screen that is left by its own tap) and "Menu" on the right (a place's
// in-game menu).
inline constexpr int16_t kSampleDoneSoftkey = 1;
inline constexpr int16_t kSampleLeaveSoftkey = 3;
inline constexpr int16_t kSampleMenuSoftkey = 9;
// The loading screen's words and tips are in text pack 17, which is loaded from the start on and never
// dropped, so that every place's loading screen can show them (a place's own pack is loaded with it):
// the frame's words from text 0x20 on, then the office's tips.
inline constexpr int kSampleLoadingTexts = 17;
inline constexpr int kSampleFirstLoadingText = 0x20;
// The loading tips' picture (its data entry) and the notices' icon (an animation of interface sprite 5).
inline constexpr int16_t kSampleTipPicture = 147;
inline constexpr int16_t kSampleNoteIcon = 36;

// Small sprites of flat shapes, as the sample's pictures are made.
// A module of width x height whose pixels a painter chooses (palette indices).
template <class Paint>
SpriteModule shapeModule(int width, int height, Paint paint) {
    SpriteModule module;
    module.width = static_cast<uint8_t>(width);
    module.height = static_cast<uint8_t>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            module.pixels.push_back(static_cast<uint8_t>(paint(x, y)));
        }
    }
    return module;
}
SpriteModule filledBox(int width, int height, int fill, int border);
// A triangle pointing up (or down), centred in its box.
SpriteModule arrowModule(int width, int height, bool up, int ink);
// A ring of the given thickness.
SpriteModule ringModule(int size, int thickness, int ink);
// A sprite of the given modules, frames of elements, and animations of (frame, duration) steps.
Bytes shapeSprite(std::vector<uint32_t> palette, std::vector<SpriteModule> modules,
                  const std::vector<std::vector<SpriteFrameElement>>& frames,
                  const std::vector<std::vector<std::pair<int, int>>>& animations);
// Words painted into the sample's pictures (signs, the map's names) in the built-in face, capitals
// and digits only (their seven dot rows): one module, ink index 1, lines split at '\n' and each
// centred, a dot's width between letters and between lines.
SpriteModule letteringModule(const std::string& text, int scale);
// Whether point (x, y) of a module is ink (outside it is not).
bool moduleInk(const SpriteModule& module, int x, int y);
