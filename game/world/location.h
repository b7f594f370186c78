// Locations: the 18 places of the game world, each a LocationRecord of entry 54 with a scene (its
// actor entry), scripts and a text pack, and the loading programs that bring a location's scene in.
// A program is a list of (opcode, argument) steps that the loading state (screens/loading_program.cpp)
// runs one a frame; the builders here append to it.
#pragma once

#include <cstdint>

inline constexpr int32_t kLocationCount = 18;
inline constexpr int32_t kNoLocation = -1;

// Locations with fixed roles.
inline constexpr int32_t LOCATION_AFTER_SCROLLER = 0;  // shown after the scrolling view; its program does not save
inline constexpr int32_t LOCATION_MAP = 1;
inline constexpr int32_t LOCATION_SLIDER = 3;
inline constexpr int32_t LOCATION_SUB_HOST = 5;        // hosts the sub-locations 7 and 8
inline constexpr int32_t LOCATION_INTERROGATION = 6;   // hosts the interrogation rooms 15, 16 and 17
inline constexpr int32_t LOCATION_COMPARISON = 7;
inline constexpr int32_t LOCATION_PAIRS = 8;
inline constexpr int32_t LOCATION_FIRST_ROOM = 15;
inline constexpr int32_t LOCATION_LAST_ROOM = 17;

// How Game::goToLocation(kind, argument) goes; scripts give the kind as a number.
enum GoToKind : int32_t {
    GO_BACK = -1,      // back to the previous location, as GO_SWITCH does
    GO_PUSH_STATE = 0, // pushes the state `argument` over the location
    GO_SWITCH = 1,     // to location `argument`: its view, or the interrogation view for a room
    GO_SUB_VIEW = 2,   // pushes the mini-game of location `argument` (slider, comparison or pairs)
    GO_MAP = 3,        // to the map, as GO_SWITCH does
    GO_RESULT = 4,     // posts the once-only result event to the scripts
};

// A LocationRecord: eight signed 16-bit values in Game::locationTable.
inline constexpr int32_t kLocationRecordSize = 8;
inline constexpr int32_t kFirstLocationSection = 11;  // the save sections of the locations start here
// The two icons of location 5's loading screen (sprite << 16 | frame).
inline constexpr int32_t kLocation5IconA = 6 << 16 | 98;
inline constexpr int32_t kLocation5IconB = 5 << 16 | 95;
inline constexpr int32_t LOCATION_MAP_STATE = 0;
inline constexpr int32_t LOCATION_NAME = 2;          // TextId shown on the loading screen
inline constexpr int32_t LOCATION_ACTORS = 3;        // data entry of the actor records
inline constexpr int32_t LOCATION_SCRIPTS = 4;       // data entry of the scripts; its first byte counts them
inline constexpr int32_t LOCATION_TEXT = 5;          // TextId; its high byte is the location's text pack
inline constexpr int32_t LOCATION_MAP_ACTOR = 7;

// The data entry of the location records, and the smallest level record (the seven common words).
inline constexpr int32_t kLocationEntry = 54;
inline constexpr int32_t kMinimumLevelRecordWords = 7;

// The loading program: at most 60 steps.
inline constexpr int32_t kLoadingCapacity = 60;
// How the loading state shows progress.
inline constexpr int32_t LOADING_STARTUP = 0;   // black screen, a text and a bar
inline constexpr int32_t LOADING_LOCATION = 1;  // GUI layer 14, the loading screen
inline constexpr int32_t LOADING_MENU = 3;      // nothing drawn by the loading state

