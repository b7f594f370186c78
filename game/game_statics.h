// Every static of the Game class, defined once, grouped by the file that owns it: the one that makes
// it or keeps it up to date. Each group is headed by that file's name, and the groups follow the
// game's folders: the files at the top of game/ first, then drawing/, world/, script/, screens/ and
// minigames/; an area not built yet is headed by the file it will have. The order in which the game
// creates its statics is kept in game_statics.cpp, where the class initialiser and the constructor
// set them one after another; a static that neither of them names starts at zero or null and is
// filled later by the code that owns it.
//
// The references are a struct of their own: every word of it is a root of the collector. The rest
// are plain values. Arrays are Java arrays in the pixel/payload heap, reached only through these
// references; nothing native keeps their element pointers.
//
// A static that the game's own design gives no name is named after what creates it and marked
// "(unnamed)". Every one left so is read by nothing: the game makes and sets it, and it stays so that
// the statics are made in the game's order and sizes.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"

struct String;
struct Game;
struct QuorvTDWM;
struct Sprite;
struct java_lang_Thread;
struct javax_microedition_lcdui_Graphics;
struct javax_microedition_lcdui_Image;

// ---- save_game.cpp: the words of references.statistics, kept in save section 3. The game mode
// (the difficulty chosen for the case) survives clearStatistics.
inline constexpr int32_t STAT_PAIRS_FOUND = 0;      // the pair game's running counts
inline constexpr int32_t STAT_PAIR_ATTEMPTS = 1;
inline constexpr int32_t STAT_TIME_LEFT = 2;
inline constexpr int32_t STAT_TIME_FULL = 3;
inline constexpr int32_t STAT_RIGHT_ITEMS = 4;      // item choices on the examine panel, and the right ones
inline constexpr int32_t STAT_ITEM_CHOICES = 5;
inline constexpr int32_t STAT_PAIR_RATINGS = 6;
inline constexpr int32_t STAT_PAIRS_WON = 7;
inline constexpr int32_t STAT_PAIRS_LOST = 8;
inline constexpr int32_t STAT_COMPARISONS_WON = 9;  // the other mini-games' results
inline constexpr int32_t STAT_COMPARISONS_LOST = 10;
inline constexpr int32_t STAT_RIGHT_EVIDENCE = 11;  // evidence shown in interrogations, and the right pieces
inline constexpr int32_t STAT_EVIDENCE_SHOWN = 12;
inline constexpr int32_t STAT_RIGHT_APPROACHES = 13;
inline constexpr int32_t STAT_APPROACHES = 14;
inline constexpr int32_t STAT_TOPICS_ASKED = 15;
inline constexpr int32_t STAT_GAME_MODE = 16;       // 0, 1 or 2
inline constexpr int32_t kStatisticCount = 17;
inline constexpr int32_t kHighestGameMode = 2;  // the mode without the options' help
// One statistic of references.statistics. An index the array does not hold (or no array yet) reads 0,
// and a write to it changes nothing.
int32_t statistic(int32_t index);
void setStatistic(int32_t index, int32_t value);

// ---- save_game.cpp: the bits of GameStatics::gameFlags, kept in save section 1.
inline constexpr int32_t GAME_FLAG_NO_SAVED_GAME = 0x1;     // hasSaveData answers false
inline constexpr int32_t GAME_FLAG_FIRST_RUN_BLOCKS = 0x2;  // option: a script's first-run block plays
inline constexpr int32_t GAME_FLAG_EXPECTED_ITEM = 0x4;     // option: the examine panel flashes the expected item
inline constexpr int32_t GAME_FLAG_CLUE_MARKERS = 0x8;      // option: clue markers and the figures' layer
inline constexpr int32_t GAME_FLAG_OPTIONS =
    GAME_FLAG_FIRST_RUN_BLOCKS | GAME_FLAG_EXPECTED_ITEM | GAME_FLAG_CLUE_MARKERS;
inline constexpr int32_t GAME_FLAG_MODE_ONE_SOLVED = 0x100;  // a case solved in mode 1 offers the third mode

