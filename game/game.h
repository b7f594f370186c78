// The game's MIDlet and its canvas. Nearly all game state is static state of the Game class, held in
// one record (game_statics.h); the game's code is Game:: functions split by area:
//   midlet.cpp        QuorvTDWM, the MIDlet the runtime creates
//   frame.cpp         the canvas's tables, the frame loop and one frame
//   states.cpp        the state stack, its messages and the dispatcher's common work
//   input.cpp         keys, stylus, softkeys, the bottom bar and the interaction mode
//   data.cpp          the data index, packs, text packs and typed readers
//   sound_server.cpp  SoundServer, the one-slot player cache
//   save_game.cpp     the save buffer and the saved game
//   sprite.cpp        sprites: format, decoding, image caches, rectangles, painting (sprite.h)
//   text.cpp          bitmap fonts and text drawing
//   game_statics.cpp  the class initialiser, the constructor and the class registration
//   seams.cpp         the operations of areas not built yet, doing nothing until they are
#pragma once

#include <cstdint>

#include "device/midlet.h"
#include "game/game_statics.h"
#include "game/sprite.h"

struct java_io_DataInputStream;
struct javax_microedition_lcdui_Graphics;
struct javax_microedition_lcdui_Image;

// State messages.
inline constexpr int32_t MSG_ENTER = 0;
inline constexpr int32_t MSG_EXIT = 1;
inline constexpr int32_t MSG_UPDATE = 2;
inline constexpr int32_t MSG_PAINT = 3;
inline constexpr int32_t MSG_DEACTIVATE = 4;
inline constexpr int32_t MSG_ACTIVATE = 5;
inline constexpr int32_t MSG_PAUSE = 6;
inline constexpr int32_t MSG_RESUME = 7;

// State ids with a handler.
inline constexpr int32_t STATE_DIALOG_BOX = 0;
inline constexpr int32_t STATE_FOCUS_VIEW = 1;
inline constexpr int32_t STATE_LOCATION_VIEW = 2;
inline constexpr int32_t STATE_PAGED_BROWSER = 3;
inline constexpr int32_t STATE_STARTUP = 4;
inline constexpr int32_t STATE_INTERROGATION_VIEW = 5;
inline constexpr int32_t STATE_LOADING_PROGRAM = 6;
inline constexpr int32_t STATE_TEXT_SCROLLER = 7;
inline constexpr int32_t STATE_MAIN_MENU = 8;
inline constexpr int32_t STATE_GUI_PAGE = 11;
inline constexpr int32_t STATE_POPUP_MENU = 12;
inline constexpr int32_t STATE_EXAMINE_PANEL = 14;
inline constexpr int32_t STATE_TOOL_VIEW = 15;
inline constexpr int32_t STATE_PICTURE_COMPARISON = 16;
inline constexpr int32_t STATE_PAIR_GAME = 17;
inline constexpr int32_t STATE_SLIDER = 18;
inline constexpr int32_t STATE_SOUND_QUESTION = 19;

// The stack holds levels 0..14; a push also writes the start of the next level's parameters.
inline constexpr int32_t kStateStackSize = 16;
inline constexpr int32_t kMaximumStateLevel = kStateStackSize - 2;
inline constexpr int32_t kStateParamsSize = 256;
inline constexpr int32_t kStateActivated = static_cast<int32_t>(0x80000000u);

// The game's landscape picture, drawn turned onto the 480 x 800 portrait screen.
inline constexpr int32_t kGameWidth = 800;
inline constexpr int32_t kGameHeight = 480;

// Frame timing.
inline constexpr int32_t kFrameCapMilliseconds = 33;
inline constexpr int32_t kTickMilliseconds = 83;
inline constexpr int32_t kPausedSleepMilliseconds = 5;
// The longest wait of one turn of the frame loop for events (the thread's yield waits as long).
inline constexpr int32_t kIdleWaitMilliseconds = 5;

