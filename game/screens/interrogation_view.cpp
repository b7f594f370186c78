// The interrogation view (state 5): the rooms 15, 16 and 17 of location 6, each with one witness.
// Instead of free exploration the player chooses a topic from a list, then an approach; the right
// approach asks for evidence from the case file, and the right evidence solves the topic. The topics
// are the scene's kind-7 actors, the approaches and the evidence chains actors found by id; the
// witness's case object (location + 52) says which topics are offered (bit field A) and solved (B).
//
// Chains of actors come from the data, so every walk stops at an id that names no actor and after as
// many links as the scene has actors: a broken or circular chain ends instead of looping.
#include <initializer_list>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/input.h"
#include "game/screens/scene_views.h"
#include "game/script/script.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Topics and approaches share this one draw list, so building either replaces the other. What a
// row stands for is kept beside it, in topicIds or approachIds.
constexpr int32_t kList = 3;
constexpr int32_t kTopicListElement = 0;
constexpr int32_t kArrowElement = 1;
constexpr int32_t kFirstListArrow = 4;  // the button-list arrows among the markers: 4..7
constexpr int32_t kListArrows = 4;
constexpr int32_t kVisibleRows = 4;

// The witness's case object, and its two bit fields' first words.
constexpr int32_t kWitnessObjectBase = 52;
// Field A starts at word 2 and field B at word 7, so A has five words of 16 bits: topics 0 to 79.
// Topic 80 would already read the first word of B.
constexpr int32_t kOfferedField = 2;
constexpr int32_t kSolvedField = 7;

// Phases.
constexpr int32_t PHASE_TOPIC = 0;
// The usual path is topic, approach, approach chosen, evidence, and back to topic. The two list
// phases wait for the player; PHASE_APPROACH_CHOSEN and PHASE_EVIDENCE each set a new phase every
// time they run.
constexpr int32_t PHASE_APPROACH = 1;
constexpr int32_t PHASE_APPROACH_CHOSEN = 2;
constexpr int32_t PHASE_EVIDENCE = 3;
constexpr int32_t PHASE_IDLE = 4;
// In milliseconds, counted from the moment runPhase first sees a list phase.
constexpr int64_t kPhaseInputDelay = 500;

using world::ApproachWord;
using world::BackgroundWord;
using world::EvidenceWord;
using world::TopicWord;
using world::word;

// List items and HUD texts.
constexpr int32_t kItemFlags = 0xA08;
constexpr int32_t kSolvedItemFlags = 0xA10;
constexpr int32_t kItemKind = 4;
constexpr int32_t kInterrogationBarText = 0x1508;

// The list's rows: r is 18720 / 320 in the topic phase and 18240 / 320 in the approach phase.
constexpr int32_t kRowTop = 109;
constexpr int32_t kTopicRowX = 180;
constexpr int32_t kTopicRowWidth = 260;
constexpr int32_t kTopicRowHeight = 45;
constexpr int32_t kTopicArrowX = 161;
constexpr int32_t kArrowWidth = 156;


// The portrait places of the three witnesses (locations 15, 16, 17) and their dialogue packs.
constexpr int32_t kPortraitSizes[3][2] = {{146, 185}, {181, 195}, {167, 187}};
// Text id of each room's first reply. Texts 0 to 4 of a pack answer wrong evidence, and texts 5 to
// 9 a wrong approach.
constexpr int32_t kDialoguePacks[3] = {0x2A00, 0x2B00, 0x2900};
constexpr int32_t kWrongApproachTexts = 5;
constexpr int32_t kDialogueVariants = 5;
constexpr int32_t kDialogFlags = 16;
constexpr int32_t kRoomTextPack = 44;
constexpr int32_t kWitnessSpriteItem = 2;

// Serves as the upper limit for chain walks: a chain that visits no actor twice cannot have more
// links than this.
int32_t sceneActorCount() {
    ObjectArray* actors = world::slotTable(references.levelActors);
    return actors != nullptr ? actors->length : 0;
}

CActor* topicActor(int32_t index) { return world::slotActor(references.kind7Actors, index); }

// The topic the player chose: its kind-7 index.
int32_t chosenTopic() {
    ShortArray* ids = references.topicIds;
    return has(ids, statics.topicIndex) ? (*ids)[statics.topicIndex] : -1;
}