// ---- screens/tool_view.cpp: the modes of GameStatics::toolViewMode, one per tool the tool view's
// parameter picks (the lens, the stripes, the zoom; any other the scanner).
inline constexpr int32_t TOOL_MODE_LENS = 1;     // swept left to right; what it passed over is revealed
inline constexpr int32_t TOOL_MODE_STRIPES = 2;  // the lens over purple stripes
inline constexpr int32_t TOOL_MODE_ZOOM = 3;     // select holds it; only while it is held do its hotspots answer
inline constexpr int32_t TOOL_MODE_SCANNER = 4;  // swept top to bottom; a scan opens two lines from the cursor

// The entries of the blink list (blinkListLayers and blinkListElements).
inline constexpr int32_t kBlinkListSize = 25;

struct GameReferenceStatics {
    // ---- midlet.cpp
    QuorvTDWM* midlet;
    Game* instance;
    java_lang_Thread* gameThread;

    // ---- frame.cpp
    javax_microedition_lcdui_Graphics* currentGraphics;

    // ---- input.cpp
    // The softkey labels shown now (null: no label); a changed label repaints the softkey bar.
    ByteArray* leftSoftkeyShown;
    ByteArray* rightSoftkeyShown;

    // ---- states.cpp
    IntArray* stateStack;                  // int[16]: id in bits 0-30, activated in bit 31
    IntArray* stateLevelStarts;            // int[16]
    ByteArray* stateParams;                // byte[256], big-endian ints
    javax_microedition_lcdui_Graphics* drawGraphics;

    // ---- events.cpp
    IntArray* eventQueue;                  // int[20]

    // ---- data.cpp
    ObjectArray* dataPacks;                // per pack null or Object[] of byte[]
    ByteArray* entryPack;                  // pack number per data-entry id
    IntArray* entryIndex;                  // position in the pack per data-entry id
    ObjectArray* textPacks;                // per entry id null or Object[] of byte[]
    ObjectArray* softkeyPairs;             // data entry 53
    ObjectArray* guiLayers;
    ShortArray* menuTemplates;
    ObjectArray* listSources;
    ShortArray* softkeyTable;
    BoolArray* questionBlink;              // boolean[3], made after the GUI tables
    ObjectArray* flagTables;               // data entry 55
    ShortArray* caseObjects;
    ObjectArray* unusedCaseLists;          // the first list of entry 55, read and not used
    ObjectArray* objectLists;              // lists of case-object record numbers (4..65)
    ShortArray* objectRecords;             // data entry 56
    ObjectArray* topicLists;               // data entry 57
    ObjectArray* loadingTips;              // data entry 58
    ShortArray* viewRecords;               // a view table's 4-short records
    ObjectArray* viewLists;                // a view table's arrays of 1 short

    // ---- save_game.cpp
    ShortArray* statistics;                // short[17]
    ShortArray* progressFlags;             // short[3]
    ShortArray* progressValues;            // short[4]
    ObjectArray* modeValues;               // short[3][4]
    ByteArray* saveBuffer;
    ShortArray* saveSectionSizes;

    // ---- drawing/sprite.cpp
    IntArray* frameRect;                   // int[4]
    ObjectArray* iconSprites;              // Object[7]
    ObjectArray* levelSprites;

    // ---- drawing/text.cpp
    IntArray* lineBreaks;                  // int[200]
    ShortArray* fontSpacingFont0;          // short[25]: 0, 1, 0, 1, 0, 1
    ShortArray* fontSpacingFont1;          // short[25]: 0, -1, -1, -1, 0, -1, -1

    // ---- drawing/text_box.cpp
    ObjectArray* fonts;                    // Object[2]: the two text fonts
    ShortArray* dialogueQueue;             // short[12]
    ByteArray* dialoguePageLines;          // byte[12]
    ByteArray* charMap;                    // byte[256]

