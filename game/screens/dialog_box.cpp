// The dialog box: one line of dialogue in a speech panel over the scene, revealed by the typewriter
// in pages of up to three lines, with the speaker's portrait beside it. In interrogation mode it also
// offers the witness's question list (GUI layer 4) once the last page has been read.
//
// The text, its pages and the page arrows belong to the dialogue text (drawing/text_box.cpp); this
// state owns the panel, the portrait and its one-entry cache, the keys and the question list.
// Arrays are read through their statics on every access: loading a portrait allocates.
#include <algorithm>
#include <iterator>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/screens.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "runtime/java_lang.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Layout of the low flag bits: bits 4 to 7 choose the side and bit 8 the interrogation, so 0x110
// is an interrogation with the speaker on the right. Any side other than 0x00 and 0x10 is treated
// as the centre.
constexpr int32_t SIDE_MASK = 0xF0;
constexpr int32_t SIDE_LEFT = 0x00;
constexpr int32_t SIDE_RIGHT = 0x10;
constexpr int32_t INTERROGATION_MODE = 0x100;

constexpr int32_t kQuestionSource = 15;
constexpr int32_t kQuestionListFlags = 0xA08;
constexpr int32_t kQuestionListElement = 0;
constexpr int32_t kQuestionFrameElement = 1;
constexpr int32_t kQuestionsTitleIcon = 5;
// softkeyPairs[4]: the question layer's pair; its left entry is the choose key once the list is up.
constexpr int32_t kLeftPairEntry = 1;
constexpr int32_t kChooseSoftkey = 5;
constexpr int64_t kQuestionListDelay = 500;
constexpr int32_t kQuestionRowPitch = 57;
constexpr int32_t kQuestionRowSpacing = 38;
constexpr int32_t kQuestionRowHeight = 45;
constexpr int32_t kMaximumQuestionRows = 3;
// pageArrowInstances[4..7]: the question list's up button (released, pressed), then its down button.
constexpr int32_t kUpReleased = 4;
constexpr int32_t kUpPressed = 5;
constexpr int32_t kDownReleased = 6;
constexpr int32_t kDownPressed = 7;
constexpr int32_t kListButtonX = 158;
constexpr int32_t kListButtonWidth = 93;
constexpr int32_t kListButtonHeight = 60;
constexpr int32_t kUpButtonY = 112;
constexpr int32_t kDownButtonBaseY = 172;
// The interrogation's list layout: y of the first row, x, width.
constexpr int32_t kListLayoutY = 0;
constexpr int32_t kListLayoutX = 1;
constexpr int32_t kListLayoutWidth = 2;

// The witnesses are case objects from 52 on; a topic's solved bit is in their bit field B.
constexpr int32_t kFirstWitnessObject = 52;

constexpr int32_t kPortraitSpriteWord = 2;
// Cannot match a request, because loadPortrait only looks up sprite ids from 0 up.
constexpr int32_t kPortraitCacheEmpty = -235;
constexpr int32_t kStationSpeakerShift = 60;
constexpr int32_t kFirstStationSpeaker = 4;
// Per speaker 0..6: the portrait's x offset from its side and its base height above the view's foot.
constexpr int32_t kPortraitOffsets[] = {169, 143, 213, 192, 146, 181, 167};
constexpr int32_t kPortraitHeights[] = {189, 201, 190, 189, 185, 195, 187};
constexpr int32_t kPointerBaseHeight = 189;
constexpr int32_t kPointerFocusY = 199;
constexpr int32_t kPointerRaise = 24;
constexpr int32_t kFocusViewFoot = 388;
constexpr int32_t kPointerLeftX = 80;
constexpr int32_t kPointerRightX = 720;
constexpr int32_t kPointerCentreX = 400;
constexpr int32_t kArrowInset = 16;
constexpr int32_t kSignSprite = 2;
constexpr int32_t kSignAnimation = 12;
constexpr int32_t kSignInsetX = 61;
constexpr int32_t kSignInsetY = 35;
constexpr int32_t kQuestionListShift = -394;

// Page keys and their zones.
constexpr int32_t kBackZone[] = {0, 90, 133, 105};
constexpr int32_t kForwardZone[] = {666, 90, 133, 105};
constexpr int32_t kLeftArrowHover[] = {0, 120, 133, 105};
constexpr int32_t kRightArrowHover[] = {600, 100, 133, 105};

// Softkey entries of the dialogue's right key.
constexpr int32_t kMapSoftkey = 9;

// The paged browser on the evidence list, for presenting evidence.

bool inInterrogation() { return statics.dialogInterrogation != 0; }