// The fields are spread over consecutive 16-bit words. Topic 18 in the solved field is word 7 + 18
// / 16 = 8 of the case object, bit 18 & 15 = 2. A negative bit is rejected before the table is
// read.
bool witnessBit(int32_t field, int32_t bit) {
    ShortArray* objects = references.caseObjects;
    const int32_t at = (statics.currentLocation + kWitnessObjectBase) * kCaseObjectWords + field + bit / 16;
    return bit >= 0 && has(objects, at) && ((*objects)[at] >> (bit & 15) & 1) != 0;
}

bool topicSolved(int32_t topic) { return witnessBit(kSolvedField, topic); }

int32_t listCount() { return (*references.drawListCount)[kList]; }
int32_t listSelection() { return (*references.drawListSelection)[kList]; }

// Clamps the entry to the list, then scrolls the four-row window just far enough to show it. With
// six entries and the window at 0, entry 4 moves the window to 4 - 4 + 1 = 1, so rows 1 to 4 show;
// entry 6 is clamped to 5. The list does not wrap around.
void selectEntry(int32_t entry) {
    const int32_t count = listCount();
    const int32_t selection = entry >= count ? count - 1 : (entry < 0 ? 0 : entry);
    IntArray* first = references.drawListFirst;
    (*references.drawListSelection)[kList] = selection < 0 ? 0 : selection;
    if (selection < (*first)[kList]) {
        (*first)[kList] = selection;
    } else if (selection >= (*first)[kList] + kVisibleRows) {
        (*first)[kList] = selection - kVisibleRows + 1;
    }
    drawing::setDirty(GUI_LAYER_INTERROGATION, kTopicListElement);
}

void setListArrowsVisible(bool visible) {
    for (int32_t i = kFirstListArrow; i < kFirstListArrow + kListArrows; ++i) {
        if (has(references.markerInstances, i)) {
            Game::setSpriteInstanceVisible((*references.markerInstances)[i], visible);
        }
    }
}

int32_t stateLayer(int32_t level) {
    IntArray* layers = references.stateLayer;
    return has(layers, level) ? (*layers)[level] : -1;
}

void hideListDecorations(int32_t level) {
    setListArrowsVisible(false);
    Game::hideElement(stateLayer(level), kArrowElement);
}

// The approach actors use 0 or a negative number for "no script".
void runIfPositive(int32_t script) {
    if (script > 0) {
        Game::runScript(script);
    }
}

void traceValue(int32_t constant, int32_t value) {
    java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out;
    if (out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(constant));
        java_io_PrintStream::println(out, value);
    }
}

// Any other location falls back to index 0, so the result can index kPortraitSizes and
// kDialoguePacks without a further check.
int32_t roomIndex() {
    const int32_t room = statics.currentLocation - LOCATION_FIRST_ROOM;
    return room >= 0 && room < 3 ? room : 0;
}

// The arrows, the rows and the confirmation of a list phase; true when the player confirmed.
struct ListInput {
    // Kept in 1/320 so that the half pixel of the topic pitch, 58.5, is not lost: row 3 starts 3 *
    // 18720 / 320 = 175 pixels below the first, where a rounded pitch of 58 would give 174.
    int32_t rowStep320;  // the row pitch, in 1/320 pixels
    int32_t downTop;     // the down arrow's zone starts here above 57 n
    int32_t downTrace;
    int32_t upTrace;
};