    // ---- drawing/gui.cpp
    ByteArray* numberText;                 // byte[8]
    IntArray* stateLayer;                  // int[16], all -1
    IntArray* guiRedrawMode;               // int[27]
    IntArray* guiDirty;                    // int[27]
    ObjectArray* drawListText;             // short[4][64]
    ObjectArray* drawListFlags;            // short[4][64]
    ObjectArray* drawListKind;             // short[4][64]
    IntArray* drawListCount;               // int[4]
    IntArray* drawListSelection;           // int[4]
    IntArray* drawListSavedSelection;      // int[4]
    IntArray* drawListFirst;               // int[4]
    IntArray* drawListLast;                // int[4]
    Sprite* tipSprite;                     // the one-slot cache of the loading tips' pictures

    // ---- drawing/hud.cpp
    IntArray* highlightBars;               // int[12]: the rectangles the timed transitions move
    ShortArray* highlightBarLabels;        // short[2], all -1
    ShortArray* markerInstances;           // short[22]
    ObjectArray* locationClueLists;
    ObjectArray* stageFlagLists;

    // ---- drawing/sprite_instances.cpp
    // The sprite-instance pool: 64 slots in parallel arrays.
    ShortArray* spriteInstanceOrder;       // live slots first, then the free ones
    ObjectArray* spriteInstanceSprite;     // null: the slot is free
    ByteArray* spriteInstancePalette;
    ShortArray* spriteInstanceX;
    ShortArray* spriteInstanceY;
    ByteArray* spriteInstanceAnimation;
    ByteArray* spriteInstanceStep;
    ByteArray* spriteInstanceTimer;
    ByteArray* spriteInstanceLayer;
    ByteArray* spriteInstanceEndMode;
    ShortArray* spriteInstanceDrawnX;
    ShortArray* spriteInstanceDrawnY;
    ShortArray* spriteInstanceBoxX;
    ShortArray* spriteInstanceBoxY;
    ShortArray* spriteInstanceBoxWidth;
    ShortArray* spriteInstanceBoxHeight;
    ByteArray* spriteInstanceNextAnimation;
    ByteArray* spriteInstanceNextEndMode;
    ShortArray* spriteInstanceEndEvent;
    ShortArray* spriteInstanceStepEventA;
    ShortArray* spriteInstanceStepEventB;
    ByteArray* spriteInstanceFlags;
    ByteArray* spriteInstanceTransform;
    ByteArray* spriteInstanceClipArea;
    IntArray* spriteInstanceRect;          // int[4], 1/256 pixels

    // ---- world/location.cpp
    ObjectArray* locationScriptFlags;
    ObjectArray* actorTriggers;
    ShortArray* locationTable;             // 8 values per location
    IntArray* locationActorCounts;
    IntArray* tileSlotTilesets;            // int[8]
    ObjectArray* tileSlotMaps;             // int[8][17]
    ObjectArray* locationFigures;

    // ---- world/camera.cpp
    IntArray* transitions;                 // int[12]: two records of six
    ObjectArray* viewSnapshots;            // int[3][5]
    ShortArray* cursorInstances;           // short[6], all -1

    // ---- world/actor.cpp
    IntArray* actorTypes;                  // int[256]: 64 rows {sprite or map, tileset, kind, flag}
    IntArray* actorTypeRow;                // int[64]: 0, 4, 8 .. 252
    ObjectArray* backgroundActors;         // the four room actors, one per scene slot
    ShortArray* unnamedActorShorts;        // short[4] (unnamed, actors): made, never read
    ObjectArray* levelActors;
    ObjectArray* objectActors;
    ObjectArray* hotspotActors;
    ObjectArray* kind5Actors;              // records of kind 5: built per slot, read by nothing
    ObjectArray* kind6Actors;              // the outlined frames (Game::drawActorFrame)
    ObjectArray* kind7Actors;              // the interrogation's topics (TopicWord)
    ObjectArray* kind8Actors;              // the trigger actors of the scripts' rules
    ObjectArray* kind9Actors;              // records of kind 9: built per slot, read by nothing
    ObjectArray* levelSpriteIds;