// dialogTopicOpen is settled when the box is entered, while dialogQuestionsReady is worked out
// anew in every interrogation update.
bool questionListShown() { return statics.dialogTopicOpen != 0 && statics.dialogQuestionsReady != 0; }

// Gives -1 when the index lies outside the topic table, which topicSolved then reports as not
// solved.
int32_t currentTopic() {
    return has(references.topicIds, statics.topicIndex) ? (*references.topicIds)[statics.topicIndex] : -1;
}

// The current topic's solved bit for the witness being questioned; false when either is missing.
bool topicSolved() {
    const int32_t topic = currentTopic();
    const int32_t object = kFirstWitnessObject + statics.currentWitness;
    // Sixteen topics fit in each word: topic 19 is bit 3 of the second word of bit field B.
    const int32_t word = (object * kCaseObjectWords) + kBitFieldB + topic / 16;
    // The topic / 16 test keeps the lookup inside this witness's own words; without it a large
    // topic number would read the next object's data.
    if (statics.currentWitness < 0 || topic < 0 || topic / 16 >= kCaseObjectWords - kBitFieldB ||
        !has(references.caseObjects, word)) {
        return false;
    }
    // The word is a signed short, so the shift copies the sign bit downwards; masking with 1 still
    // yields just the wanted bit, even for bit 15.
    return (((*references.caseObjects)[word] >> (topic & 15)) & 1) != 0;
}

int32_t topStateLayer() {
    IntArray* layers = references.stateLayer;
    return has(layers, statics.stateLevel) ? (*layers)[statics.stateLevel] : -1;
}

// The softkeys of the top state's layer's pair (right, then left).
void installLayerSoftkeys() {
    ObjectArray* pairs = references.softkeyPairs;
    const int32_t layer = topStateLayer();
    auto* pair = has(pairs, layer) ? static_cast<ShortArray*>((*pairs)[layer]) : nullptr;
    // A side with no entry in the pair, or with no pair at all, is passed as -1.
    Game::setSoftkeys(screens::shortAt(pair, 0, -1), screens::shortAt(pair, 1, -1));
}

// A pair that is returned is long enough to have a left entry, so callers need only test for null
// before indexing it.
ShortArray* questionSoftkeyPair() {
    ObjectArray* pairs = references.softkeyPairs;
    auto* pair = has(pairs, GUI_LAYER_QUESTION) ? static_cast<ShortArray*>((*pairs)[GUI_LAYER_QUESTION]) : nullptr;
    return has(pair, kLeftPairEntry) ? pair : nullptr;
}

// Changes the stored pair only. The softkey on screen follows once installLayerSoftkeys has been
// called, as onUpdate does.
void setQuestionLeftSoftkey(int32_t entry) {
    if (ShortArray* pair = questionSoftkeyPair(); pair != nullptr) {
        (*pair)[kLeftPairEntry] = static_cast<int16_t>(entry);
    }
}

void hideQuestionButtons() { screens::hideInstances(references.pageArrowInstances, kUpReleased, kDownPressed); }

// The question layer becomes the state's layer with its frame shown and no list yet.
void prepareQuestionLayer() {
    statics.currentDrawList = 0;
    Game::setStateLayer(GUI_LAYER_QUESTION);
    hideQuestionButtons();
    // There is no choose key yet; onUpdate puts it in when the list is ready to be used.
    setQuestionLeftSoftkey(0);
    Game::showElement(GUI_LAYER_QUESTION, kQuestionFrameElement);
}

// A speaker outside 0..6, including -1 for nobody, borrows the measures of speaker 0, so the
// offset tables are always indexed in range.
int32_t speakerIndex(int32_t speaker) {
    return speaker >= 0 && speaker < static_cast<int32_t>(std::size(kPortraitOffsets)) ? speaker : 0;
}

// The speaker's portrait sprite id: word 2 of the speaker's array of the tip table; -1 when the table
// has no such array or the array is too short.
int32_t portraitSpriteId(int32_t speaker) {
    ObjectArray* tips = references.loadingTips;
    auto* words = has(tips, speaker) ? static_cast<ShortArray*>((*tips)[speaker]) : nullptr;
    return has(words, kPortraitSpriteWord) ? (*words)[kPortraitSpriteWord] : -1;
}