// Works on the shared list for both list phases. Arrows come first, then the row under the
// pointer, then the confirmation, so a confirmation applies to the selection as this same call
// left it.
bool handleList(const ListInput& input) {
    const int32_t count = listCount();
    const int32_t rows = count < kVisibleRows ? count : kVisibleRows;
    // The down arrow moves up when fewer than four rows are shown. In the topic phase four rows
    // put it at 109 + 57 * 4 = 337, two rows at 223.
    const int32_t downY = input.downTop + 57 * rows;
    statics.arrowDownPressed = Game::isPointerInArea(kTopicArrowX, downY, kArrowWidth, 67) ? 1 : 0;
    statics.arrowUpPressed = Game::isPointerInArea(kTopicArrowX, 48, kArrowWidth, 45) ? 1 : 0;
    if (Game::isKeyPressed(KEYS_DOWN) || Game::isAreaTapped(kTopicArrowX, downY, kArrowWidth, 67)) {
        Game::trace(input.downTrace);
        selectEntry(listSelection() + 1);
    } else if (Game::isKeyPressed(KEYS_UP) || Game::isAreaTapped(kTopicArrowX, 48, kArrowWidth, 67)) {
        Game::trace(input.upTrace);
        selectEntry(listSelection() - 1);
    }
    // Read after the arrows, because selectEntry may just have scrolled the window and the row
    // under the pointer is counted from its first entry.
    const int32_t first = (*references.drawListFirst)[kList];
    for (int32_t row = 0; row < rows; ++row) {
        if (Game::isPointerInArea(kTopicRowX, kRowTop + row * input.rowStep320 / 320, kTopicRowWidth, kTopicRowHeight)) {
            // Selecting again only on a change avoids marking the list dirty in every update while
            // the pointer rests on a row.
            if (first + row != listSelection()) {
                selectEntry(first + row);
            }
            break;
        }
    }
    // The pointer loop above has already selected the row being touched, so one tap both selects
    // and confirms it. For four topic rows the zone is 4 * 18720 / 320 - 15 = 219 pixels high,
    // ending about where the last row does.
    return Game::isKeyPressed(KEYS_CONFIRM) ||
           (statics.leftSoftkey != 0 &&
            Game::isAreaTapped(kLeftSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight)) ||
           Game::isAreaTapped(kTopicRowX, kRowTop, kTopicRowWidth, rows * input.rowStep320 / 320 - 15);
}

// While this holds, the list is shown but takes no input at all, arrows included. It keeps a press
// that ended the previous phase from also acting on the new list.
bool inputDelayed() {
    return java_lang_System::currentTimeMillis() - statics.interrogationPhaseTime < kPhaseInputDelay;
}

void evaluateTriggers() { Game::checkTriggers(references.actorTriggers, -1, -1); }

void chooseTopic(int32_t level) {
    Game::showElement(GUI_LAYER_INTERROGATION, kTopicListElement);
    Game::showElement(stateLayer(level), kArrowElement);
    if (inputDelayed()) {
        return;
    }
    if (!handleList({18720, kRowTop, 91, 92})) {
        return;
    }
    Game::trace(93);
    Game::hideElement(GUI_LAYER_INTERROGATION, kTopicListElement);
    Game::hideElement(GUI_LAYER_INTERROGATION, kArrowElement);
    setListArrowsVisible(false);
    // The order matters from here on. The selection must be read before the rebuild, which resets
    // it to 0, and both topicIndex and the phase must be set before it, because
    // buildInterrogationList uses them to decide that it lists approaches and of which topic.
    statics.topicIndex = listSelection();
    statics.interrogationPhase = PHASE_APPROACH;
    Game::buildInterrogationList();
    evaluateTriggers();
}

// Waits for the player to pick one of the topic's approaches. A topic with a single approach shows
// no list and goes straight on to PHASE_APPROACH_CHOSEN, without the input delay.
void chooseApproach(int32_t level) {
    CActor* topic = topicActor(chosenTopic());
    CActor* first = topic != nullptr ? CActor::findById(word(topic, TopicWord::firstApproach)) : nullptr;
    if (first == nullptr) {
        statics.interrogationPhase = PHASE_TOPIC;
        return;
    }
    if (word(first, ApproachWord::next) == -1) {
        Game::hideElement(GUI_LAYER_INTERROGATION, kTopicListElement);
        setListArrowsVisible(false);
        // Row 0 of approachIds is this single approach: buildInterrogationList filled it when the
        // topic was chosen, and approachChosen looks it up there.
        statics.approachIndex = 0;
        runIfPositive(word(first, ApproachWord::script));
        statics.interrogationPhase = PHASE_APPROACH_CHOSEN;
        evaluateTriggers();
        return;
    }
    Game::showElement(GUI_LAYER_INTERROGATION, kTopicListElement);
    Game::showElement(stateLayer(level), kArrowElement);
    // The label shows the chosen topic's text while its approaches are listed; it is cleared to -1
    // once one is confirmed.
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, word(topic, TopicWord::text));
    Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT);
    if (inputDelayed()) {
        return;
    }
    const bool confirmed = handleList({18240, 111, 94, 95});
    // handleList has to run in every update, since it also moves the selection, so its result is
    // stored first and the extra tap zone is tested afterwards.
    if (confirmed || Game::isAreaTapped(193, 272, 96, 22)) {
        Game::trace(96);
        Game::hideElement(GUI_LAYER_INTERROGATION, kTopicListElement);
        setListArrowsVisible(false);
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, -1);
        statics.approachIndex = listSelection();
        ShortArray* ids = references.approachIds;
        const int32_t id = has(ids, statics.approachIndex) ? (*ids)[statics.approachIndex] : -1;
        // Counted here, once per choice: the right approach is taken up again after every piece of
        // evidence, which is no new choice.
        CActor* chosen = CActor::findById(id);
        // Topics already solved stay in the list and can be played again, but they no longer
        // change the statistics.
        if (chosen != nullptr && !topicSolved(chosenTopic())) {
            Game::countApproach(word(chosen, ApproachWord::isRight) == 1);
        }
        runIfPositive(word(chosen, ApproachWord::script));
        statics.interrogationPhase = PHASE_APPROACH_CHOSEN;
    }
    evaluateTriggers();
}