    // ---- world/tile_map.cpp
    IntArray* comparePairIds;              // int[2]
    javax_microedition_lcdui_Image* tileCache;
    javax_microedition_lcdui_Graphics* tileCacheGraphics;
    IntArray* sceneTileWidth;
    IntArray* sceneTileHeight;
    ObjectArray* sceneTileset;
    ObjectArray* sceneMap;
    IntArray* scenePieceWidth;
    IntArray* sceneMapHeight;
    IntArray* sceneMapWidth;
    ObjectArray* tileSlotSprites;
    IntArray* tileSlotTileWidth;
    IntArray* tileSlotTileHeight;
    ObjectArray* tileSlotPieces;
    IntArray* tileSlotPieceWidth;
    IntArray* tileSlotPieceHeight;

    // ---- world/scene_input.cpp
    String* hotspotLabel;

    // ---- script/script_engine.cpp
    ObjectArray* scriptTracks;
    ShortArray* scriptIds;
    ShortArray* scriptTime;
    ObjectArray* trackPc;
    ObjectArray* trackSmooth;
    ObjectArray* trackActor;
    ObjectArray* trackResume;

    // ---- script/script_commands.cpp
    IntArray* scriptOperandSizes;          // int[63]: operand bytes of script commands 100..162
    ShortArray* blinkListLayers;           // short[kBlinkListSize], all -1: the blink list's layers
    ShortArray* blinkListElements;         // short[kBlinkListSize], all -1: the blink list's elements

    // ---- script/case_objects.cpp
    IntArray* collectedObjects;

    // ---- script/case_score.cpp
    // The last score per rank band and the best ones per difficulty are progressValues and
    // modeValues (save_game.cpp), which the saved game keeps, the summary's gauge and the mode page
    // show.

    // ---- screens/startup.cpp
    Sprite* logoSprite;

    // ---- screens/loading_program.cpp
    ObjectArray* uiSprites;                // Object[13]
    ByteArray* loadingOps;                 // byte[60]
    IntArray* loadingArgs;                 // int[60]

    // ---- screens/location_view.cpp
    ShortArray* tooltip;                   // short[3]: x, y, TextId; all -1
    ShortArray* unnamedViewShorts;         // short[3] (unnamed, location views): made, never read

    // ---- screens/focus_view.cpp
    ShortArray* codeDigits;                // short[4]
    ShortArray* codeTargets;               // short[8]
    ShortArray* codeDigitActors;           // short[4]
    ShortArray* chainActors;               // short[12]

    // ---- screens/interrogation_view.cpp
    IntArray* interrogationLayout;         // int[3]: 109, 180, 260
    ShortArray* topicIds;                  // short[64]
    ShortArray* approachIds;               // short[64]
    Sprite* witnessPortrait;

    // ---- screens/dialog_box.cpp
    ObjectArray* portraitCacheSprites;     // Object[1]
    IntArray* portraitCacheIds;            // int[1]
    Sprite* dialogPortrait;
    ShortArray* dialogArrowInstances;      // short[4]

    // ---- screens/popup_menu.cpp
    ShortArray* menuStack;                 // short[224]: 16 menu records of 14

    // ---- screens/gui_page.cpp
    ShortArray* pageArrowInstances;
    ShortArray* summaryWords;

    // ---- screens/paged_browser.cpp
    Sprite* browserPicture;

    // ---- screens/examine_panel.cpp
    IntArray* examineItems;                // int[13]

    // ---- screens/tool_view.cpp
    Sprite* toolCursorSprite;

    // ---- screens/debug_overlay.cpp
    ObjectArray* keySequenceNames;         // Object[16]
    ObjectArray* keySequences;             // Object[16] of byte[]
    ObjectArray* debugLines;               // Object[16] of String
    ByteArray* keySequenceProgress;        // byte[16]
    BoolArray* debugFlags;                 // boolean[16]
    IntArray* savedClip;                   // int[5]: clip x, y, width, height and colour

    // ---- minigames/picture_comparison.cpp
    IntArray* compareObjects;
    IntArray* compareMaps;