// The portrait from the cache, or loaded into the cache's slot in place of what it held.
Sprite* cachedPortrait(int32_t spriteId) {
    if (references.portraitCacheIds == nullptr || references.portraitCacheSprites == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < references.portraitCacheIds->length && i < references.portraitCacheSprites->length; ++i) {
        auto* sprite = static_cast<Sprite*>((*references.portraitCacheSprites)[i]);
        // An id whose sprite is null does not count as a hit, so a portrait that failed to load is
        // tried again on the next request.
        if ((*references.portraitCacheIds)[i] == spriteId && sprite != nullptr) {
            return sprite;
        }
    }
    // A remembered slot that does not fit both arrays falls back to 0.
    int32_t slot = statics.portraitCacheSlot;
    if (!has(references.portraitCacheIds, slot) || !has(references.portraitCacheSprites, slot)) {
        slot = 0;
    }
    // The old portrait goes before the new one is read, so that both are never held at once.
    (*references.portraitCacheIds)[slot] = kPortraitCacheEmpty;
    if (auto* old = static_cast<Sprite*>((*references.portraitCacheSprites)[slot]); old != nullptr) {
        Sprite::freeImageCaches(old);
    }
    (*references.portraitCacheSprites)[slot] = nullptr;
    // Requested between dropping the old portrait and loading the new one, so that the old one's
    // memory can be reclaimed first.
    java_lang_System::gc();
    (*references.portraitCacheIds)[slot] = spriteId;
    // The slot's id is already set at this point. Should the load return null, the lookup above
    // ignores the entry and a later request loads it again.
    Sprite* sprite = Game::loadSprite(spriteId, 0, true, false);
    (*references.portraitCacheSprites)[slot] = sprite;
    statics.portraitCacheSlot = 0;
    return sprite;
}

void loadPortrait(int32_t speaker) {
    // Cleared first, because the cache may free the very sprite this refers to, and because no
    // portrait must remain when the speaker is -1 or has no sprite.
    references.dialogPortrait = nullptr;
    if (speaker == -1) {
        return;
    }
    const int32_t spriteId = portraitSpriteId(speaker);
    if (spriteId >= 0) {
        references.dialogPortrait = cachedPortrait(spriteId);
    }
    // Independent of whether a portrait was found: in the station, speakers from 4 on move the
    // view centre 60 pixels to the right, and speakers 0 to 3 use the middle.
    if (statics.stationOpen != 0) {
        Game::setViewCentre(statics.viewWidth / 2 + (speaker < kFirstStationSpeaker ? 0 : kStationSpeakerShift),
                            statics.viewHeight / 2);
    }
}

bool focusViewOpen() { return statics.focusLayer != -1; }

// Despite the names of the fields, this sets the point that onPaint hands to the panel for its
// pointer; the portrait itself is placed by portraitX and portraitY. The side and the speaker must
// be set before the call.
void placePointer() {
    switch (statics.dialogSide) {
        case SIDE_LEFT: statics.dialogPortraitX = kPointerLeftX; break;
        case SIDE_RIGHT: statics.dialogPortraitX = kPointerRightX; break;
        default: statics.dialogPortraitX = kPointerCentreX; break;
    }
    if (statics.dialogSpeaker == -1) {
        statics.dialogPortraitX = -1;
    }
    // In the focus view this is always 199 - 24 = 175. Otherwise it follows the foot of the view:
    // with the foot at 440 it is 440 - 189 - 24 = 227.
    statics.dialogPortraitY =
        (focusViewOpen() ? kPointerFocusY : statics.viewHeight + statics.viewY - kPointerBaseHeight) - kPointerRaise;
}

// Speaker 1, with offset 143, stands at 143 on the left and at kGameWidth - 143 on the right.
int32_t portraitX() {
    const int32_t offset = kPortraitOffsets[speakerIndex(statics.dialogSpeaker)];
    switch (statics.dialogSide) {
        case SIDE_LEFT: return offset;
        case SIDE_RIGHT: return kGameWidth - offset;
        default: return (kGameWidth - offset) / 2;
    }
}

int32_t portraitY() {
    const int32_t height = kPortraitHeights[speakerIndex(statics.dialogSpeaker)];
    // Speaker 1 has height 201, so in the focus view its y is 388 - 201 = 187.
    return focusViewOpen() ? kFocusViewFoot - height : statics.viewHeight + statics.viewY - height;
}

// A page without an entry counts as having no lines, which also covers page -1 when Back is
// handled on page 0.
int32_t pageLines(int32_t page) {
    return has(references.dialoguePageLines, page) ? (*references.dialoguePageLines)[page] : 0;
}

// The page is set up only if the text really moved on, so calling this at the end changes nothing
// here.
void nextPage() {
    if (Game::nextDialoguePage()) {
        Game::setupDialoguePage(true);
    }
}