// Key bits of the pending and latched key words.
inline constexpr int32_t KEY_UP = 0x400;
inline constexpr int32_t KEY_LEFT = 0x800;
inline constexpr int32_t KEY_DOWN = 0x1000;
inline constexpr int32_t KEY_RIGHT = 0x2000;
inline constexpr int32_t KEY_RIGHT_SOFTKEY = 0x10000;
inline constexpr int32_t KEY_LEFT_SOFTKEY = 0x20000;
inline constexpr int32_t KEY_SELECT = 0x40000;

// Stylus states.
inline constexpr int32_t POINTER_NONE = 0;
inline constexpr int32_t POINTER_PRESSED = 1;
inline constexpr int32_t POINTER_RELEASED = 2;
inline constexpr int32_t POINTER_DRAGGED = 3;

struct QuorvTDWM : javax_microedition_midlet_MIDlet {
    static constexpr int32_t kClassId = ClassId::QuorvTDWM;
    static const javax_microedition_midlet_MIDlet::VirtualTable virtualTable;

    static void registerFields(QuorvTDWM* self) { javax_microedition_midlet_MIDlet::registerFields(self); }

    static void startApp(javax_microedition_midlet_MIDlet* self);
    static void pauseApp(javax_microedition_midlet_MIDlet* self);
    static void destroyApp(javax_microedition_midlet_MIDlet* self, bool unconditional);
};

struct Game : javax_microedition_lcdui_Canvas {
    const void* m_runnableInterface;  // java.lang.Runnable's table, what queryInterface(43) answers
    javax_microedition_lcdui_Image* backBuffer;

    static constexpr int32_t kClassId = ClassId::Game;
    static const javax_microedition_lcdui_Canvas::VirtualTable virtualTable;
    static const RunnableInterfaceTable runnableTable;

    static GameStatics statics;

    static void writeInterfaceTables(Game* self) { self->m_runnableInterface = &runnableTable; }
    static void registerFields(Game* self);
    static const void** queryInterface(Object* self, int32_t classId);

    // ---- construction (game_statics.cpp)
    static void _clinit_();
    static void _init_(Game* self);

    // ---- frame loop (frame.cpp)
    static void run(const void** runnable);
    static void paint(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g);
    static void showNotify(javax_microedition_lcdui_Canvas* self);
    static void hideNotify(javax_microedition_lcdui_Canvas* self);
    // Writes a string constant to System.out, as the game's trace lines do.
    static void trace(int32_t constant);

    // ---- state machine (states.cpp)
    static void pushState(int32_t id);
    static void popState();
    static void switchState(int32_t id, bool clearAll);
    static void switchState(int32_t id) { switchState(id, false); }
    static void popStatesUntil(int32_t id);
    static void sendStateMessage(int32_t level, int32_t message);
    static void dispatchState(int32_t id, int32_t level, int32_t message);
    static int32_t topStateId();
    // Parameters of the next level: the write position moves to its start, then ints follow.
    static void beginStateParams();
    static void writeStateParam(int32_t value);
    // A handler reads its parameters from the start of its own level on.
    static void beginReadingStateParams(int32_t level);
    static int32_t readStateParam();
    static void openDialogBox(int32_t text, int32_t flags, int32_t speaker, int32_t animation);
    static void openGuiPage(int32_t page, int32_t argument, bool replace);
    static void paintLevelBelow(int32_t level, int32_t mask);
    static void updateFrameCommon();

    // Tests watch the dispatcher through this; null in the program.
    using StateObserver = void (*)(int32_t id, int32_t level, int32_t message);
    static StateObserver stateObserver;

