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
// The MIDlet (midlet.h), the sound server (sound_server.h), and the names every area uses (states.h,
// input.h, frame.h, events.h, hint_word.h, text_ids.h) have headers of their own.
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
    // Sends the message to the top state's handler; a state's first update activates it first, and
    // its paints before that are dropped.
    static void sendStateMessage(int32_t level, int32_t message);
    // Calls state id's handler with the message (after the state observer).
    static void dispatchState(int32_t id, int32_t level, int32_t message);
    static int32_t topStateId();
    // Parameters of the next level: the write position moves to its start, then ints follow.
    static void beginStateParams();
    static void writeStateParam(int32_t value);
    // A handler reads its parameters from the start of its own level on.
    static void beginReadingStateParams(int32_t level);
    static int32_t readStateParam();
    static void openDialogBox(int32_t text, int32_t flags, int32_t speaker, int32_t animation);
    // The GUI page screen on the page with its argument, pushed or (replace) in place of the top state.
    static void openGuiPage(int32_t page, int32_t argument, bool replace);
    // Paints the state below the level (its layer in full) with the redraw bits of mask, as an underlay.
    static void paintLevelBelow(int32_t level, int32_t mask);
    // The steps every frame shares: the shake, the jitter, the bar transitions and the wave counter.
    static void updateFrameCommon();

    // Tests watch the dispatcher through this; null in the program.
    using StateObserver = void (*)(int32_t id, int32_t level, int32_t message);
    static StateObserver stateObserver;

    // ---- events.cpp: the event queue (events.h)
    static void postEvent(int32_t code);
    // True when a code with the event's id was queued; it is removed unless it carries 0x200.
    static bool removeEvent(int32_t code);
    static int32_t findEvent(int32_t code);
    static void removeEventAt(int32_t index);

    // ---- input.cpp
    // The KEY_ bit of a device key code; 0 for a key the game does not use.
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
    // The stylus is being dragged, strictly inside the area.
    static bool isPointerDraggedInArea(int32_t x, int32_t y, int32_t w, int32_t h);
    static bool isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h, bool consume);
    static bool isAreaTapped(int32_t x, int32_t y, int32_t w, int32_t h) { return isAreaTapped(x, y, w, h, true); }
    static void resetPointer();
    // Forgets the tap in progress and the cursor's arrow pulls.
    static void clearTapState();
    static void clearPointerHistory();
    static int32_t pointerGameX();
    static int32_t pointerGameY();
    static int32_t pointerPrevGameY();
    // A press or tap of a soft key runs its entry's action and plays its click.
    static void updateSoftkeys();
    // Softkey labels by TextId (-1: none); a changed label repaints the softkey bar.
    static void setSoftkeyTexts(int32_t right, int32_t left);
    // The HUD bar's centre: the OK button, its frame and the bar text (shown or hidden).
    static void showBarLabel();
    static void hideBarLabel();
    static void showLeftBarButton();
    static void showRightBarButton();
    static void hideLeftBarButton();
    static void hideRightBarButton();
    static void setBarIcon(int32_t icon);
    static void setBar(int32_t text, int32_t icon, int32_t left, int32_t right);
    // The overlay's label (plain text) and its icon.
    static void setLayer12Pair(int32_t label, int32_t icon);
    // The bar's side buttons look pressed while the stylus is on them.
    static void updateBarButtons();
    // After a cut scene took the cursor away: the bar, the interaction mode and the view's glide back,
    // the caption bars closed.
    static void restoreBar();
    // A hint value (hint_word.h) under the kept flags; the old word comes back with restoreInteractionMode.
    static void setInteractionMode(int32_t mode);
    // The hint value set before the last setInteractionMode, once.
    static void restoreInteractionMode();
    // The room's own hint value (flags cleared), and no tool cursor size.
    static void resetInteractionMode();
    // The area round the cursor point that the hotspot pick tests (0 x 0: the point).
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
    // textPacks made as long as the entries of every data pack together.
    static void countDataEntries();
    static ObjectArray* loadTextPack(int32_t entry);
    // Loads the pack, then the text pack of entry (every entry of the pack for a negative one), and
    // drops the pack.
    static void reloadTextPacks(int32_t pack, int32_t entry);
    static ByteArray* getText(int32_t textId);
    static void unloadTextPack(int32_t entry);
    static void readShorts(ShortArray* array, int32_t start, java_io_DataInputStream* stream, int32_t count);
    // A count, then count * multiplier shorts; null when the stream is short.
    static ShortArray* readShortArray(java_io_DataInputStream* stream, int32_t multiplier);
    // A count, then that many arrays as readShortArray reads them.
    static ObjectArray* readShortArrays(java_io_DataInputStream* stream, int32_t multiplier);
    // The entry's records: each a byte that counts its words, then the words; a negative count ends.
    static int32_t countRecords(int32_t entry);
    static void loadGuiTables();
    static void loadCaseTables();
    static void loadObjectRecords();
    static void loadTopicLists();
    static void loadTipTable();
    // The entry's view records (four shorts each) and view lists.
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
    // Frees the icon sprite's image caches and empties its place.
    static void releaseIconSprite(int32_t icon);
    // The actor sprites' images, the table itself, and icon sprites 6 and 5.
    static void releaseActorSprites();

    // ---- drawing/text.cpp
    // The character spacing of the current palette, for the two game fonts.
    static void setFontSpacing(Sprite* font);
    // The text id of the dialogue page shown last; -1 before the first.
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
    // The typewriter starts again at the speed (at least 1).
    static void restartTextReveal(int32_t speed);
    static void stopTextReveal();
    static void advanceTextReveal();
    // How many of length characters the typewriter shows now; length once it has finished.
    static int32_t textRevealLimit(int32_t length);
    // The font's palette (and spacing) as the TextBoxFlags ask.
    static void setFontPalette(Sprite* font, int32_t flags);
    // The dialogue queue: a full queue refuses the text; peeking an empty one answers -1.
    static void pushDialogueText(int32_t textId);
    static int32_t peekDialogueQueue();
    static void clearDialogueQueue();
    // The queue's next text laid out in the dialog box with its soft keys and page arrows; restart
    // restarts the typewriter.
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
    // Marks the layer's first element of the type for redraw.
    static void dirtyFirstOfType(int32_t layer, int32_t type);
    // Draws the dirty elements (and those whose parent is dirty); answers clipped.
    static bool drawGuiLayer(int32_t layer, bool clipped);
    // Draws the layer at the offset as its redraw mode asks, then resets the mode.
    static bool redrawGuiLayer(int32_t layer, int32_t offsetX, int32_t offsetY);
    // The top state's GUI layer, drawn in full, with its soft keys.
    static void setStateLayer(int32_t layer);
    // The level's layer redrawn in full and, unless painted as an underlay, its soft keys set.
    static void invalidateStateLayer(int32_t level);
    // As invalidateStateLayer, with the overlay, the bar and everything else redrawn.
    static void invalidateScreen(int32_t level);
    // The soft keys' entries (-1: none), with their labels and frames.
    static void setSoftkeys(int32_t right, int32_t left);
    static void redrawSoftkeyLayer();
    static void redrawOverlayLayer();
    static void resetDrawList(int32_t list);
    // A full list (64 items) refuses the item.
    static void addListItem(int32_t textId, int32_t flags, int32_t kind, int32_t list);
    static void addListItemDefault(int32_t textId, int32_t flags, int32_t list);
    // The draw list filled from the list source's enabled items.
    static void buildDrawList(int32_t source, int32_t flags, int32_t list);
    // The source's index of the current list's selected item; -1 when it is missing or not actionable.
    static int32_t findListSourceItem(int32_t source);

    // ---- drawing/gui_elements.cpp
    static void drawGuiElement(int32_t layer, int32_t index, bool clipped);
    // Draws the element's parent first; true when the element itself is not to be drawn now.
    static bool isElementSkipped(int32_t layer, int32_t index);
    // The sprite an element of the type draws (a tip picture's by argument); null for other types.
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

    // ---- drawing/menu_list.cpp (menu_list.h)
    // The current draw list in the box, laid out and decorated as the variant says.
    static void drawMenuList(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant);
    // The current list as a row of overlapping tabs in the box.
    static void drawTabRow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t variant);
    // The decorations of item `index` in rect (frameRect: x, y, w, h), whose x and w it may move;
    // answers the text flags to draw the item's text with.
    static int32_t drawMenuItem(int32_t variant, IntArray* rect, int32_t itemFlags, int32_t index);
    // The flag marker beside an item's text; remember keeps its place in itemFlagPos.
    static void drawItemFlag(int32_t x, int32_t y, int32_t w, int32_t h, int32_t font, int32_t textId, bool remember);

    // ---- drawing/hud.cpp: the drawing helpers the elements, menus and screens share
    // A panel with arc corners and a border, and a speech tail at (tailX, tailY) unless either is -1.
    // The seventh and ninth arguments are not read.
    static void drawRoundPanel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tailX, int32_t tailY, int32_t,
                               bool tailLeft, bool, int32_t fill, int32_t border);
    static void drawFrameAligned(Sprite* sprite, int32_t frame, int32_t x, int32_t y, int32_t w, int32_t h,
                                 int32_t flags);
    // count rating pips across w, full up to the summary gauge's step.
    static void drawPips(int32_t x, int32_t y, int32_t w, int32_t h, int32_t count);
    static void drawArrowHead(javax_microedition_lcdui_Graphics* g, int32_t cx, int32_t cy, int32_t size,
                              int32_t direction, int32_t edgeColour, int32_t fillColour, bool halfClip);
    // In g's colour, one horizontal line per row.
    static void fillTriangle(javax_microedition_lcdui_Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t x3, int32_t y3);
    // Horizontal lines every step rows over the rectangle; a step below 1 draws nothing.
    static void drawStripes(int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h, int32_t step,
                            javax_microedition_lcdui_Graphics* g);
    // A hidden instance of the marker sprite's animation; -1 when the pool is full.
    static int16_t newHiddenUiInstance(int32_t animation);
    // The looping animation of each of the HUD bar's two shortcut buttons.
    static int32_t animateLeftBarButton();
    static int32_t animateRightBarButton();
    // The mini-games' timer bar; a step answers false once the time has run out.
    static void startMinigameTimer(int32_t limitMs, int32_t barWidth);
    static bool stepMinigameTimer();
    static void setTimerBarFraction(int32_t fraction);
    // The two highlight rectangles (the cut scenes' caption bars) on the back buffer.
    static void drawHighlightRects();
    // Style 1: the row brackets; style 2: the paged browser's page arrows.
    static void placeRowBrackets(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style);
    // The paged browser's picture, centred in its element of the level's layer.
    static void drawBrowserPicture(int32_t level);
    // One pip for each comparison candidate still to come.
    static void drawCandidatePips();

    // ---- drawing/sprite_instances.cpp: the 64-slot pool of animated sprites (sprite_instances.h)
    // A slot, or -1 when all 64 are in use: the sprite's animation at (x, y) in the layer, with its
    // palette and transform (flips). After the last step, endMode: END_CHAIN plays nextAnimation with
    // nextEndMode (none: the slot ends), END_LOOP starts again, END_HOLD holds; each but a chain on
    // posts endEvent. unread1 and unread2 are stored in the slot's flags and read by nothing.
    static int32_t newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                     int32_t layer, int32_t endMode, bool unread1, bool unread2, int32_t nextAnimation,
                                     int32_t nextEndMode, int32_t endEvent, int32_t transform);
    static int32_t newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                     int32_t layer, int32_t endMode, bool unread1);
    // A slot made anew in place, as newSpriteInstance makes one.
    static void initSpriteInstance(int32_t slot, Sprite* sprite, int32_t palette, int32_t x, int32_t y,
                                   int32_t animation, int32_t layer, int32_t endMode, bool unread1, bool unread2,
                                   int32_t nextAnimation, int32_t nextEndMode, int32_t endEvent, int32_t transform);
    static void setSpriteInstanceVisible(int32_t slot, bool visible);
    static void setSpriteInstanceAnim(int32_t slot, int32_t animation, int32_t step);
    static void setSpriteInstancePosition(int32_t slot, int32_t x, int32_t y);
    static void setSpriteInstanceClip(int32_t slot, int32_t area);
    static void endSpriteInstance(int32_t slot);
    // A held animation (INSTANCE_HELD) runs on.
    static void releaseHeldSpriteInstance(int32_t slot);
    // Every live slot of the sprite with the animation (-1: any animation).
    static void endSpriteInstances(Sprite* sprite, int32_t animation);
    static int32_t findSpriteInstance(Sprite* sprite, int32_t animation);
    // -1, null and false for a slot that is not one.
    static int32_t getSpriteInstanceAnim(int32_t slot);
    static Sprite* getSpriteInstanceSprite(int32_t slot);
    static bool isSpriteInstanceVisible(int32_t slot);
    // Frees the slot at that position of the live order (it moves behind the live ones).
    static void releaseSpriteInstance(int32_t orderPosition);
    // Frees the removed slots, then steps the animations of the layer's slots (-1: every layer).
    static void updateSpriteInstances(int32_t layer);
    // One tick of the slot: the next step when its time is up, after the last what its end mode says.
    static void animateSpriteInstance(int32_t slot);
    static void drawSpriteInstances(int32_t layer, bool useClip);
    static void setClipArea(javax_microedition_lcdui_Graphics* g, int32_t area);

    // ---- world/camera.cpp (camera.h)
    static void setViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static void setViewCentre(int32_t x, int32_t y);
    // The camera target, kept inside the scroll range and the view's height.
    static void clampCameraTarget(int32_t x, int32_t y);
    // The camera point jumps to the clamped target; the view follows as the hint word says.
    static void setCamera(int32_t x, int32_t y);
    // As setCamera, with the view centred on it at once and the cursor's speed and size reset.
    static void setCameraNow(int32_t x, int32_t y);
    static bool isCameraAtRest();
    // The camera, scroll range, target, hint word and view centre into a snapshot (camera.h), and back.
    static void saveViewSnapshot(int32_t snapshot);
    static void restoreView(int32_t snapshot);
    // The camera target on the hotspot's centre, its name in the HUD label (typed out on the map).
    static void focusHotspot(int32_t hotspotIndex);
    // The cursor's way onto and off the HUD bar: the bar's hint value while the cursor is on it.
    static void updateCameraBar();
    static void showCursorInstance(Sprite* sprite, int32_t cursorIndex, int32_t animation, int32_t endMode,
                                   int32_t endEvent);
    static void resetCursor();
    // Makes the cursor's four indicator slots, hidden.
    static void showCursorIndicators();
    static void setCursorAnim(int32_t cursorIndex, Sprite* sprite, int32_t animation);
    static void hideCursor();
    static void showCursor();
    static void updateShake();
    static void updateFlash();
    // One tick of the highlight bars' size changes (setBarMotion).
    static void updateTransitions();

    // ---- world/location.cpp (location.h)
    // kind -1: back to the previous location; 0: push state arg; 1: location arg in place of the view;
    // 2: the mini-game of location arg; 3: the map; 4: post the result event.
    static void goToLocation(int32_t kind, int32_t arg);
    // A step beyond the program's 60 is refused with a message.
    static void addLoadingStep(int32_t op, int32_t arg);
    // The first step with the opcode goes (the argument is not read).
    static void removeLoadingStep(int32_t op, int32_t arg);
    // Loading steps of the game's tables: locations, GUI, case, object records, topics, tips.
    static void addTableSteps();
    static void setTileSlot(int32_t slot, int32_t tileset, int32_t map);
    static void setTileSlotRange(int32_t slot, int32_t tileset, int32_t firstMap, int32_t n);
    static int32_t findTileSlot(int32_t mapId);
    static int32_t tileSlotMapCount(int32_t slot);
    // Location 5's loading steps: two icon sprites, its tile slots, the pair game's and comparison's scenes.
    static void addLocation5Steps();
    // Location 6's loading steps: two tile slots and the interrogation rooms' scenes.
    static void addLocation6Steps();
    static void buildLocationProgram(int32_t location, bool save);
    // The loading program of a view entered from another (a room, a mini-game): one scene slot, its
    // scripts and background.
    static void buildSubLocationProgram(int32_t location, bool save);
    // The loading program of a return to a loaded location: scene slot 0's scripts again.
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
    // The slot's object sprites renumbered 0.. by first use; their data ids kept in levelSpriteIds.
    static void compactObjectSprites();
    // Each actor of the slot not yet set up: its index, an object's sprite, a hotspot's rectangle
    // provider, and a linked hotspot's geometry from the object it follows.
    static void setupSceneActors();
    static void setObjectAnimMode(int32_t index, int32_t mode);
    // The slot's actors on the layer (and in the mask, -1 for all) into drawGraphics.
    static void paintActors(int32_t layerMask, int32_t layer, bool withBackground, int32_t yOffset);
    // While a focus view is open, the actors of the layer painted before it.
    static void paintFocusedActors();
    // The scene's actors in the view, then the location's figures.
    static void paintScene();
    // Leaves drawGraphics on the tile cache.
    static void paintActorsToTileCache(int32_t mask);
    // The white outline of the kind-6 actor keyed so, into the tile cache.
    static void drawActorFrame(int32_t key);
    // Forgets every scene slot's actor tables (the room actors stay).
    static void clearSceneSlots();
    // The next (previous) selectable hotspot after (before) from, wrapping round; -1 when none.
    static int32_t nextSelectableHotspot(int32_t from);
    static int32_t previousSelectableHotspot(int32_t from);

    // ---- world/tile_map.cpp (tile_map.h)
    // The scene slot's tile size, tileset and map (through a tile slot that holds the tileset); none for -1.
    static void setupBackground(int32_t tilesetId, int32_t mapId, int32_t tileWidth, int32_t tileHeight,
                                int32_t palette);
    // True when a tile slot holds the tileset (it becomes current); else the scene's own, loaded if missing.
    static bool selectTileset(int32_t tilesetId, int32_t palette);
    // The pieces named from first on (up to the first -1) joined left to right. A piece that is
    // missing, unreadable, empty or of another size than the first readable one is all empty tiles.
    static void loadMap(IntArray* mapIds, int32_t first, int32_t palette, bool create);
    // The same from the current tile slot's pieces; each id found becomes its piece index in mapIds.
    static void buildMapFromTileSlot(IntArray* mapIds, int32_t first, int32_t palette, bool create);
    // The current tile slot's pieces, each a map of its own.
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
    // The mini-game timer back to 0, its bar redrawn.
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
    // The cursor and its companion at the camera point on the screen.
    static void placeCursorSlots();
    // Every hotspot of the location revealed (state 6), with the triggers checked.
    static void revealLocationHotspots();
    static void stopLeftButtonAnim();
    static void stopRightButtonAnim();

    // ---- script/script_engine.cpp: loading and running the event scripts
    // A null entry leaves no scripts; an empty one changes nothing.
    static void loadScripts(ByteArray* entry);
    static void resetScripts();
    // The opcode's operand bytes; 0 for an unknown opcode.
    static int32_t scriptOperandSize(int32_t opcode);
    static void startScript(int32_t index);
    // Starts the script, or queues it (one place) while another runs.
    static void runScript(int32_t id);
    static bool isAnyScriptRunning();
    static bool isScriptRunning(int32_t index);
    // A script runs and does not wait.
    static bool isScriptAdvancing();
    // The running script waits for the kind (script.h's WAIT_; arg: the timer's milliseconds).
    static void setScriptWait(int32_t kind, int32_t arg);
    static void clearScriptWait();
    // Ends the wait once what it waits for has come, or at once while the scripts fast-forward.
    static void checkScriptWait(int32_t kind, int32_t arg);
    static void scriptTick();
    // The script's tracks back at their start.
    static void rewindScript(int32_t index);
    static void endScript(int32_t index);
    static void endAllScripts();
    // True when the queued script was started.
    static bool onScriptEnded();
    // Runs the running scripts to their end at once.
    static void runPendingScripts();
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
    // Highlight bar 0 or 1: colour and place now, its width and height changing over the ticks.
    static void setBarMotion(int32_t bar, int32_t widthTicks, int32_t heightTicks, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t colour, int32_t mode);
    static void showCaptionBars(int32_t duration, int32_t height, int32_t mode);
    // The caption bars slide away over the duration (1: at once).
    static void closeCinemaBars(int32_t duration);

    // ---- script/case_objects.cpp: case objects, flags, trigger codes and rules (script.h)
    // A trigger code: the type in the top four bits, then index (12 bits) and value (16 bits).
    static int32_t packTriggerCode(int32_t type, int32_t index, int32_t value);
    // A state of 8 and up reads 8 where 8 is expected, one of 4 and up 4 where 4 is.
    static int32_t clampState(int32_t state, int32_t expected);
    // The condition the trigger code names holds now.
    static bool evalTriggerCode(int32_t code);
    // Over every rule (or rule only): once a condition has named the change (-1 names any), a rule
    // whose conditions all hold runs its script, unless a script runs.
    static void checkTriggers(ObjectArray* rules, int32_t code, int32_t only);
    static int32_t getObjectState(int32_t object);
    // The flag's level; -1 for a flag no table holds.
    static int32_t getFlagLevel(int32_t id);
    static int32_t getObjectNameText(int32_t object);
    static bool isFlagSet(int32_t table, int32_t entry);
    // The objects first..end-1 holding every bit of mask, numbered value (-1: any); mask 0: the found ones.
    static int32_t countObjects(int32_t mask, int32_t value, int32_t first, int32_t end);
    static int32_t countObjectsOfKind(int32_t kind, int32_t mask, int32_t value);
    // The same objects into collectedObjects (collectedObjectCount of them).
    static void collectObjects(int32_t mask, int32_t value, int32_t first, int32_t end);
    static void collectObjectsOfKind(int32_t kind, int32_t mask, int32_t value);
    static int32_t countFlagsSet(int32_t table);
    // The category's case objects that the paged browser's current view counts.
    static int32_t countCategoryObjects(int32_t category);
    // The first object list holding the object; -1 when none does.
    static int32_t findObjectList(int32_t object);
    static bool isInObjectList(int32_t object, int32_t list);
    // Answers the old state.
    static int32_t setObjectState(int32_t object, int32_t state);
    // The low byte of an object record word; true when the old word differs from the value.
    static bool setObjectStateByte(int32_t wordIndex, int32_t value);
    // Only ever upward.
    static void raiseCaseFlag(int32_t id, int32_t level);
    // A level actor's state word; a change checks the actors' triggers with its code.
    static void setActorState(int32_t index, int32_t state, int32_t id);
    // The same as setActorState: the game's second entry point, which the scripts and the pair game call.
    static void setActorState2(int32_t index, int32_t state, int32_t id);
    // Bit of the object's bit field A (B below); the actors' triggers are checked.
    static void setObjectBitA(int32_t object, int32_t bit, int32_t value);
    static void setObjectBitB(int32_t object, int32_t bit, int32_t value);
    // The offsets of the object records the player holds (bit 1 of word 0), at most 13.
    static void rebuildHeldItems();
    // The mini-game's case object takes the state (unless -1); report posts the result event.
    static void setMinigameObjectState(bool report, int32_t state);
    // True when it started an object's script.
    static bool advanceObjectStates(bool apply, bool runScripts);
    // The popup of a case object's state change; true when a popup was opened.
    static bool notifyObjectChange(int32_t object, int32_t oldState, int32_t newState);

    // ---- script/actions.cpp
    // Runs the action (script/actions.h; with ACTION_FLAG_RUNS_SCRIPT, the event script of that
    // number); 1 when the top state was popped (ACTION_FLAG_CLOSES_STATE, or an action that closes
    // its screen itself), else 0.
    static int32_t doAction(int32_t action, int32_t flags);
    // From the highest case flag 11..6 of flag table 0 that is set: that flag - 7; 0 when none is.
    static int32_t caseProgress();
    // The overlay's clue counter, hidden in the sub host and the interrogation.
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
    // The GUI page screen's selection change or tap; 1 for the mode page, else 0. What item and row
    // mean on each page is named in script/actions.h.
    static int32_t selectPageItem(int32_t page, int32_t item, int32_t row);
    // The topics page's elements from the current topic (pageItem of topicList).
    static void fillTopicPage();
    static void fillOptionsPage();

    // ---- script/case_score.cpp
    // The case summary of the end of a case: the progress digit in the title text, then the ratings,
    // the score and its band, the verdict and stars of the summary page, and the page opened.
    static void setProgressDigit();
    static void computeCaseScore();
    // The city map's counters for the location whose map sign the camera rests on.
    static void updateMapProgress();
    // The overlay's clue and flag counters.
    static void updateCaseCounter(int32_t location);
    static void updateFlagCounter();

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
    // A loading tip by the game tick: its list's title and subtitle, one of its texts and its picture.
    static void pickLoadingTip();
    // The sprites of every scene slot's ids into levelSprites.
    static void loadSlotSprites();

    // ---- screens/location_view.cpp
    static void locationViewState(int32_t level, int32_t message);
    // The camera on the map sign of the location the player came from, else the first selectable one.
    static void focusMapMarker();
    // The HUD bar's two shortcut buttons' input, on every screen that shows the bar.
    static void updateHudButtons();

    // ---- screens/interrogation_view.cpp
    static void interrogationViewState(int32_t level, int32_t message);
    // The interrogation's list: the chosen topic's approaches, or the topics offered.
    static void buildInterrogationList();
    // True when the topic's evidence chain holds the case object, or asks for none.
    static bool chainHasValue(int32_t value, int32_t topic);
    // Count in the statistics an evidence shown or an approach chosen, and the right ones.
    static void countEvidenceCheck(bool right);
    static void countApproach(bool right);

    // ---- screens/dialog_box.cpp
    static void dialogBoxState(int32_t level, int32_t message);

    // ---- screens/focus_view.cpp
    // Freezes and dims the scene in the tile cache (unless a focus view is open) and pushes the view.
    static void openFocusView(int32_t layer, int32_t shadeColour);
    // A new image of the source's region; null for no source or an empty region.
    static javax_microedition_lcdui_Image* snapshotRegion(int32_t x, int32_t y, int32_t width, int32_t height,
                                                          javax_microedition_lcdui_Image* source);
    // The source itself when the sizes agree; else a new image of the nearest source pixels.
    static javax_microedition_lcdui_Image* scaleImage(javax_microedition_lcdui_Image* source, int32_t sourceWidth,
                                                      int32_t sourceHeight, int32_t width, int32_t height);
    static void focusViewState(int32_t level, int32_t message);
    // OK on the scene: the selected hotspot's use, else the bar button's action, else the cursor's refusal.
    static void contextAction();

    // ---- screens/examine_panel.cpp
    static void examinePanelState(int32_t level, int32_t message);
    // The reel's item: selected and target both, the turn stopped.
    static void selectExamineItem(int32_t index);
    // Counts a choice of the examine panel in the statistics: every one, and the right ones.
    static void countItemChoice(bool right);
    // The item frame the selected hotspot expects; -1 without a hotspot, its script or its record.
    static int32_t getSelectedHotspotItem();
    static void shadeRect(int32_t colour, int32_t x, int32_t y, int32_t width, int32_t height, int32_t step);
    // The examine panel's frame over the selected row, a new sprite instance.
    static void placeExamineFrame();
    // The examine panel's selection n rows on: the frame moves inside the panel, else the reel turns.
    static void stepExamineReel(int32_t n);

    // ---- screens/gui_page.cpp
    static void guiPageState(int32_t level, int32_t message);
    // Closing the page: the page that follows it (tip picture, summary) or the state below.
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
    // Moves the current list's selection (over items of kind 2); true when it changed.
    static bool setListSelection(int32_t index, bool wrap);

    // ---- screens/paged_browser.cpp
    static void browserState(int32_t level, int32_t message);
    // The paged browser's page (wrapped round): its picture, name and list.
    static void showBrowserPage(int32_t page, int32_t level);
    // The browser's elements laid out for portraits or for evidence.
    static void setBrowserLayout(int32_t mode, int32_t level);
    // The raised case flags of the table (entry 7 up), last first, into draw list 0.
    static void buildFlagList(ShortArray* table, int32_t level);

    // ---- screens/tool_view.cpp
    static void toolViewState(int32_t level, int32_t message);
    // The part of the scene band that actors outside the view rectangle are clipped to.
    static void setSceneViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // A cursor slot of the tool cursor sprite, clipped to the view.
    static void showCursorSlotClipped(int32_t slot, int32_t animation, int32_t endMode, int32_t endEvent);

    // ---- screens/debug_overlay.cpp
    // The debug overlay's key sequences, then the debug flags'.
    static void initKeySequences();
    static void initDebugSequences();
    // One key of each sequence per frame; a completed sequence toggles its slot's flag.
    static void detectKeySequences();
    // Carries out the debug flags that are switched on.
    static void applyCheatFlags();
    static void updateDebugOverlay();
    static void drawDebugLines();
    // The current graphics' clip and colour into savedClip.
    static void saveClip();

    // ---- minigames/picture_comparison.cpp
    static void comparisonViewState(int32_t level, int32_t message);
    static void startComparison(int32_t level);
    static void showComparisonPair(int32_t level);
    static void buildCandidates();
    // The map is among the first count comparison pictures.
    static bool isMapUsed(int32_t map, int32_t count);
    // The object made the first comparison candidate (swapped with it).
    static void moveToFront(int32_t object);
    static void shuffleCandidates();
    // One cell of the picture comparison; after the last, the verdict.
    static void sequenceGameStep();
    // The comparison's blink started (true) or stopped.
    static void startBlink(bool on);
    static void updateBlink();
    static void drawStartSignal();

    // ---- minigames/pair_game.cpp
    static void pairGameViewState(int32_t level, int32_t message);
    static void startPairGame();
    // The board's size for the game mode and n on the board flag's scale.
    static void sizeBoard(int32_t n);
    static void dealCards();
    // A card chosen: the first is kept, the second matched against it.
    static void pairMatchStep(int32_t card);
    // The two cards turn to matched, or back face down.
    static void turnCards(int32_t a, int32_t b, bool matched);
    static void countPairAttempt(bool matched);
    static void countPairResult(bool won);
    // The selected card, face down, starts turning and takes its turn.
    static void setObjectMatched();

    // ---- minigames/slider.cpp
    static void sliderViewState(int32_t level, int32_t message);
    // The slider and its companions moved by step (halved above 1) inside their range.
    static void moveSlider(int32_t step);
};