void openEvidenceBrowser() {
    // Written before the push, so that the parameters are in place when the browser is entered.
    states::writePagedBrowserParams({.mode = BROWSER_EVIDENCE, .keepSoftkey = true});
    Game::pushState(STATE_PAGED_BROWSER);
    statics.interrogationPhase = 3;
}

// The scripts are told while the box is still on the stack. Afterwards another state is on top, so
// callers must stop treating the box as open; onUpdate notices this by the changed state level.
void closeBox() {
    screens::notifyScriptsOfClose();
    Game::popState();
}

void runTopicScript() {
    // A negative script number means that the topic has nothing to run.
    const int32_t script =
        world::word(world::slotActor(references.kind7Actors, currentTopic()), world::TopicWord::solvedScript);
    if (script >= 0) {
        Game::runScript(script);
    }
}

int32_t listSelection() {
    const int32_t list = statics.currentDrawList;
    return has(references.drawListSelection, list) ? (*references.drawListSelection)[list] : 0;
}

int32_t listCount() {
    const int32_t list = statics.currentDrawList;
    return has(references.drawListCount, list) ? (*references.drawListCount)[list] : 0;
}

// Taps trigger actions, while touched only drives the pressed look. Taking the zone as a reference
// to an array of four makes the compiler reject one of any other size.
bool tapped(const int32_t (&zone)[4]) { return Game::isAreaTapped(zone[0], zone[1], zone[2], zone[3]); }
bool touched(const int32_t (&zone)[4]) { return Game::isPointerInArea(zone[0], zone[1], zone[2], zone[3]); }

// The question list's input once it has been up for half a second.
void updateQuestionList() {
    const int32_t rows = std::min(listCount(), kMaximumQuestionRows);
    // The down button sits below the last visible row: y 229 with one row, 343 with three or more.
    const int32_t downY = kDownButtonBaseY + kQuestionRowPitch * rows;
    ShortArray* buttons = references.pageArrowInstances;
    const bool onDown = Game::isPointerInArea(kListButtonX, downY, kListButtonWidth, kListButtonHeight);
    const bool onUp = Game::isPointerInArea(kListButtonX, kUpButtonY, kListButtonWidth, kListButtonHeight);
    // Each button is two instances at one place, and exactly one of the two is shown, depending on
    // the pointer.
    screens::showInstanceAt(buttons, kDownPressed, onDown);
    screens::showInstanceAt(buttons, kDownReleased, !onDown);
    screens::showInstanceAt(buttons, kUpPressed, onUp);
    screens::showInstanceAt(buttons, kUpReleased, !onUp);

    const int32_t before = listSelection();
    bool stepped = false;
    if (Game::isKeyPressed(KEYS_DOWN) ||
        Game::isAreaTapped(kListButtonX, downY, kListButtonWidth, kListButtonHeight)) {
        Game::trace(62);
        Game::setListSelection(before + 1, true);
        stepped = true;
    } else if (Game::isKeyPressed(KEYS_UP) ||
               Game::isAreaTapped(kListButtonX, kUpButtonY, kListButtonWidth, kListButtonHeight)) {
        Game::trace(63);
        Game::setListSelection(before - 1, true);
        stepped = true;
    }
    if (stepped) {
        // setListSelection may leave the selection where it was, for instance at an end of the
        // list; then nothing needs redrawing.
        if (listSelection() != before) {
            drawing::setDirty(GUI_LAYER_QUESTION, kQuestionListElement);
            (*references.guiRedrawMode)[GUI_LAYER_QUESTION] |= GUI_REDRAW_FULL;
        }
        // A step ends the input for this frame even if the selection did not move, so the same
        // press cannot also choose a question.
        return;
    }

    IntArray* layout = references.interrogationLayout;
    const int32_t listX = has(layout, kListLayoutX) ? (*layout)[kListLayoutX] : 0;
    const int32_t listY = has(layout, kListLayoutY) ? (*layout)[kListLayoutY] : 0;
    const int32_t listWidth = has(layout, kListLayoutWidth) ? (*layout)[kListLayoutWidth] : 0;
    // With three rows the area is 57 * 3 - 15 = 156 high. While the pointer is in it, it only
    // moves the selection and the function returns; a choice has to wait for a frame in which it
    // is not.
    if (Game::isPointerInArea(listX, listY, listWidth, kQuestionRowPitch * rows - 15)) {
        for (int32_t row = 0; row < rows; ++row) {
            // Rows start 38 apart but are 45 high, so neighbours overlap by 7 pixels. The loop
            // stops at the first hit, which gives the overlap to the upper row.
            if (Game::isPointerInArea(listX, listY + kQuestionRowSpacing * row, listWidth, kQuestionRowHeight)) {
                if (row != listSelection()) {
                    Game::setListSelection(row, false);
                }
                break;
            }
        }
        return;
    }
    // Three ways to choose: the confirm key, the left softkey's zone if a softkey is installed
    // there, or a tap on the list itself.
    const bool chosen = Game::isKeyPressed(KEYS_CONFIRM) ||
                        (statics.leftSoftkey != 0 && Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY,
                                                                        kSoftkeyZoneWidth, kSoftkeyBarHeight)) ||
                        Game::isAreaTapped(listX, listY, listWidth, kQuestionRowPitch * rows - 15);
    if (!chosen) {
        return;
    }
    Game::trace(64);
    const int32_t item = Game::findListSourceItem(kQuestionSource);
    ObjectArray* sources = references.listSources;
    auto* items = has(sources, kQuestionSource) ? static_cast<ShortArray*>((*sources)[kQuestionSource]) : nullptr;
    // Each item takes four words, the last two being the action and its argument. Item 2 uses
    // words 10 and 11, so word 11 has to exist.
    if (item < 0 || !has(items, item * 4 + 3)) {
        return;
    }
    // The buttons and the frame go before the action runs, while topStateLayer still refers to
    // this box whatever the action does to the state stack.
    hideQuestionButtons();
    Game::hideElement(topStateLayer(), kQuestionFrameElement);
    Game::doAction((*items)[item * 4 + 2], (*items)[item * 4 + 3]);
}