    // ---- input (input.cpp)
    static int32_t keyCodeToBit(int32_t code);
    static void keyPressed(javax_microedition_lcdui_Canvas* self, int32_t code);
    static void keyReleased(javax_microedition_lcdui_Canvas* self, int32_t code);
    static void pointerPressed(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static void pointerReleased(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static void pointerDragged(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static bool isKeyPressed(int32_t mask);
    static bool isKeyHeld(int32_t mask);
    static bool isAnyKeyPressed();
    static void clearInput();
    static bool isPointerInArea(int32_t x, int32_t y, int32_t w, int32_t h);
    static bool isPointerDraggedInArea(int32_t x, int32_t y, int32_t w, int32_t h);
    static bool isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h, bool consume);
    static bool isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h) { return isAreaTapped(x, y, w, h, true); }
    static void resetPointer();
    static void clearTapState();
    static void clearPointerHistory();
    static int32_t pointerGameX();
    static int32_t pointerGameY();
    static int32_t pointerPrevGameY();
    static void updateSoftkeys();
    static void showBarLabel();
    static void hideBarLabel();
    static void showLeftBarButton();
    static void showRightBarButton();
    static void hideLeftBarButton();
    static void hideRightBarButton();
    static void setBarIcon(int32_t icon);
    static void setBar(int32_t text, int32_t icon, int32_t left, int32_t right);
    static void setLayer12Pair(int32_t a, int32_t b);
    static void updateBarButtons();
    static void restoreBar();
    static void setInteractionMode(int32_t mode);
    static void restoreInteractionMode();
    static void resetInteractionMode();
    static void setToolCursorSize(int32_t width, int32_t height);
    static void clearFocusAndRestoreMode();

    // ---- game data (data.cpp)
    static java_io_DataInputStream* openResourceStream(String* name);
    static void loadDataIndex();
    static String* dataPackName(int32_t pack);
    static java_io_DataInputStream* openDataPack(int32_t pack);
    static ByteArray* getDataEntry(int32_t id);
    static void loadDataPack(int32_t pack);
    static void freeDataPack(int32_t pack);
    static java_io_DataInputStream* openDataEntry(int32_t id);
    static void countDataEntries();
    static ObjectArray* loadTextPack(int32_t entry);
    static void reloadTextPacks(int32_t pack, int32_t entry);
    static ByteArray* getText(int32_t textId);
    static void unloadTextPack(int32_t entry);
    static void readShorts(ShortArray* array, int32_t start, java_io_DataInputStream* stream, int32_t count);
    static ShortArray* readShortArray(java_io_DataInputStream* stream, int32_t multiplier);
    static ObjectArray* readShortArrays(java_io_DataInputStream* stream, int32_t multiplier);
    static int32_t countRecords(int32_t entry);
    static void loadGuiTables();
    static void loadCaseTables();
    static void loadObjectRecords();
    static void loadTopicLists();
    static void loadTipTable();
    static void loadViewTable(int32_t entry);
    // Byte-array numbers: each write answers the offset after what it wrote.
    static int32_t readUnsignedByte(ByteArray* data, int32_t offset);
    static int32_t readUnsignedByteAt(ByteArray* data, int32_t offset);
    static int32_t readUnsignedShortBE(ByteArray* data, int32_t offset);
    static int32_t readUnsignedShortLE(ByteArray* data, int32_t offset);
    static int32_t readIntBE(ByteArray* data, int32_t offset);
    static int32_t readIntLE(ByteArray* data, int32_t offset);
    static int32_t writeIntBE(ByteArray* data, int32_t offset, int32_t value);
    static int32_t writeShortBE(ByteArray* data, int32_t offset, int32_t value);
    static int32_t writeShortLE(ByteArray* data, int32_t offset, int32_t value);

    // ---- saved game (save_game.cpp): the save buffer's sections and record 1 of the game's store
    static int32_t saveSectionOffset(int32_t section);
    static void writeSaveSection(int32_t section);
    static void readSaveSection(int32_t section);
    static void writeSaveSections();
    static void readSaveSections();
    static void clearSaveBuffer();
    static bool hasSaveData();
    static void loadSaveData();
    // False when the record could not be stored, so the caller can say so.
    static bool writeSaveData();
    static void clearStatistics();

    // ---- sprites and fonts (sprite.cpp, text.cpp)
    // The frame's or animation step's rectangle in pixels, (x, y, width, height): a frame when anim
    // is negative, else step frameOrStep of anim; both at (0, 0) unflipped. The short form writes
    // into frameRect.
    static void getFrameRect(IntArray* rect, Sprite* sprite, int32_t anim, int32_t frameOrStep);
    static void getFrameRect(Sprite* sprite, int32_t anim, int32_t frameOrStep);
    // A sprite read from a data entry; null (reported) when the entry is missing or not a sprite.
    // With buildCaches the images of palette (every palette for -1) are made, and unless keepData the
    // encoded pixels are then dropped.
    static Sprite* loadSprite(int32_t entry, int32_t palette, bool buildCaches, bool keepData);
    static void releaseIconSprite(int32_t icon);
    // The actor sprites' images, the table itself, and icon sprites 6 and 5.
    static void releaseActorSprites();
    // The character spacing of the current palette, for the two game fonts.
    static void setFontSpacing(Sprite* font);
    static int32_t currentDialogueText();

    // ---- areas built later (seams.cpp): each does nothing until its area is built
    static void dialogBoxState(int32_t level, int32_t message);
    static void focusViewState(int32_t level, int32_t message);
    static void locationViewState(int32_t level, int32_t message);
    static void pagedBrowserState(int32_t level, int32_t message);
    static void startupState(int32_t level, int32_t message);
    static void interrogationViewState(int32_t level, int32_t message);
    static void loadingProgramState(int32_t level, int32_t message);
    static void scrollTextState(int32_t level, int32_t message);
    static void mainMenuState(int32_t level, int32_t message);
    static void guiPageState(int32_t level, int32_t message);
    static void popupMenuState(int32_t level, int32_t message);
    static void examinePanelState(int32_t level, int32_t message);
    static void toolViewState(int32_t level, int32_t message);
    static void pictureComparisonState(int32_t level, int32_t message);
    static void pairGameState(int32_t level, int32_t message);
    static void sliderState(int32_t level, int32_t message);
    static void soundQuestionState(int32_t level, int32_t message);
    static void initKeySequences();
    static void detectKeySequences();
    static void updateDebugOverlay();
    static void drawDebugLines();
    static void updateShake();
    static void updateJitter();
    static void updateTransitions();
    static void updateSpriteInstances(int32_t layer);
    static void drawSpriteInstances(int32_t layer, bool useClip);
    static void setSpriteInstanceVisible(int32_t slot, bool visible);
    static void invalidateScreen(int32_t level);
    static void redrawSoftkeyLayer();
    static void drawHighlightRects();
    static void showElement(int32_t layer, int32_t index);
    static void hideElement(int32_t layer, int32_t index);
    static void setElementFlags(int32_t layer, int32_t index, int32_t set, int32_t clear);
    static void setElementParam(int32_t layer, int32_t index, int32_t value);
    static void setElementType(int32_t layer, int32_t index, int32_t value);
    static int32_t doAction(int32_t action, int32_t flags);
    static void closeCinemaBars(int32_t ticks);
};

// The sound server: sounds are data entries, played through the media players over a one-slot cache.
struct SoundServer : Object {
    static constexpr int32_t kClassId = ClassId::SoundServer;
    static const ObjectVirtualTable& virtualTable;