    // ---- minigames/pair_game.cpp
    ObjectArray* cardPositions;
    IntArray* matchedSymbols;
};

struct GameStatics {
    GameReferenceStatics references;

    // ---- midlet.cpp
    int8_t paused;                         // 1

    // ---- frame.cpp
    int32_t gameTick;
    int32_t tickAccumulator;
    int32_t frameDelta;
    int64_t frameStartTime;
    int8_t frameCapEnabled;                // 1

    // ---- states.cpp
    int8_t locationMusicStarted;
    int32_t stateLevel;                    // -1
    int32_t stateParamsPos;
    int32_t fullRedrawFrames;              // -1
    int32_t musicRestartDelay;
    int32_t underlayPaintDepth;
    int16_t focusedPinInstance;            // -1
    int32_t idleTime;
    int8_t idleHintShown;
    int8_t musicWasPlaying;
    int8_t softkeyBarDirty;
    int32_t waveCounter;
    int8_t pageOptions[2];                 // the GUI page's two option bytes
    int32_t redrawBits;

    // ---- events.cpp
    int32_t eventCount;                    // codes in eventQueue

    // ---- input.cpp
    int32_t leftSoftkeyFrame;              // -1
    int32_t rightSoftkeyFrame;             // -1
    int32_t rightSoftkeyOffsetX;
    int32_t rightSoftkeyOffsetY;
    int32_t listSelection;
    int32_t listScroll;
    int32_t pageScroll;
    int32_t pointerState;
    int32_t pointerX;                      // -1
    int32_t pointerPrevX;                  // -1
    int32_t pointerY;                      // -1
    int32_t pointerPrevY;                  // -1
    int64_t lastTapTime;
    int64_t lastPressTime;
    int32_t tapState;
    int8_t pressBeforeScreen;              // the stylus went down under another screen than the top one
    int32_t doubleTapX;                    // -1
    int32_t doubleTapY;                    // -1
    int32_t keyHoldFrames;
    int32_t keyHoldCode;                   // -1
    int32_t lastKeyCode;                   // -1
    int8_t hudBarShown;                    // 1
    int32_t focusedActor;                  // -1
    int32_t hintWord;                      // set by restoreInteractionMode; its bits: hint_word.h
    int32_t previousHintWord;              // -1
    int32_t rightSoftkey;                  // -1
    int32_t leftSoftkey;                   // -1
    int32_t pendingPressed;
    int32_t pendingReleased;
    int32_t pendingHeld;
    int32_t keysPressed;
    int32_t keysReleased;
    int32_t keysHeld;
    int8_t leftBarButtonShown;
    int8_t rightBarButtonShown;
    int8_t cursorOff;
    int32_t glideSpeedX;
    int32_t glideSpeedY;
    int32_t toolCursorWidth;
    int32_t toolCursorHeight;
    int32_t overlayLabelText;              // the TextId last put in layer 12's element 4

    // ---- save_game.cpp
    int32_t gameFlags;                     // 0xFEFF: mask 1 no saved game, masks 2, 4, 8 options

    // ---- drawing/text.cpp
    int32_t textDrawFrom;                  // -1
    int32_t textRevealEnd;                 // -1
    int16_t savedFontPalette;
    int32_t textCharsDrawn;
    int32_t textPageLength;
    int32_t textPageState;

    // ---- drawing/text_box.cpp
    int32_t textRevealState;
    int32_t textRevealCounter;
    int32_t textRevealCount;
    int32_t textRevealRate;
    int32_t dialogueCount;
    int32_t dialogueShown;
    int16_t dialogueText;
    int32_t dialogueLineCount;
    int32_t dialogueFirstLine;
    int8_t dialoguePage;