// Back, Continue and Forward: the first that applies.
void updatePageKeys() {
    const bool complete = statics.dialogPageComplete != 0;
    // Back needs a finished page and earlier text; on the first page the key falls through to the
    // tests below.
    if (complete && statics.dialogueFirstLine != 0 &&
        (Game::isKeyPressed(KEYS_LEFT) || tapped(kBackZone))) {
        Game::trace(65);
        // Steps back by the line count recorded for the page before: a first line of 5 and a count
        // of 2 give 3. The clamp below holds the result at the start of the text.
        statics.dialogueFirstLine -= pageLines(statics.dialoguePage - 1);
        if (statics.dialogueFirstLine < 0) {
            statics.dialogueFirstLine = 0;
        }
        Game::setupDialoguePage(true);
        return;
    }
    // The debug text skip lets Continue turn a page that is still being written.
    if ((complete || statics.debugTextSkip != 0) &&
        (Game::isKeyPressed(KEYS_SELECT) ||
         Game::isAreaTapped(kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight))) {
        Game::trace(66);
        // With text left, Continue turns the page. At the end a plain box closes, but an
        // interrogation closes only if its topic is solved; otherwise it stays open for the
        // question list.
        if (Game::moreDialogueText()) {
            nextPage();
        } else if (!inInterrogation()) {
            closeBox();
        } else if (topicSolved()) {
            // The box is popped before the script starts, so anything the script opens comes on
            // top of the state below and is not removed by this close.
            closeBox();
            runTopicScript();
            statics.interrogationPhase = 0;
        }
        return;
    }
    // Forward only turns pages. On the last page it does nothing, whereas Continue may close the
    // box.
    if (complete && (Game::isKeyPressed(KEYS_RIGHT) || tapped(kForwardZone))) {
        Game::trace(67);
        if (Game::moreDialogueText()) {
            nextPage();
        }
    }
}

// The arrow instances come in pairs, released then pressed: 0 and 1 for the left arrow, 2 and 3
// for the right. One of the pair is shown and the other hidden.
void showPressedLook(int32_t normal, bool pressed) {
    screens::showInstanceAt(references.dialogArrowInstances, normal, !pressed);
    screens::showInstanceAt(references.dialogArrowInstances, normal + 1, pressed);
}