// Step opcodes that the builders name; every opcode 0..100 is a step, those without a job only take
// their frame.
inline constexpr int32_t STEP_TILE_CACHE = 0;
inline constexpr int32_t STEP_MARKERS = 1;
inline constexpr int32_t STEP_LOAD_PACK = 2;
inline constexpr int32_t STEP_FONTS = 3;
inline constexpr int32_t STEP_SCENE_VIEWPORT = 4;
inline constexpr int32_t STEP_UI_SPRITE = 5;
inline constexpr int32_t STEP_SOUNDS = 6;
inline constexpr int32_t STEP_COUNT_ENTRIES = 7;
inline constexpr int32_t STEP_GUI_TABLES = 8;
inline constexpr int32_t STEP_ICON_SPRITE = 9;
inline constexpr int32_t STEP_END = 10;
inline constexpr int32_t STEP_READ_SAVE = 12;
inline constexpr int32_t STEP_SECTION_SIZES = 13;
inline constexpr int32_t STEP_LOAD_SAVE = 14;
inline constexpr int32_t STEP_NEW_SAVE = 15;
inline constexpr int32_t STEP_SAVE = 16;
inline constexpr int32_t STEP_SCENE_SETUP = 17;
inline constexpr int32_t STEP_MUSIC = 18;
inline constexpr int32_t STEP_SLOT_SPRITES = 19;
inline constexpr int32_t STEP_BACKGROUND = 20;
inline constexpr int32_t STEP_TILE_SLOT = 21;
inline constexpr int32_t STEP_LOCATIONS = 22;
inline constexpr int32_t STEP_FIRST_ACTORS = 24;  // 24..30: the actors of one selector each
inline constexpr int32_t STEP_LAST_ACTORS = 30;
inline constexpr int32_t STEP_COMPACT_SPRITES = 31;
inline constexpr int32_t STEP_SCENE_SLOT = 32;
inline constexpr int32_t STEP_LOCATION_5_ICONS = 33;
inline constexpr int32_t STEP_TOPICS = 34;
inline constexpr int32_t STEP_SCRIPTS = 35;
inline constexpr int32_t STEP_VIEW_TABLE = 36;
inline constexpr int32_t STEP_CASE_TABLES = 37;
inline constexpr int32_t STEP_OBJECT_RECORDS = 38;
inline constexpr int32_t STEP_LOADING_SCREEN = 39;
inline constexpr int32_t STEP_TEXT_PACKS = 40;
inline constexpr int32_t STEP_PACK_5_TEXTS = 41;
inline constexpr int32_t STEP_LOCATION_TEXTS = 42;
inline constexpr int32_t STEP_SOUND_QUESTION = 44;
inline constexpr int32_t STEP_TITLE_PAGE = 45;
inline constexpr int32_t STEP_FORGET_PACK = 46;
inline constexpr int32_t STEP_ACTOR_COUNTS = 47;
inline constexpr int32_t STEP_PACK_7_TEXTS = 48;
inline constexpr int32_t STEP_TIPS = 49;
inline constexpr int32_t STEP_TABLES = 50;
inline constexpr int32_t STEP_CLEAR_SNAPSHOTS = 51;
inline constexpr int32_t STEP_TRIGGERS = 52;
inline constexpr int32_t STEP_PAUSE = 100;  // does nothing: the loading screen stays up a frame longer

// Tile slots: the tile maps that locations 5 and 6 keep beside their main background.
inline constexpr int32_t kTileSlots = 8;
inline constexpr int32_t kTileSlotMaps = 16;  // map places; element 16 of a slot's list is the count

namespace world {

// The LocationRecord value of a location; 0 for a location or a table that is not there.
int32_t locationValue(int32_t location, int32_t field);
// The records of a level actor entry: each a signed word count n of at least 7 and 2n bytes, walked
// to the end; a smaller count or a record cut short ends the walk. 0 for a missing entry.
int32_t countLevelRecords(int32_t entry);
// Puts a step in before the program's end step (10), or at its end when it has none; refused, like
// Game::addLoadingStep, when the program is full.
void insertLoadingStepBeforeEnd(int32_t op, int32_t arg);
// The programs that other screens build: the start-up program (the first screen), the new-game and
// continue choices of the main menu, which then go to their location (a saved location that another
// view hosts continues in that view, which becomes the current location), and the menu's own program.
void buildStartupProgram();
void buildNewGameProgram();
void buildContinueProgram(int32_t savedLocation);
void buildMenuProgram(bool toTitlePage);

}  // namespace world