    struct ReferenceStatics {
        SoundServer* instance;
        ObjectArray* players;         // Object[1]: the cached Player
        ShortArray* playerSoundIds;   // short[1], -1: the sound id the slot holds
        ByteArray* playerTypes;       // byte[1], 255: content-type index of the slot
        ByteArray* playerLoops;       // byte[1]: loop count last asked for
        ByteArray* soundTypeBytes;    // byte[4]: 'M', 'R', '#', 'I'
        ObjectArray* contentTypes;    // String[4]: string constants 1 to 4
    };
    struct Statics {
        ReferenceStatics references;
        int32_t currentSound;         // -1
        int8_t soundEnabled;
        int32_t nextSlot;
        int64_t lastStartTime;
    };
    static Statics statics;

    static void _clinit_();
    static void initCache();
    static void resetCache();
    static int32_t loadSound(int32_t id);
    static void playSoundNow(int32_t id, int32_t second, int32_t loops);
    static void playSound(int32_t id, int32_t loops);
    static void playSound(int32_t id) { playSound(id, 1); }
    static void stop(int32_t slot);
    static void stopSound();
    static bool isPlaying(int32_t id);
    static void preloadSounds();
};

// Makes the game's classes known to the runtime: its statics record (zeroed at start, its references
// roots of the collector), the classes the factory makes, and the class initialisers. Call before
// the Application starts.
void registerGameClasses();