void onEnter(int32_t level) {
    const auto [text, flagWord, speaker, width, animation] = states::readDialogBoxParams(level);
    const int32_t flags = flagWord & 0xFFFF;

    statics.dialogSide = flags & SIDE_MASK;
    statics.dialogInterrogation = (flags & INTERROGATION_MODE) != 0 ? 1 : 0;
    // Needs dialogInterrogation from the line above, which inInterrogation reads. A topic already
    // solved for this witness offers no questions, and Continue then leads out of the box.
    statics.dialogTopicOpen = inInterrogation() && !topicSolved() ? 1 : 0;
    statics.dialogSpeaker = speaker;
    statics.dialogPortraitAnim = animation;
    statics.dialogBoxWidth = width;
    statics.dialogBoxX = (kGameWidth - width) >> 1;
    Game::pushDialogueText(text);

    // A highlighted question prepares the layer for a plain box too, not just for an
    // interrogation.
    if (inInterrogation() || statics.questionHighlighted != 0) {
        statics.dialogQuestionsReady = 0;
        prepareQuestionLayer();
    }
    if (inInterrogation()) {
        statics.dialogEnterTime = java_lang_System::currentTimeMillis();
    }
    loadPortrait(speaker);

    // -1 stands for no instance yet; the first full paint creates it.
    statics.dialogPortraitInstance = -1;
    statics.dialogueFirstLine = 0;
    statics.dialoguePage = 0;
    // Gives pageLines a full page to report for page 0 before the text has been laid out.
    if (has(references.dialoguePageLines, 0)) {
        (*references.dialoguePageLines)[0] = kDialogueLinesPerPage;
    }
    // Relies on dialogSide and dialogSpeaker having been stored above.
    placePointer();
    for (int32_t font = 0; references.fonts != nullptr && font < references.fonts->length; ++font) {
        Game::setFontPalette(static_cast<Sprite*>((*references.fonts)[font]), 0);
    }
    for (int32_t i = 0; references.dialogArrowInstances != nullptr && i < references.dialogArrowInstances->length;
         ++i) {
        (*references.dialogArrowInstances)[i] = -1;
    }
    // onActivate counts up from here and treats the first activation as the start of the text.
    statics.dialogActivations = 0;
}

void onActivate() {
    if (inInterrogation()) {
        // Restarts the list's input delay whenever the box comes back to the top, for example
        // after the evidence browser.
        statics.dialogEnterTime = java_lang_System::currentTimeMillis();
    }
    if (inInterrogation() || statics.questionHighlighted != 0) {
        // The top bar names the room: its title as a plain text, as everywhere else the label is set.
        screens::showHudLabel(world::backgroundWord(world::BackgroundWord::title), GUI_TYPE_TEXT);
        screens::setSceneBar(TEXT_QUESTIONS_TITLE, kQuestionsTitleIcon);
        // The question list is rebuilt on each activation, so changes made while another state was
        // on top show up.
        Game::buildDrawList(kQuestionSource, kQuestionListFlags, 0);
        prepareQuestionLayer();
    }
    Game::hideCursor();
    statics.dialogActivations += 1;
    // Only the first activation passes true. Coming back from a state opened above the box passes
    // false, so the page is not treated as new.
    Game::setupDialoguePage(statics.dialogActivations == 1);
    // The right softkey depends on the case: a witness comes first, then the map, then the
    // ordinary dialogue key. The left one stays 0 until onUpdate installs the choose key.
    Game::setSoftkeys(statics.currentWitness >= 0              ? kWitnessSoftkey
                      : statics.currentLocation == LOCATION_MAP ? kMapSoftkey
                                                                : kDialogueSoftkey,
                      0);
    Game::hideLeftBarButton();
    Game::hideRightBarButton();
    // Undoes the hiding done by onDeactivate, which keeps the instances and their ids.
    Game::setSpriteInstanceVisible(statics.dialogPortraitInstance, true);
    for (int32_t i = 0; references.dialogArrowInstances != nullptr && i < references.dialogArrowInstances->length;
         ++i) {
        Game::setSpriteInstanceVisible((*references.dialogArrowInstances)[i], true);
    }
    Game::setSpriteInstanceVisible(statics.dialogNextInstance, true);
    // Only the released looks are shown; updateQuestionList switches to the pressed ones as the
    // pointer moves.
    if (inInterrogation() && questionListShown()) {
        screens::showInstanceAt(references.pageArrowInstances, kUpReleased, true);
        screens::showInstanceAt(references.pageArrowInstances, kDownReleased, true);
    }
    screens::showBarText(-1);
}

// Every update that does not close the box ends with the scripts' tick of the frame.
void endUpdate() {
    // Asks for a full repaint, the condition under which onPaint draws the states below, the panel
    // and the portrait.
    statics.redrawBits |= kRedrawEverything;
    Game::scriptTick();
    Game::updateHudButtons();
}