    // ---- drawing/gui.cpp
    int16_t tipPictureInstance;            // -1
    int8_t arrowDownPressed;
    int8_t arrowUpPressed;
    int32_t textScrollArea[5];             // arrow column x, up area y, down area y, area width, height
    int32_t textScrollUp;
    int32_t textScrollDown;
    int8_t showLayer12;                    // 1: the overlay layer (12) is painted; 0 while a screen hides it
    int8_t showLayer10;                    // 1: the bottom bar's layer (10) is painted; 0 while hidden
    int8_t hideListArrows;
    int8_t compactList;
    int32_t tipSpriteEntry;                // -1: the data entry of tipSprite
    int32_t softkeyLayerActive;            // -1
    int8_t currentDrawList;
    // The slots of the softkey and bottom-bar layers, set by the constructor and read by nothing: the
    // code names those layers GUI_LAYER_SOFTKEYS and GUI_LAYER_BAR. Kept as the game sets them.
    int32_t softkeyBarLayer;               // 11
    int32_t bottomBarLayer;                // 10
    int16_t badgeInstance;                 // -1
    int32_t guiOffsetX;
    int32_t guiOffsetY;
    int32_t textScroll;
    int32_t textScrollRest;

    // ---- drawing/hud.cpp
    int16_t leftButtonInstance;            // -1
    int16_t rightButtonInstance;           // -1
    int8_t highlightBarsEnabled;           // 1
    int8_t captionBarsShown;
    int64_t minigameElapsed;
    int32_t minigameTimeLimit;
    int32_t timerBarWidth;
    int32_t timerBarFill;

    // ---- drawing/sprite_instances.cpp
    int16_t unnamedArrowInstance;          // -1 (unnamed, sprite instances): read by nothing
    int32_t spriteInstanceCount;

    // ---- world/location.cpp
    int8_t sceneSlot;
    int32_t currentLocation;               // -1
    int32_t previousLocation;              // -1
    int32_t scriptsLocation;
    int32_t sceneViewport[4];              // x, y, width, height of the scene band

    // ---- world/camera.cpp
    int32_t scrollLeft;
    int32_t scrollRight;
    int32_t shakeTick;                     // -1
    int32_t flashTick;                     // -1
    int32_t hudLabel;                      // -1
    int32_t savedHudLabel;                 // -1
    int32_t hudHintIndex;                  // -1
    int32_t hudButtonAction;               // -1
    int32_t viewX;
    int32_t viewY;
    int32_t viewWidth;
    int32_t viewHeight;
    int32_t viewClip[4];
    int32_t viewCentreX;
    int32_t viewCentreY;
    int32_t viewCentreXFixed;
    int32_t viewCentreYFixed;
    int32_t sceneWidth;
    int32_t sceneHeight;
    int32_t cameraX;
    int32_t cameraY;
    int32_t cameraXFixed;
    int32_t cameraYFixed;
    int32_t previousCameraX;
    int32_t previousCameraY;
    int32_t cameraTargetX;
    int32_t cameraTargetY;
    int32_t cameraSpeedX;
    int32_t cameraSpeedY;
    int32_t cursorWidth;
    int32_t cursorHeight;
    int32_t shakeX;
    int32_t shakeY;
    int32_t shakeDuration;
    int32_t flashDuration;
    int32_t flashPeriod;
    int8_t cursorBlocked;                  // the scripts keep the cursor hidden

    // ---- world/actor.cpp
    int32_t objectActorCount;
    int32_t actorBuildIndex;
    int32_t actorLayerMask;
    // The CActor class's one static, set by its own class initialiser.
    int32_t CActor_unnamedStatic;          // -1 (unnamed): read by nothing

    // ---- world/tile_map.cpp
    int32_t tileCacheWidth;
    int32_t tileCacheHeight;
    int32_t lastTileColumn;
    int32_t lastTileRow;
    int32_t tileSlotCount;                 // tile slots loaded

    // ---- world/scene_input.cpp
    int8_t cursorPulls[4];                 // the arrow zones: right, left, down, up
    int32_t hotspotLabelIndex;             // -1: the hotspot the label belongs to
    int32_t selectedActor;                 // -1
    int32_t savedBarText;                  // -1
    int16_t unnamedSceneShorts[2];         // (unnamed, scene): set to 0 by the constructor, read by nothing
    int32_t pickLayer;
    int32_t paintLayer;
    int32_t previousPickLayer;
    int32_t previousPaintLayer;
    int8_t stylusInScene;
    int32_t stylusSceneX;
    int32_t stylusSceneY;
    int32_t highlightRect[4];
    int32_t hotspotArrowX[3];              // the two stepping buttons' x, then their y
    int8_t keypadTapped;
    int8_t sceneInputLocked;
    int8_t arrivalPicked;                  // the location's arrival hotspot has been picked