// The approach was counted when it was chosen (a topic's single approach is no choice and is not).
void approachChosen() {
    ShortArray* ids = references.approachIds;
    CActor* chosen = has(ids, statics.approachIndex) ? CActor::findById((*ids)[statics.approachIndex]) : nullptr;
    if (chosen == nullptr) {
        statics.interrogationPhase = PHASE_TOPIC;
        return;
    }
    if (word(chosen, ApproachWord::isRight) == 1) {
        runIfPositive(word(chosen, ApproachWord::rightScript));
        statics.interrogationPhase = PHASE_EVIDENCE;
    } else {
        // The tick picks one of five replies. In the second room at tick 7 the text is 0x2B00 + 7
        // % 5 + 5 = 0x2B07.
        const int32_t text = kDialoguePacks[roomIndex()] + statics.gameTick % kDialogueVariants + kWrongApproachTexts;
        Game::openDialogBox(text, kDialogFlags, statics.currentLocation - 11, word(chosen, ApproachWord::portrait));
        // activateView rebuilds the topic list when it finds this phase, replacing the approaches
        // still in the shared list.
        statics.interrogationPhase = PHASE_TOPIC;
    }
    evaluateTriggers();
}

// Judges the evidence left in dialogCloseRequest, where -1 means that nothing was presented.
// Nothing presented still counts as right for a topic that asks for no evidence, and as wrong
// otherwise unless the chain holds -1, but it does not enter the statistics.
void checkEvidence() {
    const int32_t topicIndex = chosenTopic();
    const int32_t presented = statics.dialogCloseRequest;
    const bool right = Game::chainHasValue(presented, topicIndex);
    if (presented != -1 && !topicSolved(topicIndex)) {
        // Must come before the solved bit is set below; afterwards topicSolved would be true and
        // the deciding piece of evidence would go uncounted.
        Game::countEvidenceCheck(right);
    }
    if (!right) {
        const int32_t text = kDialoguePacks[roomIndex()] + statics.gameTick % kDialogueVariants;
        Game::openDialogBox(text, kDialogFlags, statics.currentLocation - 11, 0);
        statics.interrogationPhase = PHASE_APPROACH_CHOSEN;
    } else {
        Game::setObjectBitB(statics.currentLocation + kWitnessObjectBase, topicIndex, 1);
        // chainHasValue returns false for a topic without an actor, so the actor exists here.
        // Unlike in runIfPositive, 0 is a valid script.
        if (const int32_t script = word(topicActor(topicIndex), TopicWord::solvedScript); script >= 0) {
            Game::runScript(script);
        }
        statics.interrogationPhase = PHASE_TOPIC;
        // Comes after the solved bit and the phase are set, so that the new list shows topics and
        // marks this one as solved.
        Game::buildInterrogationList();
    }
    // Cleared so that the same piece of evidence is not judged again when the evidence phase next
    // runs.
    statics.dialogCloseRequest = -1;
    evaluateTriggers();
}

// Runs one phase step per update. The phase is read once, so a change made by a handler or a
// script takes effect in the next update, which also notices it here and restarts the input delay
// for a list phase.
void runPhase(int32_t level) {
    const int32_t phase = statics.interrogationPhase;
    if (phase != statics.interrogationSeenPhase) {
        statics.interrogationSeenPhase = phase;
        if (phase == PHASE_TOPIC || phase == PHASE_APPROACH) {
            statics.interrogationPhaseTime = java_lang_System::currentTimeMillis();
        }
    }
    traceValue(90, phase);
    switch (phase) {
        case PHASE_TOPIC: chooseTopic(level); break;
        case PHASE_APPROACH: chooseApproach(level); break;
        case PHASE_APPROACH_CHOSEN: approachChosen(); break;
        case PHASE_EVIDENCE: checkEvidence(); break;
        // Hides the list and changes nothing else, so the view stays here until the phase is set
        // from elsewhere.
        case PHASE_IDLE:
            Game::hideElement(GUI_LAYER_INTERROGATION, kTopicListElement);
            setListArrowsVisible(false);
            break;
        default: break;
    }
}