void onUpdate(int32_t) {
    Game::advanceTextReveal();
    if (inInterrogation()) {
        // Uses the completion flag set by the last paint, so the list becomes ready in the update
        // after the last page was drawn to its end, and is withdrawn if more text appears.
        statics.dialogQuestionsReady = statics.dialogPageComplete != 0 && !Game::moreDialogueText() ? 1 : 0;
        if (questionListShown()) {
            ShortArray* pair = questionSoftkeyPair();
            // Compares both the stored pair and the softkey actually installed, since onActivate
            // resets the latter to 0. The bar is therefore set up again only when one of them
            // differs.
            if ((pair != nullptr && (*pair)[kLeftPairEntry] != kChooseSoftkey) || statics.leftSoftkey != kChooseSoftkey) {
                setQuestionLeftSoftkey(kChooseSoftkey);
                statics.softkeyBarDirty = 1;
                installLayerSoftkeys();
            }
        }
        if (statics.presentRequest != 0) {
            // The browser is on top now and takes the input; the scripts still get this frame.
            statics.presentRequest = 0;
            openEvidenceBrowser();
            endUpdate();
            return;
        }
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, TEXT_QUESTIONS_TITLE);
        if (questionListShown()) {
            Game::showElement(GUI_LAYER_QUESTION, kQuestionListElement);
            const int64_t now = java_lang_System::currentTimeMillis();
            // Counts from the last entry or activation of the box: at 499 ms the list still
            // ignores input, at 500 ms it accepts it.
            if (now - statics.dialogEnterTime >= kQuestionListDelay && statics.dialogPageComplete != 0) {
                updateQuestionList();
            }
        } else {
            Game::hideElement(GUI_LAYER_QUESTION, kQuestionListElement);
            hideQuestionButtons();
        }
        // Any value from 0 up closes the box. The update ends at once, without the script tick of
        // endUpdate.
        if (statics.dialogCloseRequest >= 0) {
            closeBox();
            return;
        }
    }
    // updatePageKeys may close the box or run a script. A different level afterwards means the box
    // is no longer on top, so its arrows and the final tick are skipped.
    const int32_t levelBefore = statics.stateLevel;
    updatePageKeys();
    if (statics.stateLevel != levelBefore) {
        return;
    }
    if (statics.dialogPageComplete != 0) {
        // The left arrow's look is updated only if there is text before this page or some still to
        // be shown; the right one's on every finished page.
        if (statics.dialogueFirstLine != 0 || statics.dialogueShown < statics.dialogueCount) {
            showPressedLook(0, touched(kLeftArrowHover));
        }
        showPressedLook(2, touched(kRightArrowHover));
    }
    endUpdate();
}

void onPaint(int32_t level) {
    drawing::paintHud();
    // Cleared at the start and set again from the text drawing below, so the keys handled in the
    // next update go by what this paint showed.
    statics.dialogPageComplete = 0;
    Graphics* g = references.drawGraphics;
    const int32_t x = statics.dialogBoxX + statics.jitterX;
    const int32_t y = statics.dialogBoxY + statics.jitterY;
    const int32_t width = statics.dialogBoxWidth;
    const int32_t height = statics.dialogBoxHeight;
    if ((statics.redrawBits & kRedrawEverything) == kRedrawEverything) {
        // A box covered by another state is still painted, but its portrait instance is shown only
        // while the box is the top state.
        Game::setSpriteInstanceVisible(statics.dialogPortraitInstance, level == statics.stateLevel);
        Game::paintLevelBelow(level, kRedrawEverything);
        // Read again, because painting the lower levels may have replaced the current graphics.
        g = references.drawGraphics;
        if (g != nullptr) {
            Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
        }
        const bool speaker = statics.dialogSpeaker != -1;
        // Without a speaker both pointer coordinates are -1. The shake offset is added only to
        // real ones, so that it cannot alter that marker.
        Game::drawRoundPanel(x, y, width, height, speaker ? statics.dialogPortraitX + statics.jitterX : -1,
                             speaker ? statics.dialogPortraitY + statics.jitterY : -1, 200,
                             statics.dialogSide == SIDE_LEFT, true, kPanelFill, kPanelBorder);
        ShortArray* arrows = references.dialogArrowInstances;
        for (int32_t i = 0; arrows != nullptr && i < arrows->length; ++i) {
            // Instances 0 and 1 go to the left edge and the rest to the right, each half way down
            // the panel and shaking with it.
            Game::setSpriteInstancePosition((*arrows)[i], i < 2 ? x + kArrowInset : x + width - kArrowInset,
                                            y + height / 2);
        }
        // Created once and kept until onExit. The animation is raised to at least 0, as the field
        // holds -1 when none is set.
        if (references.dialogPortrait != nullptr && statics.dialogPortraitInstance == -1) {
            statics.dialogPortraitInstance = static_cast<int16_t>(Game::newSpriteInstance(
                references.dialogPortrait, 0, portraitX(), portraitY(), std::max(statics.dialogPortraitAnim, 0), 0,
                END_HOLD, false, false, -1, -1, 0, statics.dialogSide == SIDE_LEFT ? 1 : 0));
        }
    }
    if (g != nullptr) {
        // Sets the full-screen clip for the text in both cases: when the block above was skipped,
        // and when it ran and drew under other clips.
        Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    }
    statics.dialogPageComplete = Game::drawDialogueText(x, y, width, height, statics.dialogueFirstLine,
                                                        pageLines(statics.dialoguePage))
                                     ? 1
                                     : 0;
    // The question layer is drawn over the box while a topic is open, and moved 394 pixels to the
    // left unless the speaker is on the left.
    if (((inInterrogation() && statics.dialogQuestionsReady != 0) || statics.questionHighlighted != 0) &&
        statics.dialogTopicOpen != 0) {
        Game::redrawGuiLayer(GUI_LAYER_QUESTION, statics.dialogSide != SIDE_LEFT ? kQuestionListShift : 0, 0);
        (*references.guiRedrawMode)[GUI_LAYER_QUESTION] |= GUI_REDRAW_FULL;
    }
    const bool more = Game::moreDialogueText();
    // The sign marks that Continue will now close the box: the last page is finished and no open
    // topic holds the interrogation.
    if (!more && statics.dialogPageComplete != 0 && (!inInterrogation() || statics.dialogTopicOpen == 0)) {
        const int32_t signX = statics.dialogBoxX + width - kSignInsetX;
        const int32_t signY = statics.dialogBoxY + height - kSignInsetY;
        // Created when first needed and afterwards only moved, so that its looping animation is
        // not restarted on every paint.
        if (statics.dialogNextInstance == -1) {
            ObjectArray* sprites = references.uiSprites;
            auto* sprite = has(sprites, kSignSprite) ? static_cast<Sprite*>((*sprites)[kSignSprite]) : nullptr;
            statics.dialogNextInstance = static_cast<int16_t>(Game::newSpriteInstance(
                sprite, 0, signX, signY, kSignAnimation, 0, END_LOOP, false, false, -1, -1, 0, 0));
        } else {
            Game::setSpriteInstancePosition(statics.dialogNextInstance, signX, signY);
        }
    } else if (more && statics.dialogNextInstance != -1) {
        // When further text follows, the sign is ended and its id forgotten, which lets it be
        // created afresh at the next end.
        Game::endSpriteInstance(statics.dialogNextInstance);
        statics.dialogNextInstance = -1;
    }
    statics.softkeyBarDirty = 1;
}