    // ---- script/script_engine.cpp
    int32_t scriptWaitKind;                // -1
    int32_t scriptWaitArg;                 // -1
    int8_t scriptWaiting;
    int8_t scriptSkipping;
    int32_t waitTimer;                     // -1
    int32_t scriptStartLocation;           // -1
    int32_t queuedScript;                  // -1
    int8_t scriptFastForward;

    // ---- script/script_commands.cpp
    int32_t jitterAmplitude;               // 1
    int32_t jitterTick;                    // -1
    int32_t jitterX;
    int32_t jitterY;
    int32_t jitterDuration;
    int8_t casesSolved[3];                 // per difficulty: a case was closed on it

    // ---- script/case_objects.cpp
    int32_t collectedObjectCount;
    int8_t objectCountMode;                // counting also needs word 2 of an object to be 1

    // ---- script/actions.cpp
    int32_t pendingMode;
    int32_t pageItem;
    int8_t pageRow;
    int8_t topicList;

    // ---- screens/startup.cpp
    int32_t logoTime;
    int32_t logoPhase;
    int8_t logoAnimEnded;

    // ---- screens/main_menu.cpp
    int32_t confirmCounter;
    int8_t confirmBlink;
    int8_t confirmArmed;
    int32_t menuActionFired;               // 1
    int8_t inMainMenu;
    int8_t titleMusicPending;
    int8_t menuTouchArmed;

    // ---- screens/loading_program.cpp
    int8_t loadingCount;
    int8_t loadingStep;
    int32_t loadingMode;
    int8_t loadingAwaitTap;
    int32_t tipAnim;

    // ---- screens/location_view.cpp
    int8_t unnamedViewBytes[4];            // 0xFF each (unnamed): set by the constructor, read by nothing
    int8_t musicPending;
    int32_t returnLocation;
    int8_t viewInitialised;
    int8_t tooltipShown;
    int32_t viewCoverCount;
    int8_t locationSixLoaded;              // location 6's scenes stay loaded for its rooms

    // ---- screens/focus_view.cpp
    int32_t focusLayer;                    // -1
    int32_t focusedHotspot;                // -1
    int8_t focusChainMode;
    int32_t codeDigitCount;
    int32_t chainPosition;
    int32_t codeScriptFirst;
    int32_t codeScriptOther;
    int32_t codeScriptEvery;
    int32_t codeEveryCount;
    int32_t codeWrongCount;
    int8_t codeChanged;
    int32_t focusViewCount;

    // ---- screens/interrogation_view.cpp
    int32_t topicIndex;                    // -1
    int32_t currentWitness;                // -1
    int32_t interrogationPhase;
    int32_t interrogationSeenPhase;
    int64_t interrogationPhaseTime;
    int32_t approachIndex;
    int8_t interrogationNeedsSoftkeys;
    int8_t interrogationPlaceCamera;
    int8_t stationOpen;

    // ---- screens/dialog_box.cpp
    int32_t dialogCloseRequest;            // -1
    int8_t portraitCacheSlot;
    int32_t dialogBoxX;
    int32_t dialogBoxY;
    int32_t dialogBoxWidth;
    int32_t dialogBoxHeight;
    int32_t dialogPortraitX;
    int32_t dialogPortraitY;
    int32_t dialogTextInsetX;
    int32_t dialogTextInsetWidth;
    int32_t dialogSide;
    int8_t dialogInterrogation;
    int8_t dialogTopicOpen;
    int8_t dialogQuestionsReady;
    int32_t dialogSpeaker;
    int32_t dialogPortraitAnim;
    int16_t dialogPortraitInstance;
    int16_t dialogNextInstance;
    int8_t dialogPageComplete;
    int32_t dialogActivations;
    int64_t dialogEnterTime;
    int8_t questionHighlighted;
    int8_t questionHighlightsChanged;
    int8_t presentRequest;                 // set by an action: open the case file over the dialogue to present evidence