void loadWitnessPortrait() {
    ObjectArray* tips = references.loadingTips;
    const int32_t index = statics.currentLocation - 11;
    auto* list = has(tips, index) ? static_cast<ShortArray*>((*tips)[index]) : nullptr;
    if (!has(list, kWitnessSpriteItem)) {
        return;
    }
    Sprite* portrait = Game::loadSprite((*list)[kWitnessSpriteItem], 0, true, false);
    references.witnessPortrait = portrait;
}

// Sets the view up before its scene is loaded. The current location must be set before the loading
// program and the portrait, which both depend on it, and the extra text steps must be inserted
// before the loading state is pushed.
void enterView(int32_t level) {
    Game::setStateLayer(GUI_LAYER_INTERROGATION);
    Game::resetDrawList(kList);
    (*references.drawListSelection)[kList] = 0;
    (*references.drawListFirst)[kList] = 0;
    (*references.drawListLast)[kList] = 0;
    setListArrowsVisible(false);
    Game::hideElement(GUI_LAYER_INTERROGATION, kArrowElement);
    const int32_t location = states::readSceneParams(level).location;
    statics.currentWitness = location;
    statics.currentLocation = location;
    Game::buildSubLocationProgram(location, true);
    // The room's texts come before the program's end step, so that they load before it pops. The
    // high byte is signed: -1 is a room without a text pack of its own, which the step skips.
    world::insertLoadingStepBeforeEnd(STEP_PACK_5_TEXTS,
                                      static_cast<int8_t>(world::locationValue(location, LOCATION_TEXT) >> 8));
    world::insertLoadingStepBeforeEnd(STEP_PACK_5_TEXTS, kRoomTextPack);
    Game::pushState(STATE_LOADING_PROGRAM);
    Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, TEXT_QUESTIONS_TITLE);
    statics.interrogationNeedsSoftkeys = 1;
    statics.interrogationPhase = PHASE_TOPIC;
    statics.dialogCloseRequest = -1;
    statics.topicIndex = -1;
    // leaveView drops the portrait, so each visit loads the picture of its own witness.
    if (references.witnessPortrait == nullptr) {
        loadWitnessPortrait();
    }
    statics.interrogationPlaceCamera = 1;
    statics.stationOpen = 1;
    statics.questionHighlighted = 0;
}

void activateView(int32_t level) {
    statics.scrollLeft = 0;
    statics.scrollRight = -1;
    screens::setUpSceneBand();
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    hideListDecorations(level);
    // Set on entry and cleared here, so the camera is placed on the first activation only and
    // keeps its position when the view is activated again during the same visit.
    if (statics.interrogationPlaceCamera != 0) {
        statics.interrogationPlaceCamera = 0;
        Game::setCameraNow(world::backgroundWord(BackgroundWord::cameraX),
                           world::backgroundWord(BackgroundWord::cameraY));
        Game::hideCursor();
    }
    Game::setLayer12Pair(world::backgroundWord(BackgroundWord::title), kTitleIcon);
    for (int32_t element : {GUI_OVERLAY_HINT, GUI_OVERLAY_HINT_PARAM}) {
        Game::hideElement(GUI_LAYER_OVERLAY, element);
    }
    Game::updateCaseCounter(statics.currentLocation);
    Game::updateFlagCounter();
    Game::setSoftkeys(world::backgroundWord(BackgroundWord::rightSoftkey),
                      world::backgroundWord(BackgroundWord::leftSoftkey));
    Game::setBar(TEXT_QUESTIONS_TITLE, BAR_ICON_IDLE, world::backgroundWord(BackgroundWord::leftButton),
                 world::backgroundWord(BackgroundWord::rightButton));
    statics.softkeyLayerActive = 0;
    // Rebuilding picks up topics that were offered or solved in the meantime. In the approach
    // phase the list is left alone, because a rebuild would put the player's selection back to 0.
    if (statics.interrogationPhase == PHASE_TOPIC || statics.interrogationPhase == PHASE_IDLE) {
        Game::buildInterrogationList();
    }
    screens::startPickAndMusic();
}