// Hides the instances without ending them, so that onActivate can show them again. Clearing the
// completion flag makes Back and Forward wait until the page has been painted once more.
void onDeactivate() {
    Game::setSpriteInstanceVisible(statics.dialogPortraitInstance, false);
    screens::hideInstances(references.dialogArrowInstances, 0, 3);
    Game::setSpriteInstanceVisible(statics.dialogNextInstance, false);
    hideQuestionButtons();
    statics.dialogPageComplete = 0;
}

void removeInstance(int32_t slot) {
    Game::endSpriteInstance(slot);
    Game::setSpriteInstanceVisible(slot, false);
}

void onExit() {
    removeInstance(statics.dialogPortraitInstance);
    // The id must be forgotten together with the instance; a stale one would stop onPaint from
    // creating a portrait for the next dialogue.
    statics.dialogPortraitInstance = -1;
    for (int32_t i = 0; references.dialogArrowInstances != nullptr && i < references.dialogArrowInstances->length;
         ++i) {
        removeInstance((*references.dialogArrowInstances)[i]);
        (*references.dialogArrowInstances)[i] = -1;
    }
    removeInstance(statics.dialogNextInstance);
    statics.dialogNextInstance = -1;
    // Puts back the entry that prepareQuestionLayer had set to 0, since the softkey table outlives
    // the box.
    setQuestionLeftSoftkey(kChooseSoftkey);
    // Only this reference is dropped. The sprite stays in the portrait cache, so the same
    // speaker's next line need not load it again.
    references.dialogPortrait = nullptr;
    statics.dialogSpeaker = -1;
    statics.dialogPortraitAnim = -1;
    statics.dialogQuestionsReady = 0;
    Game::clearDialogueQueue();
    statics.questionHighlightsChanged = 0;
}

}  // namespace

// Entry sets up the fields that all the other messages read, so it has to come first. Activation
// and deactivation may alternate many times before exit, and messages not listed are ignored.
void Game::dialogBoxState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER:
            trace(68);
            onEnter(level);
            break;
        case MSG_ACTIVATE:
            trace(69);
            onActivate();
            break;
        case MSG_UPDATE: onUpdate(level); break;
        case MSG_PAINT: onPaint(level); break;
        case MSG_DEACTIVATE: onDeactivate(); break;
        case MSG_EXIT: onExit(); break;
        default: break;
    }
}