    // ---- screens/popup_menu.cpp
    int16_t listCursorInstance;            // -1
    int8_t raisedMenu;
    int32_t menuDepth;
    int16_t popupIconInstance;             // -1
    int32_t popupX;
    int32_t popupY;
    int32_t popupWidth;
    int32_t popupHeight;
    int32_t popupTargetHeight;
    int32_t popupListY;
    int16_t itemFlagPos[2];

    // ---- screens/gui_page.cpp
    int32_t ratingStep;
    int32_t pageListRow;

    // ---- screens/paged_browser.cpp
    int32_t browserMode;
    int32_t browserMask;
    int32_t browserValue;
    int32_t browserPage;
    int8_t browserEmpty;
    int8_t browserSelectorOpen;
    int8_t browserGoPending;
    int32_t browserTab;
    int16_t browserPictureFrame;
    int32_t browserObject;

    // ---- screens/examine_panel.cpp
    int32_t examineItemCount;
    int32_t examineSelected;
    int16_t examineFrameInstance;          // -1
    int32_t examineRows;
    int32_t examineRowOffset;
    int32_t examineRowLimit;
    int32_t examineTarget;
    int8_t examineTurning;
    int32_t examineTurnTick;
    int32_t examineTurnOffset;
    int32_t examineScroll;
    int32_t examinePendingStep;
    int8_t examineConfirmed;
    int32_t examineConfirmTicks;
    int16_t examineHintInstance;
    int32_t examineWrongCount;
    int8_t examineDragActive;
    int32_t examinePanelX[2];              // x, y of the panel
    int32_t examineFrameX[2];              // x, y of the frame instance
    int8_t examineOnRight;                 // the panel stands right of the screen's middle

    // ---- screens/tool_view.cpp
    int32_t toolViewMode;
    int32_t toolReach;
    int8_t toolReady;
    int8_t scanRunning;
    int8_t scanDone;
    int32_t scanTop;
    int32_t scanBottom;
    int32_t scanScript;
    int8_t zoomHeld;
    int32_t zoomFrames;
    int8_t toolViewExitAllowed;

    // ---- screens/text_scroller.cpp
    int32_t scrollSpeed;
    int32_t scrollPos;
    int32_t scrollPosFixed;
    int32_t scrollStart;
    int32_t scrollTextHeight;
    int8_t scrollFirstSample;
    int8_t scrollerSoftkeys;

    // ---- screens/debug_overlay.cpp
    int32_t fpsTimeAccumulator;
    int8_t debugTextSkip;                  // set by a key sequence: the dialog box turns pages before they are complete
    int8_t debugRevealHotspots;            // set by a key sequence; location 6's view then reveals its hotspots

    // ---- minigames/picture_comparison.cpp
    int32_t minigameObject;
    int32_t minigamePhase;
    int32_t compareRound;
    int32_t compareStep;
    int32_t compareSum;
    int8_t minigameRunning;
    int8_t compareMatched;
    int8_t compareAnswer;
    int8_t blinkActive;
    int8_t blinkOn;
    int32_t blinkCount;
    int32_t blinkColour;
    int8_t timeUpHandled;
    int32_t compareMatchedCells;           // cells of the current pair found the same

    // ---- minigames/pair_game.cpp
    int8_t boardHeight;                    // 4
    int8_t boardWidth;                     // 6
    int32_t firstCard;                     // -1
    int8_t cardsLeft;
    int8_t matchStreak;
    int8_t missStreak;
    int8_t pairMistakes;
};

// Makes the game's classes known to the runtime: its statics record (zeroed at start, its references
// roots of the collector), the classes the factory makes, and the class initialisers. Call before
// the Application starts.
void registerGameClasses();