void updateView(int32_t level) {
    Game::pickHotspot();
    // Done once per visit, in the first update that finds arrivalPicked set.
    if (statics.interrogationNeedsSoftkeys != 0 && statics.arrivalPicked != 0) {
        Game::setSoftkeys(world::backgroundWord(BackgroundWord::rightSoftkey),
                          world::backgroundWord(BackgroundWord::leftSoftkey));
        statics.interrogationNeedsSoftkeys = 0;
    }
    // The phases stand still during a flash or a shake and while the cursor is off, so no choice
    // can be made then. The scripts below keep ticking.
    if (statics.flashTick < 0 && statics.shakeTick < 0 && statics.cursorOff == 0) {
        runPhase(level);
    }
    Game::scriptTick();
    Game::updateHudButtons();
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, kInterrogationBarText);
}

void paintPortrait() {
    Sprite* portrait = references.witnessPortrait;
    Graphics* g = references.drawGraphics;
    if (portrait == nullptr || g == nullptr) {
        return;
    }
    int32_t frame = 0;
    // In the approach phase the witness's face follows the selected row: each approach names its
    // own frame. In the topic phase frame 0 is used.
    if (statics.interrogationPhase == PHASE_APPROACH) {
        ShortArray* ids = references.approachIds;
        const int32_t selection = listSelection();
        frame = has(ids, selection) ? word(CActor::findById((*ids)[selection]), ApproachWord::portrait) : 0;
    }
    const int32_t* size = kPortraitSizes[roomIndex()];
    // The size places the portrait with its right edge at x 800 and its bottom edge at y 388; for
    // the first room that is 800 - 146 = 654 and 388 - 185 = 203.
    Sprite::paintFrame(portrait, g, frame, 800 - size[0], 388 - size[1], 0, 0, 0);
}

void paintView(int32_t level) {
    Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, kInterrogationBarText);
    const bool listPhase =
        statics.interrogationPhase == PHASE_TOPIC || statics.interrogationPhase == PHASE_APPROACH;
    statics.currentDrawList = static_cast<int8_t>(listPhase ? kList : 0);
    Game::paintScene();
    // Painted after the scene and before the GUI layer, so the portrait covers the room and the
    // list covers the portrait.
    if (listPhase && stateLayer(level) == GUI_LAYER_INTERROGATION) {
        paintPortrait();
    }
    (*references.guiRedrawMode)[GUI_LAYER_INTERROGATION] |= GUI_REDRAW_FULL;
    Game::redrawGuiLayer(stateLayer(level), 0, 0);
    drawing::paintHud();
}

void leaveView() {
    Game::unloadTextPack(kRoomTextPack);
    statics.currentWitness = -1;
    statics.dialogCloseRequest = -1;
    statics.topicIndex = -1;
    references.witnessPortrait = nullptr;
    references.viewRecords = nullptr;
    references.viewLists = nullptr;
    if (statics.scriptsLocation == statics.currentLocation) {
        Game::writeLocationSections();
        Game::writeSaveData();
    }
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    screens::cancelSceneTimers();
    // The room's highlighted questions stay in the room: a later dialogue has no question list.
    if (statics.questionHighlighted != 0) {
        statics.questionHighlighted = 0;
        BoolArray* blinks = references.questionBlink;
        for (int32_t row = 0; blinks != nullptr && row < blinks->length; ++row) {
            (*blinks)[row] = false;
        }
    }
    statics.interrogationPlaceCamera = 1;
    statics.stationOpen = 0;
    Game::closeCinemaBars(1);
    statics.interrogationNeedsSoftkeys = 0;
}

}  // namespace

// The state's entry point. MSG_ENTER prepares a visit and MSG_EXIT undoes it, while activation and
// deactivation may repeat in between; that is why the phase and the chosen topic are reset in the
// first two and not in the others.
void Game::interrogationViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: enterView(level); break;
        case MSG_ACTIVATE: activateView(level); break;
        case MSG_UPDATE: updateView(level); break;
        case MSG_PAINT: paintView(level); break;
        case MSG_DEACTIVATE: hideListDecorations(level); break;
        case MSG_EXIT: leaveView(); break;
        default: break;
    }
}

