// The Game canvas. Nearly all game state is static state of the Game class, held in one record
// (game_statics.h); the game's code is Game:: functions split by area, and this header declares
// them grouped by the file that defines them:
//   frame.cpp, states.cpp, input.cpp, data.cpp, save_game.cpp, game_statics.cpp
//                the canvas and its frame loop, the state machine, keys and stylus, game data,
//                the saved game, the class initialiser and the constructor
//   drawing/     what screens draw with: sprites, bitmap text, text boxes, GUI layers and
//                elements, the HUD and the drawing helpers they share, sprite instances
//   world/       what screens show: locations, the camera, actors, the tile map, scene input
//   script/      what changes it: the event scripts and their commands, the case objects and
//                triggers, the actions, the case score
//   screens/     one file per state handler, and the debug overlay
//   minigames/   the picture comparison, the pair game and the slider, with their screens
// The MIDlet (midlet.h), the sound server (sound_server.h), and the constants of states, input and
// frames (states.h, input.h, frame.h) have headers of their own.
#pragma once

#include <cstdint>

#include "device/midlet.h"
#include "game/game_statics.h"

struct java_io_DataInputStream;
struct javax_microedition_lcdui_Graphics;
struct javax_microedition_lcdui_Image;
struct Sprite;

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

    // ---- frame.cpp
    static void run(const void** runnable);
    static void paint(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g);
    static void showNotify(javax_microedition_lcdui_Canvas* self);
    static void hideNotify(javax_microedition_lcdui_Canvas* self);
    // Writes a string constant to System.out, as the game's trace lines do.
    static void trace(int32_t constant);
    // The next frame turns the back buffer onto the screen whatever was turned before (a new game).
    static void forgetTurnedPicture();

    // ---- states.cpp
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

    // ---- input.cpp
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

    // ---- data.cpp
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

    // ---- save_game.cpp: the save buffer's sections and record 1 of the game's store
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
    // Sections 2, 11 + the current location, 5, 6, 7, 8, 9, 3 and 4, for a location 0..17.
    static void readLocationSections();
    static void clearStatistics();

    // ---- game_statics.cpp: the class initialiser and the constructor
    static void _clinit_();
    static void _init_(Game* self);

    // ---- drawing/sprite.cpp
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

    // ---- drawing/text.cpp
    // The character spacing of the current palette, for the two game fonts.
    static void setFontSpacing(Sprite* font);
    static int32_t currentDialogueText();

    // ---- drawing/text_box.cpp
    // The two text fonts (data entries 51 and 52) and their character map, made when missing.
    static void loadFonts();
    // A text in the box (x, y, w, h) as its TextBoxFlags say; answers the lines drawn (0 for null).
    static int32_t drawTextBox(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags,
                               int32_t firstLine);
    // The lines the text takes in the box, without drawing; a wrapping box re-wraps the text in place.
    static int32_t measureTextBox(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags);
    // As drawTextBox, revealed up to the typewriter; true while the reveal is still running.
    static bool drawTextBoxTypewriter(ByteArray* text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags,
                                      int32_t firstLine);
    static int32_t drawTextById(int32_t textId, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags);
    static void restartTextReveal(int32_t speed);
    static void stopTextReveal();
    static void advanceTextReveal();
    static int32_t textRevealLimit(int32_t length);
    static void setFontPalette(Sprite* font, int32_t flags);
    // The dialogue queue: a full queue refuses the text; peeking an empty one answers -1.
    static void pushDialogueText(int32_t textId);
    static int32_t peekDialogueQueue();
    static void clearDialogueQueue();
    static void setupDialoguePage(bool restart);
    static bool moreDialogueText();
    static bool nextDialoguePage();
    // Draws a page of the dialogue text; true once the whole page has been revealed.
    static bool drawDialogueText(int32_t x, int32_t y, int32_t w, int32_t h, int32_t firstLine, int32_t lineCount);

    // ---- drawing/gui.cpp
    static void showElement(int32_t layer, int32_t index);
    static void hideElement(int32_t layer, int32_t index);
    static bool isElementVisible(int32_t layer, int32_t index);
    static void setElementFlags(int32_t layer, int32_t index, int32_t set, int32_t clear);
    static void clearElementFlags(int32_t layer, int32_t index, int32_t bits);
    static bool testElementFlags(int32_t layer, int32_t index, int32_t bits);
    static void setElementRect(int32_t layer, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h);
    // x, y, w, h into frameRect.
    static void getElementRect(int32_t layer, int32_t index);
    static void setElementParam(int32_t layer, int32_t index, int32_t value);
    static void setElementType(int32_t layer, int32_t index, int32_t value);
    static int32_t getElementParam(int32_t layer, int32_t index);
    static void dirtyFirstOfType(int32_t layer, int32_t type);
    // Draws the dirty elements (and those whose parent is dirty); answers clipped.
    static bool drawGuiLayer(int32_t layer, bool clipped);
    // Draws the layer at the offset as its redraw mode asks, then resets the mode.
    static bool redrawGuiLayer(int32_t layer, int32_t offsetX, int32_t offsetY);
    static void setStateLayer(int32_t layer);
    static void invalidateStateLayer(int32_t level);
    static void invalidateScreen(int32_t level);
    static void setSoftkeys(int32_t right, int32_t left);
    static void redrawSoftkeyLayer();
    static void redrawOverlayLayer();
    static void resetDrawList(int32_t list);
    // A full list (64 items) refuses the item.
    static void addListItem(int32_t textId, int32_t flags, int32_t kind, int32_t list);
    static void addListItemDefault(int32_t textId, int32_t flags, int32_t list);
    static void buildDrawList(int32_t source, int32_t flags, int32_t list);
    static int32_t findListSourceItem(int32_t source);

    // ---- drawing/gui_elements.cpp
    static void drawGuiElement(int32_t layer, int32_t index, bool clipped);
    // Draws the element's parent first; true when the element itself is not to be drawn now.
    static bool isElementSkipped(int32_t layer, int32_t index);
    static Sprite* spriteForElementType(int32_t type, int32_t argument);
    static void placeScrollArrows(int32_t x, int32_t y, int32_t w, int32_t h, bool showUp, bool showDown,
                                  int32_t upInstance, int32_t downInstance);
    // 0xRGB as 0xRRGGBB.
    static int32_t expandColor12(int32_t colour);
    // The value's digits right-aligned in the 8-byte text, at least minDigits of them, with the
    // separator (when not 0) after every three.
    static void formatDigits(int32_t value, ByteArray* text, int32_t minDigits, int32_t separator);
    static void drawColorRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, int32_t shape);
    static void drawGradient(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colourA, int32_t colourB,
                             bool mirrored, bool byColumns);

    // ---- drawing/hud.cpp: the drawing helpers the elements, menus and screens share
    // A panel with arc corners and a border, and a speech tail at (tailX, tailY) unless either is -1.
    // The seventh and ninth arguments are not read.
    static void drawRoundPanel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tailX, int32_t tailY, int32_t,
                               bool tailLeft, bool, int32_t fill, int32_t border);
    static void drawFrameAligned(Sprite* sprite, int32_t frame, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t flags);
    static void drawPips(int32_t x, int32_t y, int32_t w, int32_t h, int32_t count);
    static void drawArrowHead(javax_microedition_lcdui_Graphics* g, int32_t cx, int32_t cy, int32_t size,
                              int32_t direction, int32_t edgeColour, int32_t fillColour, bool halfClip);
    // In g's colour, one horizontal line per row.
    static void fillTriangle(javax_microedition_lcdui_Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t x3, int32_t y3);
    // A hidden instance of the marker sprite's animation; -1 when the pool is full.
    static int16_t newHiddenUiInstance(int32_t animation);
    // The HUD bar's two shortcut buttons: their input, and the looping animation of each.
    static void updateHudButtons();
    static int32_t animateLeftBarButton();
    static int32_t animateRightBarButton();
    // The overlay's clue and flag counters.
    static void updateCaseCounter(int32_t location);
    static void updateFlagCounter();
    // The popup of a case object's state change; true when a popup was opened.
    static bool notifyObjectChange(int32_t object, int32_t oldState, int32_t newState);
    // The mini-games' timer bar; a step answers false once the time has run out.
    static void startMinigameTimer(int32_t limitMs, int32_t barWidth);
    static bool stepMinigameTimer();
    static void setTimerBarFraction(int32_t fraction);
    // The two highlight rectangles (the cut scenes' caption bars) on the back buffer.
    static void drawHighlightRects();
    // Style 1: the row brackets; style 2: the paged browser's page arrows.
    static void placeRowBrackets(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style);
    static void drawBrowserPicture(int32_t level);
    static void drawCandidatePips();
    static void placeExamineFrame();
    static void stepExamineReel(int32_t n);
    static void showCursorSlotClipped(int32_t slot, int32_t animation, int32_t endMode, int32_t endEvent);
    static void paintScene();
    // Leaves drawGraphics on the tile cache.
    static void paintActorsToTileCache(int32_t mask);

    // ---- drawing/sprite_instances.cpp: the 64-slot pool of animated sprites (sprite_instances.h)
    // A slot, or -1 when all 64 are in use.
    static int32_t newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                     int32_t layer, int32_t endMode, bool option1, bool option2, int32_t nextAnimation,
                                     int32_t nextEndMode, int32_t endEvent, int32_t transform);
    static int32_t newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                     int32_t layer, int32_t endMode, bool option1);
    static void initSpriteInstance(int32_t slot, Sprite* sprite, int32_t palette, int32_t x, int32_t y,
                                   int32_t animation, int32_t layer, int32_t endMode, bool option1, bool option2,
                                   int32_t nextAnimation, int32_t nextEndMode, int32_t endEvent, int32_t transform);
    static void setSpriteInstanceVisible(int32_t slot, bool visible);
    static void setSpriteInstanceAnim(int32_t slot, int32_t animation, int32_t step);
    static void setSpriteInstancePosition(int32_t slot, int32_t x, int32_t y);
    static void setSpriteInstanceClip(int32_t slot, int32_t area);
    static void endSpriteInstance(int32_t slot);
    static void releaseHeldSpriteInstance(int32_t slot);
    // Every live slot of the sprite with the animation (-1: any animation).
    static void endSpriteInstances(Sprite* sprite, int32_t animation);
    static int32_t findSpriteInstance(Sprite* sprite, int32_t animation);
    // -1, null and false for a slot that is not one.
    static int32_t getSpriteInstanceAnim(int32_t slot);
    static Sprite* getSpriteInstanceSprite(int32_t slot);
    static bool isSpriteInstanceVisible(int32_t slot);
    static void releaseSpriteInstance(int32_t orderPosition);
    static void updateSpriteInstances(int32_t layer);
    static void animateSpriteInstance(int32_t slot);
    static void drawSpriteInstances(int32_t layer, bool useClip);
    static void setClipArea(javax_microedition_lcdui_Graphics* g, int32_t area);

    // ---- world/camera.cpp (camera.h)
    static void setViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static void setViewCentre(int32_t x, int32_t y);
    static void clampCameraTarget(int32_t x, int32_t y);
    static void setCamera(int32_t x, int32_t y);
    static void setCameraNow(int32_t x, int32_t y);
    static bool isCameraAtRest();
    static void saveViewSnapshot(int32_t snapshot);
    static void restoreView(int32_t snapshot);
    static void focusHotspot(int32_t hotspotIndex);
    static void updateCameraBar();
    static void showCursorInstance(Sprite* sprite, int32_t cursorIndex, int32_t animation, int32_t endMode,
                                   int32_t endEvent);
    static void resetCursor();
    static void showCursorIndicators();
    static void setCursorAnim(int32_t cursorIndex, Sprite* sprite, int32_t animation);
    static void hideCursor();
    static void showCursor();
    static void updateShake();
    static void updateFlash();
    static void updateTransitions();

    // ---- world/location.cpp (location.h)
    static void goToLocation(int32_t kind, int32_t arg);
    // A step beyond the program's 60 is refused with a message.
    static void addLoadingStep(int32_t op, int32_t arg);
    // The first step with the opcode goes (the argument is not read).
    static void removeLoadingStep(int32_t op, int32_t arg);
    static void addTableSteps();
    static void setTileSlot(int32_t slot, int32_t tileset, int32_t map);
    static void setTileSlotRange(int32_t slot, int32_t tileset, int32_t firstMap, int32_t n);
    static int32_t findTileSlot(int32_t mapId);
    static int32_t tileSlotMapCount(int32_t slot);
    static void addLocation5Steps();
    static void addLocation6Steps();
    static void buildLocationProgram(int32_t location, bool save);
    static void buildSubLocationProgram(int32_t location, bool save);
    static void buildReenterProgram(int32_t location, bool save);
    static void loadLocationScripts(int32_t entry);
    // The trigger codes of the script's conditions, two places longer for the actor and the script;
    // null when no scripts are loaded or no track has a keyframe left.
    static IntArray* collectScriptConditions(int32_t script);
    static void writeLocationSections();
    static void resetSceneViewport();
    static void clearViewSnapshots();
    static void unloadScenes();

    // ---- world/actor.cpp (actor.h)
    // Adds one to counts[kind] for every record of the level entry's bytes.
    static void countActorKinds(IntArray* counts, ByteArray* data);
    // One table of the current scene slot from the level entry (a step 24..30 of the loading program).
    static void buildLevelActors(int32_t entry, int32_t selector);
    static void compactObjectSprites();
    // Each actor of the slot not yet set up: its index, an object's sprite, a hotspot's rectangle
    // provider, and a linked hotspot's geometry from the object it follows.
    static void setupSceneActors();
    static void setObjectAnimMode(int32_t index, int32_t mode);
    // The slot's actors on the layer (and in the mask, -1 for all) into drawGraphics.
    static void paintActors(int32_t layerMask, int32_t layer, bool withBackground, int32_t yOffset);
    static void paintFocusedActors();
    // The white outline of the kind-6 actor keyed so, into the tile cache.
    static void drawActorFrame(int32_t key);
    // Forgets every scene slot's actor tables (the room actors stay).
    static void clearSceneSlots();
    // The next (previous) selectable hotspot after (before) from, wrapping round; -1 when none.
    static int32_t nextSelectableHotspot(int32_t from);
    static int32_t previousSelectableHotspot(int32_t from);
    // Horizontal lines every step rows over the rectangle; a step below 1 draws nothing.
    static void drawStripes(int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h, int32_t step,
                            javax_microedition_lcdui_Graphics* g);

    // ---- world/tile_map.cpp (tile_map.h)
    static void setupBackground(int32_t tilesetId, int32_t mapId, int32_t tileWidth, int32_t tileHeight,
                                int32_t palette);
    static bool selectTileset(int32_t tilesetId, int32_t palette);
    // The pieces named from first on (up to the first -1) joined left to right. A piece that is
    // missing, unreadable, empty or of another size than the first readable one is all empty tiles.
    static void loadMap(IntArray* mapIds, int32_t first, int32_t palette, bool create);
    // The same from the current tile slot's pieces; each id found becomes its piece index in mapIds.
    static void buildMapFromTileSlot(IntArray* mapIds, int32_t first, int32_t palette, bool create);
    static void loadMapSet(IntArray* mapIds, int32_t first);
    static void clearTileSlots();
    static void resetTileScroll();
    static void updateTileCache(bool incremental);
    static void redrawTileCache();
    static void drawTileRun(int32_t firstColumn, int32_t endColumn, int32_t row);
    static void drawTile(int32_t tile, int32_t x, int32_t y);
    static void blitTileCache(int32_t x, int32_t y, int32_t width, int32_t height);
    // A cell's share of 100 when it matches (0 otherwise, -1 past the last cell); matched, when
    // given, says whether it matched, which the share cannot for pictures of over 100 cells.
    static int32_t compareTileCell(int32_t cell, bool* matched = nullptr);
    static void resetMinigameTimer();

    // ---- world/scene_input.cpp: the cursor over the scene and the hotspot under it
    static void updateSceneInput();
    static void pickHotspot();
    // The new speed (1/256 pixels a frame) of the axis whose keys are given.
    static int32_t updateCursorAxis(int32_t speed, int32_t plusKeys, int32_t minusKeys, int32_t accel,
                                    int32_t maxSpeed);
    // The index one step away on a board, wrapping round; -1 for no index or no board.
    static int32_t stepGridIndex(int32_t index, int32_t columns, int32_t rows, int32_t dx, int32_t dy);
    // The hotspot's highlight on the screen, into frameRect.
    static void getHotspotRect(int32_t index);
    static void drawHotspotHighlight();
    static void placeClueMarkers();
    // Edges count for the point; rectangles that only touch do not overlap.
    static bool pointInRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h);
    static bool rectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                             int32_t h2);
    static bool areCursorSlotsVisible(int32_t from, int32_t to);
    static void setCursorSlotsVisible(int32_t from, int32_t to, bool visible);
    static void placeCursorSlots();
    static void revealLocationHotspots();
    static void stopLeftButtonAnim();
    static void stopRightButtonAnim();

    // ---- script/script_engine.cpp: loading and running the event scripts, and the event queue
    // A null entry leaves no scripts; an empty one changes nothing.
    static void loadScripts(ByteArray* entry);
    static void resetScripts();
    static int32_t scriptOperandSize(int32_t opcode);
    static void startScript(int32_t index);
    // Starts the script, or queues it (one place) while another runs.
    static void runScript(int32_t id);
    static bool isAnyScriptRunning();
    static bool isScriptRunning(int32_t index);
    static bool isScriptAdvancing();
    static void setScriptWait(int32_t kind, int32_t arg);
    static void clearScriptWait();
    static void checkScriptWait(int32_t kind, int32_t arg);
    static void scriptTick();
    static void rewindScript(int32_t index);
    static void endScript(int32_t index);
    static void endAllScripts();
    // True when the queued script was started.
    static bool onScriptEnded();
    // Runs the running scripts to their end at once.
    static void runPendingScripts();
    static void postEvent(int32_t code);
    // True when a code with the event's id was queued; it is removed unless it carries 0x200.
    static bool removeEvent(int32_t code);
    static int32_t findEvent(int32_t code);
    static void removeEventAt(int32_t index);
    // The index of the loaded script with that id, -1 when none.
    static int32_t findScript(int32_t id);

    // ---- script/script_commands.cpp
    // Answers the command's operand size; it acts only on its keyframe's tick.
    static int32_t execScriptCommand(int32_t opcode, ByteArray* track, int32_t position, int32_t currentTick,
                                     int32_t keyframeTick);
    static void startFlash(int32_t duration, int32_t period);
    static void startJitter(int32_t duration, int32_t amplitude);
    static void stopJitter();
    static void updateJitter();
    static void setBarMotion(int32_t bar, int32_t widthTicks, int32_t heightTicks, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t colour, int32_t mode);
    static void showCaptionBars(int32_t duration, int32_t height, int32_t mode);

    // ---- script/case_objects.cpp: case objects, flags, trigger codes and rules (script.h)
    static int32_t packTriggerCode(int32_t type, int32_t index, int32_t value);
    static int32_t clampState(int32_t state, int32_t expected);
    static bool evalTriggerCode(int32_t code);
    // Over every rule (or rule only): once a condition has named the change (-1 names any), a rule
    // whose conditions all hold runs its script, unless a script runs.
    static void checkTriggers(ObjectArray* rules, int32_t code, int32_t only);
    static int32_t getObjectState(int32_t object);
    // The flag's level; -1 for a flag no table holds.
    static int32_t getFlagLevel(int32_t id);
    static int32_t getObjectNameText(int32_t object);
    static bool isFlagSet(int32_t table, int32_t entry);
    static int32_t countObjects(int32_t mask, int32_t value, int32_t first, int32_t end);
    static int32_t countObjectsOfKind(int32_t kind, int32_t mask, int32_t value);
    static void collectObjects(int32_t mask, int32_t value, int32_t first, int32_t end);
    static void collectObjectsOfKind(int32_t kind, int32_t mask, int32_t value);
    static int32_t countFlagsSet(int32_t table);
    static int32_t countCategoryObjects(int32_t category);
    static int32_t findObjectList(int32_t object);
    static bool isInObjectList(int32_t object, int32_t list);
    // Answers the old state.
    static int32_t setObjectState(int32_t object, int32_t state);
    // Only ever upward.
    static void raiseCaseFlag(int32_t id, int32_t level);
    static void setActorState(int32_t index, int32_t state, int32_t id);
    static void setActorState2(int32_t index, int32_t state, int32_t id);
    static void setObjectBitA(int32_t object, int32_t bit, int32_t value);
    static void setObjectBitB(int32_t object, int32_t bit, int32_t value);
    // The offsets of the object records the player holds (bit 1 of word 0), at most 13.
    static void rebuildHeldItems();
    static void setMinigameObjectState(bool report, int32_t state);
    // True when it started an object's script.
    static bool advanceObjectStates(bool apply, bool runScripts);

    // ---- script/actions.cpp
    // Runs the action (script/actions.h; with ACTION_FLAG_RUNS_SCRIPT, the event script of that
    // number); 1 when the top state was popped (ACTION_FLAG_CLOSES_STATE, or an action that closes
    // its screen itself), else 0.
    static int32_t doAction(int32_t action, int32_t flags);
    // From the highest case flag 11..6 of flag table 0 that is set: that flag - 7; 0 when none is.
    static int32_t caseProgress();
    static void showLocationHud();
    // v wrapped round into [low, high] by one turn, then clamped there.
    static int32_t wrapInt(int32_t v, int32_t low, int32_t high);
    // A mini-game won (true) or lost (false).
    static void countStatistic(bool won);
    static void openOptionsList();
    static void openModePage();
    static void openTopicPage(int32_t title, int32_t list);
    static void openOptionsPage();
    static void openSummaryPage();
    // The GUI page screen's selection change or tap on pages 23 to 26; 1 for page 23, else 0.
    static int32_t selectPageItem(int32_t page, int32_t a, int32_t b);
    static void fillTopicPage();
    static void fillOptionsPage();

    // ---- script/case_score.cpp
    // The case summary of the end of a case: the progress digit in the title text, then the ratings,
    // the score and its band, the verdict and stars of the summary page, and the page opened.
    static void setProgressDigit();
    static void computeCaseScore();
    // The city map's counters for the location whose map sign the camera rests on.
    static void updateMapProgress();

    // ---- screens/startup.cpp
    static void showStartupLogos(int32_t level, int32_t message);

    // ---- screens/sound_question.cpp
    static void soundQuestionState(int32_t level, int32_t message);

    // ---- screens/text_scroller.cpp
    static void scrollTextState(int32_t level, int32_t message);

    // ---- screens/main_menu.cpp
    static void mainMenuState(int32_t level, int32_t message);

    // ---- screens/loading_program.cpp
    static void loadingState(int32_t level, int32_t message);
    static void pickLoadingTip();
    static void loadSlotSprites();

    // ---- screens/location_view.cpp
    static void locationViewState(int32_t level, int32_t message);
    static void focusMapMarker();
    // Softkey labels by TextId (-1: none); a changed label repaints the softkey bar.
    static void setSoftkeyTexts(int32_t right, int32_t left);
    static void closeCinemaBars(int32_t duration);

    // ---- screens/interrogation_view.cpp
    static void interrogationViewState(int32_t level, int32_t message);
    static void buildInterrogationList();
    // True when the topic's evidence chain holds the case object, or asks for none.
    static bool chainHasValue(int32_t value, int32_t topic);
    static void countEvidenceCheck(bool right);
    static void countApproach(bool right);

    // ---- screens/dialog_box.cpp
    static void dialogBoxState(int32_t level, int32_t message);

    // ---- screens/focus_view.cpp
    // Freezes and dims the scene in the tile cache (unless a focus view is open) and pushes the view.
    static void openFocusView(int32_t layer, int32_t shadeColour);
    static javax_microedition_lcdui_Image* snapshotRegion(int32_t x, int32_t y, int32_t width, int32_t height,
                                                          javax_microedition_lcdui_Image* source);
    // The source itself when the sizes agree; else a new image of the nearest source pixels.
    static javax_microedition_lcdui_Image* scaleImage(javax_microedition_lcdui_Image* source, int32_t sourceWidth,
                                                      int32_t sourceHeight, int32_t width, int32_t height);
    static void focusViewState(int32_t level, int32_t message);
    static void contextAction();

    // ---- screens/examine_panel.cpp
    static void examinePanelState(int32_t level, int32_t message);
    // The reel's item: selected and target both, the turn stopped.
    static void selectExamineItem(int32_t index);
    // Counts a choice of the examine panel in the statistics: every one, and the right ones.
    static void countItemChoice(bool right);
    // The item frame the selected hotspot expects; -1 without a hotspot, its script or its record.
    static int32_t getSelectedHotspotItem();
    // The low byte of an object record word; true when the old word differs from the value.
    static bool setObjectStateByte(int32_t wordIndex, int32_t value);
    static void shadeRect(int32_t colour, int32_t x, int32_t y, int32_t width, int32_t height, int32_t step);

    // ---- screens/gui_page.cpp
    static void guiPageState(int32_t level, int32_t message);
    static void leavePage(int32_t page);
    // One step of the summary page's gauge; false once its ten steps are done.
    static bool stepRatingGauge();

    // ---- screens/popup_menu.cpp (popup_menu.h)
    // A popup from template 0: each argument that is not -1 replaces the template's field.
    static void openMenu(int32_t title, int32_t body, int32_t iconSprite, int32_t iconAnim);
    static void popupMenuState(int32_t level, int32_t message);
    // One opening step of the panel; false once it is fully open.
    static bool animatePopup();
    static int32_t measurePopupHeight(int32_t width, int32_t title, int32_t body, int32_t iconSprite,
                                      int32_t iconAnim, int32_t listSource);
    static void drawPopupPanel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant, int32_t iconSprite,
                               int32_t title, int32_t body, int32_t iconAnim, int32_t listSource);
    // The current draw list in the box, laid out and decorated as the variant says.
    static void drawMenuList(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant);
    static void drawTabRow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant);
    // The decorations of item `index` in rect (frameRect: x, y, w, h), whose x and w it may move;
    // answers the text flags to draw the item's text with.
    static int32_t drawMenuItem(int32_t variant, IntArray* rect, int32_t itemFlags, int32_t index);
    static void drawItemFlag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t font, int32_t textId, bool remember);
    // Moves the current list's selection (over items of kind 2); true when it changed.
    static bool setListSelection(int32_t index, bool wrap);

    // ---- screens/paged_browser.cpp
    static void browserState(int32_t level, int32_t message);
    static void showBrowserPage(int32_t page, int32_t level);
    static void setBrowserLayout(int32_t mode, int32_t level);
    // The raised case flags of the table (entry 7 up), last first, into draw list 0.
    static void buildFlagList(ShortArray* table, int32_t level);

    // ---- screens/tool_view.cpp
    static void toolViewState(int32_t level, int32_t message);
    // The part of the scene band that actors outside the view rectangle are clipped to.
    static void setSceneViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    // ---- screens/debug_overlay.cpp
    static void initKeySequences();
    static void initDebugSequences();
    // One key of each sequence per frame; a completed sequence toggles its slot's flag.
    static void detectKeySequences();
    static void applyCheatFlags();
    static void updateDebugOverlay();
    static void drawDebugLines();
    static void saveClip();

    // ---- minigames/picture_comparison.cpp
    static void comparisonViewState(int32_t level, int32_t message);
    static void startComparison(int32_t level);
    static void showComparisonPair(int32_t level);
    static void buildCandidates();
    static bool isMapUsed(int32_t map, int32_t count);
    static void moveToFront(int32_t object);
    static void shuffleCandidates();
    static void sequenceGameStep();
    static void startBlink(bool on);
    static void updateBlink();
    static void drawStartSignal();

    // ---- minigames/pair_game.cpp
    static void pairGameViewState(int32_t level, int32_t message);
    static void startPairGame();
    static void sizeBoard(int32_t n);
    static void dealCards();
    static void pairMatchStep(int32_t card);
    static void turnCards(int32_t a, int32_t b, bool matched);
    static void countPairAttempt(bool matched);
    static void countPairResult(bool won);
    // The selected card, face down, starts turning and takes its turn.
    static void setObjectMatched();

    // ---- minigames/slider.cpp
    static void sliderViewState(int32_t level, int32_t message);
    static void moveSlider(int32_t step);
};