// Fills the shared list according to the phase: approaches in PHASE_APPROACH, topics in any other.
// The id tables are filled in step with the rows, so a row number can later be turned back into an
// actor. Selection and scrolling start over at 0.
void Game::buildInterrogationList() {
    resetDrawList(kList);
    (*references.drawListSelection)[kList] = 0;
    (*references.drawListFirst)[kList] = 0;
    (*references.drawListLast)[kList] = 0;
    if (statics.interrogationPhase == PHASE_APPROACH) {
        CActor* topic = topicActor(chosenTopic());
        CActor* approach = topic != nullptr ? CActor::findById(word(topic, TopicWord::firstApproach)) : nullptr;
        ShortArray* ids = references.approachIds;
        const int32_t limit = sceneActorCount();
        // Besides the chain's end and the actor limit, a full approachIds ends the walk, so no row
        // is added without an id behind it.
        for (int32_t k = 0; approach != nullptr && k < limit && has(ids, k); ++k) {
            addListItem(word(approach, ApproachWord::text), kItemFlags, kItemKind, kList);
            (*ids)[k] = static_cast<int16_t>(word(approach, world::ActorWord::id));
            const int32_t next = word(approach, ApproachWord::next);
            approach = next == -1 ? nullptr : CActor::findById(next);
        }
        return;
    }
    ObjectArray* topics = world::slotTable(references.kind7Actors);
    ShortArray* ids = references.topicIds;
    int32_t shown = 0;
    // Goes from the highest index down, so later topics come first. If topics 1, 4 and 6 are
    // offered, the rows hold 6, 4 and 1, and choosing row 1 gives topic 4.
    for (int32_t index = topics != nullptr ? topics->length - 1 : -1; index >= 0; --index) {
        CActor* topic = topicActor(index);
        // A first approach of 0 marks a topic that cannot be asked about, so it is left out even
        // when its offered bit is set.
        if (topic == nullptr || !witnessBit(kOfferedField, index) || word(topic, TopicWord::firstApproach) == 0 ||
            !has(ids, shown)) {
            continue;
        }
        addListItem(word(topic, TopicWord::text), topicSolved(index) ? kSolvedItemFlags : kItemFlags, kItemKind, kList);
        (*ids)[shown++] = static_cast<int16_t>(index);
    }
}

// Tells whether a presented object is one the topic accepts; any single link is enough. With links
// for objects 12 and 30, the value 30 matches at the second link, while 7 reaches the end and
// gives false. A link whose actor is not found also gives false.
bool Game::chainHasValue(int32_t value, int32_t topic) {
    CActor* topicAt = topicActor(topic);
    if (topicAt == nullptr) {
        return false;
    }
    int32_t id = word(topicAt, TopicWord::evidenceChain);
    // Nothing asked for: any evidence will do.
    if (id == -1) {
        return true;
    }
    const int32_t limit = sceneActorCount();
    for (int32_t link = 0; id != -1 && link < limit; ++link) {
        CActor* evidence = CActor::findById(id);
        if (evidence == nullptr) {
            return false;
        }
        if (word(evidence, EvidenceWord::object) == value) {
            return true;
        }
        id = word(evidence, EvidenceWord::next);
    }
    return false;
}

void Game::countEvidenceCheck(bool right) {
    ShortArray* statistics = references.statistics;
    // Only the total's index is checked, so STAT_RIGHT_EVIDENCE must not lie beyond
    // STAT_EVIDENCE_SHOWN.
    if (!has(statistics, STAT_EVIDENCE_SHOWN)) {
        return;
    }
    if (right) {
        (*statistics)[STAT_RIGHT_EVIDENCE] = static_cast<int16_t>((*statistics)[STAT_RIGHT_EVIDENCE] + 1);
    }
    (*statistics)[STAT_EVIDENCE_SHOWN] = static_cast<int16_t>((*statistics)[STAT_EVIDENCE_SHOWN] + 1);
}

// Keeps two counters: the total rises with every call and the right ones only with right choices,
// so their ratio is the player's hit rate. chooseApproach leaves out single approaches and solved
// topics.
void Game::countApproach(bool right) {
    ShortArray* statistics = references.statistics;
    if (!has(statistics, STAT_APPROACHES)) {
        return;
    }
    if (right) {
        (*statistics)[STAT_RIGHT_APPROACHES] = static_cast<int16_t>((*statistics)[STAT_RIGHT_APPROACHES] + 1);
    }
    (*statistics)[STAT_APPROACHES] = static_cast<int16_t>((*statistics)[STAT_APPROACHES] + 1);
}
