// Actions: every button of the game names an action (actions.h), a small number that doAction turns
// into a change of the game (open a popup, push a screen with parameters, change the location, start
// or continue a game, toggle an option, save, quit, post an event to the scripts); and the page
// fillers of the option, mode and topic pages, which the GUI page screen calls back through
// selectPageItem.
//
// doAction looks the number up in a table of one row per action and calls the row's function. A
// flag word with ACTION_FLAG_RUNS_SCRIPT makes the number an event-script id instead (the table is
// not consulted); ACTION_FLAG_CLOSES_STATE, given or added by the action, pops the top state
// afterwards.
#include <algorithm>
#include <iterator>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/screens/popup_menu.h"
#include "game/script/actions.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/text_ids.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/debug.h"

namespace {

// The Game members further down use their own class member under the same name; this reference
// gives the free functions here the same object, so both sides work on one set of data.
GameStatics& statics = Game::statics;

// The options page's first option element and label.
constexpr int32_t kFirstOptionElement = 12;
// Row r of the options page has its label in element 8 + r and its value in element 12 + r, so row
// 2 uses elements 10 and 14.
constexpr int32_t kFirstOptionLabel = 8;
// Text id of mode 0's name; the mode number is added to it, so mode 2 reads 0x1808.
constexpr int32_t kModeNames = 0x1806;
constexpr int32_t kOptionsListNames = 0x180D;

// The HUD elements a game in progress shows on the overlay layer.
constexpr int32_t kLocationHudElements[] = {GUI_OVERLAY_CLUE_SEPARATOR, GUI_OVERLAY_CLUE_TOTAL};
constexpr int32_t kGameHudElements[] = {GUI_OVERLAY_CLUE_SEPARATOR, GUI_OVERLAY_CLUE_TOTAL, GUI_OVERLAY_FLAG_SEPARATOR,
                                        GUI_OVERLAY_FLAGS_SET};

// List sources the actions change, and the in-game menu's rows.
constexpr int32_t kInGameMenuSource = 1;

// The markers of the button list's arrows (element type 7), shown and pressed.
constexpr int32_t kButtonListArrows[] = {MARKER_BUTTON_LIST_UP, MARKER_BUTTON_LIST_DOWN};

// The notices after a save: the game was saved, or its record could not be stored.
constexpr int32_t kSavedNotice = 0x1A03;
constexpr int32_t kNotSavedNotice = 0x1A04;

// Where the row brackets go on the mode and topic pages.
constexpr int32_t kBracketStyle = 1;

// Returns null for a missing table or an index outside it, so each caller tests the result before
// reading items.
ShortArray* listSource(int32_t source) {
    ObjectArray* sources = statics.references.listSources;
    return sources != nullptr && source >= 0 && source < sources->length ? static_cast<ShortArray*>((*sources)[source])
                                                                         : nullptr;
}

// Overwrites word 0 of an item's record. The bound is the end of the whole record, not just the
// word written, so a cut-off last item is left as it was, as is an item of a missing list.
void setItemBits(int32_t source, int32_t item, int32_t bits) {
    ShortArray* items = listSource(source);
    if (items != nullptr && (item + 1) * kListItemWords <= items->length) {
        (*items)[item * kListItemWords] = static_cast<int16_t>(bits);
    }
}

// Touches only the bits in the mask; the rest of the flag word is kept.
void setGameFlag(int32_t mask, bool on) {
    statics.gameFlags = on ? statics.gameFlags | mask : statics.gameFlags & ~mask;
}

int32_t optionText(bool on) { return on ? TEXT_ON : TEXT_OFF; }

// Reads the choice back from the text id the page element holds, not from the game's settings. The
// page itself thus stores the player's choices until applyOptions copies them out.
bool optionOn(int32_t row) { return Game::getElementParam(GUI_PAGE_OPTIONS, kFirstOptionElement + row) == TEXT_ON; }

void hideButtonListArrows() {
    ShortArray* markers = statics.references.markerInstances;
    for (int32_t which : kButtonListArrows) {
        if (markers != nullptr && which < markers->length) {
            Game::setSpriteInstanceVisible((*markers)[which], false);
        }
    }
}

// Shows all four elements without looking at the location. Callers run it after showLocationHud,
// so for the two clue elements, which both handle, this call has the last word.
void showGameHud() {
    for (int32_t element : kGameHudElements) {
        Game::showElement(GUI_LAYER_OVERLAY, element);
    }
}

// The paged browser in a mode, on its first page, with no object chosen.
void openBrowser(BrowserMode mode) {
    // The parameters are written before the push, so they are in place whenever the new state
    // starts to read them.
    states::writePagedBrowserParams({.mode = mode});
    Game::pushState(STATE_PAGED_BROWSER);
}

// The in-game menu: its rows' item bits as the caller gives them, then the popup, which holds the
// running scripts until it closes. It is pushed once, after the copy of its template.
void openInGameMenu(int32_t row1, int32_t row2, int32_t row3) {
    SoundServer::stopSound();
    setItemBits(kInGameMenuSource, 1, row1);
    setItemBits(kInGameMenuSource, 2, row2);
    setItemBits(kInGameMenuSource, 3, row3);
    // When the template can't be copied no menu is pushed and no script is put on hold, but by
    // then the sound has stopped and the row bits have changed.
    if (!screens::copyMenuTemplate(MENU_TEMPLATE_IN_GAME)) {
        return;
    }
    // The mark is set only if a script is running. closeMenu, askQuestion and leaveQuestions test
    // it later to decide whether to post EVENT_SCREEN_CLOSED.
    if (statics.scriptWaiting != 1 && Game::isAnyScriptRunning()) {
        statics.scriptWaiting = 1;
    }
    // fillTopicPage and fillOptionsPage read this to choose the flags of their element 1.
    statics.raisedMenu = 1;
    Game::pushState(STATE_POPUP_MENU);
}

// The script of the actor the sub-location view selected, -1 for none.
int32_t selectedActorScript() { return world::word(world::levelActor(statics.selectedActor), world::QuestionWord::script); }

// ---------------------------------------------------------------------------------------------
// The actions, one function each
// ---------------------------------------------------------------------------------------------

// What an action gets and may change: its flag word (an action may add the close bit) and whether
// it popped the top state itself (the call then answers 1 whatever the flags).
struct ActionCall {
    // Holds the argument in the bits of ACTION_ARGUMENT_MASK beside the control bits. doAction
    // tests this copy after the handler has run, which is how a handler can ask for the top state
    // to be closed.
    int32_t flags;
    bool poppedTopState = false;
    int32_t argument() const { return flags & ACTION_ARGUMENT_MASK; }
};

void showScroller(ActionCall&) {
    // Must come before goToLocation, while currentLocation still names the place being left.
    statics.returnLocation = statics.currentLocation;
    statics.previousLocation = 0;
    Game::goToLocation(GO_SWITCH, LOCATION_AFTER_SCROLLER);
}

// Items 0 and 1 are marked when their case statistic is 1; item 2 is offered only once bit 0x100
// of the game flags is set.
void openMarkedOptionsList(ActionCall&) {
    ShortArray* summary = statics.references.summaryWords;
    // A missing or short summary table counts as not marked, so the item is then simply enabled.
    auto marked = [summary](int32_t i) {
        return summary != nullptr && i < summary->length && (*summary)[i] == 1 ? ITEM_KIND_FLAGGED : LIST_ITEM_ENABLED;
    };
    // The bits are written before openOptionsList, which builds the draw list from this same
    // source.
    setItemBits(LIST_SOURCE_OPTIONS, 0, marked(0));
    setItemBits(LIST_SOURCE_OPTIONS, 1, marked(1));
    // Until the flag is set the item gets LIST_ITEM_PALETTE_4 whatever its summary word holds;
    // afterwards it follows the same rule as the other two.
    setItemBits(LIST_SOURCE_OPTIONS, 2, (statics.gameFlags & GAME_FLAG_MODE_ONE_SOLVED) != 0 ? marked(2) : LIST_ITEM_PALETTE_4);
    Game::openOptionsList();
}

void runOptionsListItem(ActionCall&) {
    const int32_t item = Game::findListSourceItem(LIST_SOURCE_OPTIONS);
    ShortArray* items = listSource(LIST_SOURCE_OPTIONS);
    if (item == -1 || items == nullptr || (item + 1) * kListItemWords > items->length) {
        return;
    }
    // In an item's record word 0 holds the bits setItemBits writes, word 2 the action and word 3
    // that action's flag word.
    const int32_t itemAction = (*items)[item * kListItemWords + 2];
    const int32_t itemFlags = (*items)[item * kListItemWords + 3];
    // An item whose action is this one again would call it without end.
    if (itemAction == ACTION_RUN_OPTIONS_LIST_ITEM && (itemFlags & ACTION_FLAG_RUNS_SCRIPT) == 0) {
        // Only the plain action is refused. With ACTION_FLAG_RUNS_SCRIPT set the same number is a
        // script id, which doAction doesn't look up in the table, so it can't come back here.
        debugPrint("actions: options item %d names action 3 again", static_cast<int>(item));
    } else {
        // The item's own flags decide whether this inner call closes the top state. Its answer is
        // dropped, and the outer doAction then applies the flags of the outer call.
        Game::doAction(itemAction, itemFlags);
    }
}

void openPopup6(ActionCall&) { screens::openPopup(6); }
void openPopup4(ActionCall&) { screens::openPopup(4); }
void openPopup3(ActionCall&) { screens::openPopup(3); }
void openPopup5(ActionCall&) { screens::openPopup(5); }

void chooseNewGameMode(ActionCall& call) {
    // Stored before the branch because startNewGame reads the mode from here, not from its flags,
    // whichever way it is reached.
    statics.pendingMode = call.argument();
    // With a save present the game isn't started here: popup 8 opens and the chosen mode waits in
    // pendingMode.
    if (Game::hasSaveData()) {
        screens::openPopup(8);
    } else {
        Game::doAction(ACTION_START_NEW_GAME, call.flags);
    }
}

void continueGame(ActionCall&) {
    Game::showLocationHud();
    showGameHud();
    // Set before the program is built, so the game resumes with no location recorded as the one
    // before.
    statics.previousLocation = kNoLocation;
    world::buildContinueProgram(statics.currentLocation);
}

// The save goes first; the frame loop ends when it sees the thread gone.
void quit(ActionCall&) {
    Game::writeSaveData();
    statics.references.gameThread = nullptr;
}

// The three menu openers differ in the rows they enable: this one row 1 alone, openLocationMenu
// rows 2 and 3 as the bar allows, openMapMenu none.
void openWitnessMenu(ActionCall&) { openInGameMenu(LIST_ITEM_ENABLED, LIST_ITEM_DISABLED, LIST_ITEM_DISABLED); }
void openModePage(ActionCall&) { Game::openModePage(); }
void openTopicsMenu(ActionCall&) { screens::openPopup(9); }

void openTopicList0(ActionCall&) {
    // The pop comes first so that it removes the state that was on top when the action was chosen,
    // not one that the following call may put there. The other actions that replace the top state
    // keep the same order.
    Game::popState();
    Game::openTopicPage(0x0F06, 0);
}

void openTopicList1(ActionCall&) {
    Game::popState();
    Game::openTopicPage(0x1108, 1);
}

void backToTopicsMenu(ActionCall&) {
    Game::popState();
    screens::openPopup(9);
}

void restoreAndGoToLocation(ActionCall& call) {
    // The saved location data is read back before the move, so the location is entered with the
    // restored values. The argument is the location's number.
    Game::readLocationSections();
    Game::goToLocation(GO_SWITCH, call.argument());
}

void openCaseFile(ActionCall&) { openBrowser(BROWSER_SELECTOR); }

void openLocationMenu(ActionCall&) {
    const bool bar = statics.hudBarShown != 0;
    // A bar button counts only while the bar itself is shown: with hudBarShown 0 and
    // leftBarButtonShown 1, row 2 is still disabled.
    openInGameMenu(LIST_ITEM_DISABLED, bar && statics.leftBarButtonShown != 0 ? LIST_ITEM_ENABLED : LIST_ITEM_DISABLED,
                   bar && statics.rightBarButtonShown != 0 ? LIST_ITEM_ENABLED : LIST_ITEM_DISABLED);
    // openInGameMenu has just stopped the sound, so the request for music is made after it. It is
    // made even when the menu could not be opened.
    statics.musicPending = 1;
}

void openMapMenu(ActionCall&) {
    openInGameMenu(LIST_ITEM_DISABLED, LIST_ITEM_DISABLED, LIST_ITEM_DISABLED);
    statics.musicPending = 1;
}

void useFocusedActor(ActionCall&) { Game::contextAction(); }
void openOptionsPage(ActionCall&) { Game::openOptionsPage(); }

void applyOptions(ActionCall& call) {
    // The row numbers here must match the order of the values in openOptionsPage: 0 sound, 1
    // expected item, 2 clue markers, 3 first-run blocks. Changing one side alone would store a
    // choice under the wrong setting.
    SoundServer::statics.soundEnabled = optionOn(0) ? 1 : 0;
    setGameFlag(GAME_FLAG_EXPECTED_ITEM, optionOn(1));
    setGameFlag(GAME_FLAG_CLUE_MARKERS, optionOn(2));
    setGameFlag(GAME_FLAG_FIRST_RUN_BLOCKS, optionOn(3));
    // The section is refreshed from the new settings first; writeSaveData then stores the record
    // that contains it.
    Game::writeSaveSection(1);
    Game::writeSaveData();
    Game::popState();
    // Tells doAction that the pop has been done. Without it a call carrying
    // ACTION_FLAG_CLOSES_STATE would pop a second state.
    call.poppedTopState = true;
}

void toggleOption(ActionCall&) {
    // The row comes from the page's selection, which selectPageItem keeps in 0 to 3; the action's
    // argument is not used.
    const int32_t row = statics.pageRow;
    (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS] |= GUI_REDRAW_FULL;
    // For rows 1 to 3 only the text on the page changes, and the game flags wait for applyOptions.
    // Row 0 also switches the sound at once.
    const bool nowOn = !optionOn(row);
    Game::setElementParam(GUI_PAGE_OPTIONS, kFirstOptionElement + row, optionText(nowOn));
    if (row == 0) {
        if (!nowOn) {
            // Stopping needs sound still on: the sound server stops nothing while it is off.
            SoundServer::stopSound();
            SoundServer::statics.soundEnabled = 0;
        } else {
            SoundServer::statics.soundEnabled = 1;
            statics.titleMusicPending = 1;
        }
    }
    // Tested after the switch, so turning the sound on gives a click and turning it off doesn't.
    // The other rows click whenever sound is on.
    if (SoundServer::statics.soundEnabled != 0) {
        SoundServer::playSound(kClickSound, 1);
    }
}

void reportScreenClosed(ActionCall&) { Game::postEvent(EVENT_ONCE | EVENT_SCREEN_CLOSED); }

void restartMinigame(ActionCall&) {
    statics.minigamePhase = 0;
    statics.minigameRunning = 0;
    // Restarting counts as a loss: this adds one to STAT_COMPARISONS_LOST.
    Game::countStatistic(false);
}

void reportMinigameResult(ActionCall&) { Game::postEvent(EVENT_ONCE | EVENT_RESULT); }

void startPictureComparison(ActionCall&) {
    Game::popState();
    // The location is written between the pop and the push, so the pair game or comparison that
    // replaces the top state finds it there.
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
}

void answerComparison(ActionCall& call) {
    // Any argument other than 1 is stored as 0.
    statics.compareAnswer = call.argument() == 1 ? 1 : 0;
    Game::resetTileScroll();
    statics.minigamePhase = 2;
}

// Uses up the remaining time by moving the elapsed time to the limit. The minigame's phase isn't
// changed here.
void endMinigameTime(ActionCall&) { statics.minigameElapsed = statics.minigameTimeLimit; }

void startPairGame(ActionCall&) {
    Game::popState();
    states::writeSceneParams({.location = LOCATION_PAIRS});
    Game::pushState(STATE_PAIR_GAME);
}

// With any flag (the text scroller's own skip passes an argument) it does nothing.
void quitToMainMenu(ActionCall& call) {
    // The test covers the whole flag word, not just the argument. A call with only
    // ACTION_FLAG_CLOSES_STATE therefore skips the menu, yet doAction still pops the top state
    // afterwards.
    if (call.flags != 0) {
        return;
    }
    Game::readLocationSections();
    states::writeMainMenuParams({.titlePage = false});
    Game::switchState(STATE_MAIN_MENU, true);
}

void saveGame(ActionCall&) {
    // Every section is refreshed, then the location sections, and only then is the record stored
    // by writeSaveData. applyOptions, by contrast, refreshes section 1 alone.
    for (int32_t section = 1; section <= 9; ++section) {
        Game::writeSaveSection(section);
    }
    Game::writeLocationSections();
    // The player is told whether the record was stored: a game not saved is not said to be.
    Game::openMenu(Game::writeSaveData() ? kSavedNotice : kNotSavedNotice, -1, kNotificationIcon, -1);
}

void skipCutScene(ActionCall&) {
    // Pending scripts are run only while the cursor is off; at other times the action has no
    // effect.
    if (statics.cursorOff != 0) {
        Game::runPendingScripts();
    }
}

void startNewGame(ActionCall&) {
    setStatistic(STAT_GAME_MODE, statics.pendingMode);
    Game::clearStatistics();
    // The flag is set for every mode but 2, for which it is cleared.
    setGameFlag(GAME_FLAG_OPTIONS, statics.pendingMode != 2);
    Game::showLocationHud();
    statics.previousLocation = kNoLocation;
    showGameHud();
    world::buildNewGameProgram();
}

void closeMenu(ActionCall& call) {
    ShortArray* stack = statics.references.menuStack;
    const int32_t depth = statics.menuDepth;
    // Looks at the topmost menu record, at index depth - 1: with a depth of 2 it reads the
    // listSource word of record 1. The depth is checked first, so an empty stack or a depth beyond
    // kMenuStackDepth posts nothing.
    if (stack != nullptr && depth > 0 && depth <= kMenuStackDepth &&
        (*stack)[(depth - 1) * MenuTemplate::SIZE + MenuTemplate::listSource] == 5 && statics.scriptWaiting != 0) {
        Game::postEvent(EVENT_SCREEN_CLOSED);
    }
    // The pop is left to doAction, so the menu record is read and the event posted while the menu
    // is still the top state.
    call.flags |= ACTION_FLAG_CLOSES_STATE;
}

void askQuestion(ActionCall&) {
    Game::hideElement(GUI_LAYER_INTERROGATION, 0);
    hideButtonListArrows();
    // The event is posted before the pop and before the actor's script starts, so scripts that
    // were waiting are told of the closing first.
    if (statics.scriptWaiting != 0) {
        Game::postEvent(EVENT_SCREEN_CLOSED);
    }
    Game::popState();
    const int32_t script = selectedActorScript();
    // selectedActorScript gives -1 when there is no script. Nothing is run then, but the phase
    // still moves to 2 and the question is still counted.
    if (script >= 0) {
        Game::runScript(script);
    }
    statics.interrogationPhase = 2;
    setStatistic(STAT_TOPICS_ASKED, statistic(STAT_TOPICS_ASKED) + 1);
}

void leaveQuestions(ActionCall&) {
    if (statics.scriptWaiting != 0) {
        Game::postEvent(EVENT_SCREEN_CLOSED);
    }
    Game::popState();
    // Leaving resets the phase to 0, where askQuestion sets it to 2.
    statics.interrogationPhase = 0;
}

void presentEvidence(ActionCall&) {
    Game::hideElement(GUI_LAYER_QUESTION, 0);
    hideButtonListArrows();
    // Only leaves a request. Unlike askQuestion, this action neither pops a state nor posts an
    // event.
    statics.presentRequest = 1;
}

void browseNames(ActionCall&) { openBrowser(BROWSER_NAMES); }
void browsePortraits(ActionCall&) { openBrowser(BROWSER_PORTRAITS); }
void browseEvidence(ActionCall&) { openBrowser(BROWSER_EVIDENCE); }
void closeTopState(ActionCall& call) { call.flags |= ACTION_FLAG_CLOSES_STATE; }

// ---------------------------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------------------------

struct ActionRow {
    Action id;
    const char* name;
    // Takes the call by reference, so the close bit or poppedTopState set by a handler reaches
    // doAction.
    void (*handler)(ActionCall& call);
};

// In the order of the ids; an id with no row does nothing.
constexpr ActionRow kActions[] = {
    {ACTION_SHOW_SCROLLER, "show scroller", showScroller},
    {ACTION_OPEN_OPTIONS_LIST, "open options list", openMarkedOptionsList},
    {ACTION_RUN_OPTIONS_LIST_ITEM, "run options list item", runOptionsListItem},
    {ACTION_OPEN_POPUP_6, "open popup 6", openPopup6},
    {ACTION_OPEN_POPUP_4, "open popup 4", openPopup4},
    {ACTION_OPEN_POPUP_3, "open popup 3", openPopup3},
    {ACTION_CHOOSE_NEW_GAME_MODE, "choose new game mode", chooseNewGameMode},
    {ACTION_OPEN_POPUP_5, "open popup 5", openPopup5},
    {ACTION_CONTINUE_GAME, "continue game", continueGame},
    {ACTION_QUIT, "quit", quit},
    {ACTION_OPEN_WITNESS_MENU, "open witness menu", openWitnessMenu},
    {ACTION_OPEN_MODE_PAGE, "open mode page", openModePage},
    {ACTION_OPEN_TOPICS_MENU, "open topics menu", openTopicsMenu},
    {ACTION_OPEN_TOPIC_LIST_0, "open topic list 0", openTopicList0},
    {ACTION_OPEN_TOPIC_LIST_1, "open topic list 1", openTopicList1},
    {ACTION_BACK_TO_TOPICS_MENU, "back to topics menu", backToTopicsMenu},
    {ACTION_RESTORE_AND_GO_TO_LOCATION, "restore and go to location", restoreAndGoToLocation},
    {ACTION_OPEN_CASE_FILE, "open case file", openCaseFile},
    {ACTION_OPEN_LOCATION_MENU, "open location menu", openLocationMenu},
    {ACTION_OPEN_MAP_MENU, "open map menu", openMapMenu},
    {ACTION_USE_FOCUSED_ACTOR, "use focused actor", useFocusedActor},
    {ACTION_OPEN_OPTIONS_PAGE, "open options page", openOptionsPage},
    {ACTION_APPLY_OPTIONS, "apply options", applyOptions},
    {ACTION_TOGGLE_OPTION, "toggle option", toggleOption},
    {ACTION_REPORT_SCREEN_CLOSED, "report screen closed", reportScreenClosed},
    {ACTION_RESTART_MINIGAME, "restart minigame", restartMinigame},
    {ACTION_REPORT_MINIGAME_RESULT, "report minigame result", reportMinigameResult},
    {ACTION_START_PICTURE_COMPARISON, "start picture comparison", startPictureComparison},
    {ACTION_ANSWER_COMPARISON, "answer comparison", answerComparison},
    {ACTION_END_MINIGAME_TIME, "end minigame time", endMinigameTime},
    {ACTION_START_PAIR_GAME, "start pair game", startPairGame},
    {ACTION_QUIT_TO_MAIN_MENU, "quit to main menu", quitToMainMenu},
    {ACTION_SAVE_GAME, "save game", saveGame},
    {ACTION_SKIP_CUT_SCENE, "skip cut-scene", skipCutScene},
    {ACTION_START_NEW_GAME, "start new game", startNewGame},
    {ACTION_CLOSE_MENU, "close menu", closeMenu},
    {ACTION_ASK_QUESTION, "ask question", askQuestion},
    {ACTION_LEAVE_QUESTIONS, "leave questions", leaveQuestions},
    {ACTION_PRESENT_EVIDENCE, "present evidence", presentEvidence},
    {ACTION_BROWSE_NAMES, "browse names", browseNames},
    {ACTION_BROWSE_PORTRAITS, "browse portraits", browsePortraits},
    {ACTION_BROWSE_EVIDENCE, "browse evidence", browseEvidence},
    {ACTION_CLOSE, "close", closeTopState},
};
// findAction's binary search works only on sorted rows, so a misplaced row stops the build instead
// of making an action silently unreachable. Comparing with >= rejects a repeated id as well.
static_assert(std::adjacent_find(std::begin(kActions), std::end(kActions),
                                 [](const ActionRow& a, const ActionRow& b) { return a.id >= b.id; }) ==
                  std::end(kActions),
              "the action rows go in the order of their ids, each id once");
// Ties the end of the table to kLastAction: changing that constant without a matching last row
// fails to build.
static_assert(std::end(kActions)[-1].id == kLastAction);

// lower_bound stops at the first row whose id isn't below the wanted one. An id with no row lands
// on the next higher row, or past the end, so the end is tested first and then the id must match
// exactly.
const ActionRow* findAction(int32_t id) {
    const ActionRow* row = std::lower_bound(std::begin(kActions), std::end(kActions), id,
                                            [](const ActionRow& r, int32_t wanted) { return r.id < wanted; });
    return row != std::end(kActions) && row->id == id ? row : nullptr;
}

}  // namespace

// Answers 1 when the top state was closed through the flags or the handler reported its own pop,
// otherwise 0. A 0 doesn't prove the stack is unchanged: askQuestion, for one, pops a state
// without reporting it.
int32_t Game::doAction(int32_t action, int32_t flags) {
    ActionCall call{flags};
    if ((flags & ACTION_FLAG_RUNS_SCRIPT) != 0) {
        runScript(action);
    } else if (const ActionRow* row = findAction(action); row != nullptr) {
        row->handler(call);
        if (call.poppedTopState) {
            return 1;
        }
    }
    // Tests call.flags rather than the flags parameter, because closeMenu and closeTopState add
    // the bit to the copy. This also applies after a script was run and for an id with no row.
    if ((call.flags & ACTION_FLAG_CLOSES_STATE) != 0) {
        popState();
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

int32_t Game::caseProgress() {
    ObjectArray* tables = statics.references.flagTables;
    auto* table = tables != nullptr && tables->length > 0 ? static_cast<ShortArray*>((*tables)[0]) : nullptr;
    // Searches from the highest flag down, so the furthest one set decides: flag 11 answers 4,
    // flag 9 answers 2. The options page asks for at least 2, which means flag 9 or above. No flag
    // set, or no table, answers 0.
    for (int32_t flag = 11; table != nullptr && flag >= 6; --flag) {
        // Each flag takes two words and only the low byte of the first is compared: 0x0301 counts
        // as set, 0x0002 does not.
        if (2 * flag < table->length && ((*table)[2 * flag] & 0xFF) == 1) {
            return flag - 7;
        }
    }
    return 0;
}

void Game::showLocationHud() {
    // Only the two clue elements are hidden or shown here; the flag elements keep their state.
    const bool hidden =
        statics.currentLocation == LOCATION_SUB_HOST || statics.currentLocation == LOCATION_INTERROGATION;
    for (int32_t element : kLocationHudElements) {
        if (hidden) {
            hideElement(GUI_LAYER_OVERLAY, element);
        } else {
            showElement(GUI_LAYER_OVERLAY, element);
        }
    }
}

// Steps round one end of the range: in 0 to 2, -1 becomes 2 and 3 becomes 0. Only one lap is taken
// back, and the result is then clamped, so -5 becomes -2 and ends as 0. With high below low, as
// for an empty list, the answer is low.
int32_t Game::wrapInt(int32_t v, int32_t low, int32_t high) {
    if (v < low) {
        v = v - low + high + 1;
    } else if (v > high) {
        v = v - high + low - 1;
    }
    return std::max(low, std::min(v, high));
}

void Game::countStatistic(bool won) {
    const int32_t index = won ? STAT_COMPARISONS_WON : STAT_COMPARISONS_LOST;
    setStatistic(index, statistic(index) + 1);
}

// ---------------------------------------------------------------------------------------------
// Page fillers
// ---------------------------------------------------------------------------------------------

void Game::openOptionsList() {
    buildDrawList(LIST_SOURCE_OPTIONS, kOptionsListFlags, 0);
    openGuiPage(GUI_PAGE_OPTIONS_LIST, 0, false);
}

void Game::openModePage() {
    openGuiPage(GUI_PAGE_MODE, 0, false);
    // The page starts on the current game's mode. selectPageItem wraps the number into 0 to 2 and
    // stores it again.
    statics.pageItem = statistic(STAT_GAME_MODE);
    selectPageItem(GUI_PAGE_MODE, statics.pageItem, 0);
}

void Game::openTopicPage(int32_t title, int32_t list) {
    ObjectArray* sprites = statics.references.uiSprites;
    if (auto* sprite = sprites != nullptr && sprites->length > 3 ? static_cast<Sprite*>((*sprites)[3]) : nullptr;
        sprite != nullptr) {
        Sprite::setCurrentPalette(sprite, 3);
    }
    setElementParam(GUI_PAGE_TOPICS, 6, title);
    // The scroll and the list number must be set before selectPageItem, which takes the topics
    // from topicList. Passing row 0 there makes it fill the page from the first topic.
    statics.textScroll = 0;
    statics.topicList = static_cast<int8_t>(list);
    selectPageItem(GUI_PAGE_TOPICS, 0, 0);
    openGuiPage(GUI_PAGE_TOPICS, 0, false);
}

void Game::openOptionsPage() {
    // Loads the live settings in the row order applyOptions reads them back. Opening the page
    // again thus drops choices that were toggled but not applied, apart from the sound, which
    // changes at once.
    const bool values[kOptionRows] = {SoundServer::statics.soundEnabled != 0, (statics.gameFlags & GAME_FLAG_EXPECTED_ITEM) != 0,
                                      (statics.gameFlags & GAME_FLAG_CLUE_MARKERS) != 0, (statics.gameFlags & GAME_FLAG_FIRST_RUN_BLOCKS) != 0};
    for (int32_t row = 0; row < kOptionRows; ++row) {
        setElementParam(GUI_PAGE_OPTIONS, kFirstOptionElement + row, optionText(values[row]));
    }
    selectPageItem(GUI_PAGE_OPTIONS, PAGE_OPTIONS_MOVE, 0);
    openGuiPage(GUI_PAGE_OPTIONS, 0, false);
}

void Game::openSummaryPage() {
    statics.highlightBarsEnabled = 0;
    statics.ratingStep = 0;
    ObjectArray* fonts = statics.references.fonts;
    auto* font = fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
    const int32_t mode = statistic(STAT_GAME_MODE);
    // Gives 0 for a missing font or text. The measured width comes back in a shared static, so it
    // is read straight after measureString, before another text is measured.
    auto widthOf = [font](int32_t textId) {
        ByteArray* text = getText(textId);
        if (font == nullptr || text == nullptr) {
            return 0;
        }
        Sprite::measureString(font, text, true);
        return Sprite::statics.measuredWidth;
    };
    const int32_t labelWidth = widthOf(0x1805);
    const int32_t modeWidth = widthOf(kModeNames + mode);
    getElementRect(GUI_PAGE_SUMMARY, 4);
    // getElementRect's result is read from this one shared array. Element 4 must be finished
    // before the rectangle of element 5 is fetched over it.
    IntArray* rect = statics.references.frameRect;
    if (rect != nullptr) {
        setElementRect(GUI_PAGE_SUMMARY, 4, (*rect)[0], (*rect)[1],
                       labelWidth + (kGameWidth - (modeWidth + labelWidth + 3)) / 2, (*rect)[3]);
        getElementRect(GUI_PAGE_SUMMARY, 5);
        // Label, a gap of 3 and mode name are centred as one line. Were the game 800 wide, the
        // label 100 and the name 57, element 4 would be 100 + 320 = 420 wide and the name would
        // start at 480 - 57 = 423, 3 to the right of that, with its element reaching the game's
        // right edge.
        const int32_t x = (modeWidth + labelWidth + kGameWidth + 3) / 2 - modeWidth;
        setElementRect(GUI_PAGE_SUMMARY, 5, x, (*rect)[1], kGameWidth - x, (*rect)[3]);
    }
    setElementParam(GUI_PAGE_SUMMARY, 5, kModeNames + mode);
    openGuiPage(GUI_PAGE_SUMMARY, kCaseEndPagesSprite, false);
}

// The pages' meanings of item and row are in actions.h.
int32_t Game::selectPageItem(int32_t page, int32_t item, int32_t row) {
    switch (page) {
        case GUI_PAGE_MODE: {
            statics.pageItem = wrapInt(item, 0, 2);
            setElementParam(GUI_PAGE_MODE, 7, kModeNames + statics.pageItem);
            ObjectArray* modes = statics.references.modeValues;
            auto* values = modes != nullptr && statics.pageItem < modes->length
                               ? static_cast<ShortArray*>((*modes)[statics.pageItem])
                               : nullptr;
            int32_t sum = 0;
            constexpr int32_t kValueElements[] = {9, 12, 15, 18};
            for (int32_t i = 0; i < 4; ++i) {
                // A value missing from the table is shown as 0 and adds nothing to the sum in
                // element 21.
                const int32_t value = values != nullptr && i < values->length ? (*values)[i] : 0;
                setElementParam(GUI_PAGE_MODE, kValueElements[i], value);
                sum += value;
            }
            setElementParam(GUI_PAGE_MODE, 21, sum);
            placeRowBrackets(196, 144, 597, 144, kBracketStyle);
            return 1;
        }
        case GUI_PAGE_OPTIONS: {
            if (item == PAGE_OPTIONS_MOVE) {
                int32_t to = std::clamp(row, 0, 3);
                const int32_t mode = statistic(STAT_GAME_MODE);
                // In mode 1 with progress of 2 or more, row 1 is stepped over in the direction of
                // travel: from row 0 it gives 2 - 0 = 2, from row 2 it gives 2 - 2 = 0.
                if (mode == 1 && caseProgress() >= 2 && to == 1) {
                    to = 2 - statics.pageRow;
                } else if (mode == 2 && (to == 1 || to == 2)) {
                    // In mode 2 both middle rows are stepped over: from row 0 towards 1 gives 3 -
                    // 0 = 3, from row 3 towards 2 gives 6 - 6 = 0.
                    to = 3 * to - 2 * statics.pageRow;
                }
                // The clamp catches jumps of more than one row, for which the formulas above leave
                // the range: in mode 2, from row 0 to 2 gives 6, which becomes 3.
                statics.pageRow = static_cast<int8_t>(std::clamp(to, 0, 3));
            } else {
                doAction(ACTION_TOGGLE_OPTION, 0);
            }
            // Runs after a move and after a toggle alike, so the highlight and the flags follow
            // the stored row.
            fillOptionsPage();
            return 0;
        }
        case GUI_PAGE_TOPICS: {
            ObjectArray* lists = statics.references.topicLists;
            auto* topics = lists != nullptr && statics.topicList >= 0 && statics.topicList < lists->length
                               ? static_cast<ShortArray*>((*lists)[statics.topicList])
                               : nullptr;
            // A topic is four words: the type and parameter of element 8, then the parameters of
            // elements 9 and 10.
            const int32_t count = topics != nullptr ? topics->length / 4 : 0;
            if (count == 0) {
                return 0;  // no topic to show
            }
            statics.pageItem = wrapInt(item, 0, count - 1);
            // For this page the row is a scroll position, held between 0 and textScrollRest; a
            // negative rest counts as 0.
            const int32_t scroll = std::clamp(row, 0, std::max(statics.textScrollRest, 0));
            statics.pageRow = static_cast<int8_t>(scroll);
            statics.textScroll = scroll;
            // Only row 0 loads the topic's contents; other rows just scroll what is shown. A
            // caller that changes the topic must therefore pass row 0.
            if (row == 0) {
                fillTopicPage();
            }
            (*statics.references.guiRedrawMode)[GUI_PAGE_TOPICS] |= GUI_REDRAW_FULL;
            return 0;
        }
        case GUI_PAGE_OPTIONS_LIST:
            setListSelection(row, true);
            // The row is read back from the list's selection after setListSelection instead of
            // being taken from the argument, so the name shown in element 10 follows what the list
            // holds.
            statics.pageRow = static_cast<int8_t>(
                (*statics.references.drawListSelection)[std::clamp<int32_t>(statics.currentDrawList, 0, 3)]);
            setElementParam(GUI_PAGE_OPTIONS_LIST, 10, kOptionsListNames + statics.pageRow);
            (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS_LIST] |= GUI_REDRAW_FULL;
            return 0;
        default:
            return 0;
    }
}

void Game::fillTopicPage() {
    setElementFlags(GUI_PAGE_TOPICS, 1, statics.raisedMenu != 0 ? 1 : 0xCC1, -1);
    ObjectArray* lists = statics.references.topicLists;
    auto* topics = lists != nullptr && statics.topicList >= 0 && statics.topicList < lists->length
                       ? static_cast<ShortArray*>((*lists)[statics.topicList])
                       : nullptr;
    // Topic 2 starts at word 8 and needs words 8 to 11; the check below turns away a topic whose
    // four words aren't all there.
    const int32_t at = statics.pageItem * 4;
    if (topics == nullptr || at < 0 || at + 4 > topics->length) {
        return;
    }
    setElementParam(GUI_PAGE_TOPICS, 9, (*topics)[at + 2]);
    setElementParam(GUI_PAGE_TOPICS, 10, (*topics)[at + 3]);
    // A negative type means the topic has nothing for element 8, which is then hidden so that the
    // previous topic's content doesn't stay on the page.
    if (const int32_t type = (*topics)[at]; type >= 0) {
        // The type goes straight into the element: the param change below marks it.
        if (ShortArray* layer = drawing::elementLayer(GUI_PAGE_TOPICS, 8, "fillTopicPage"); layer != nullptr) {
            (*layer)[8 * GuiElement::SIZE + GuiElement::TYPE] = static_cast<int16_t>(type);
        }
        setElementParam(GUI_PAGE_TOPICS, 8, (*topics)[at + 1]);
        showElement(GUI_PAGE_TOPICS, 8);
    } else {
        hideElement(GUI_PAGE_TOPICS, 8);
    }
    setElementRect(GUI_PAGE_TOPICS, 9, 0, 207, kGameWidth, 28);
    placeRowBrackets(20, 213, 766, 213, kBracketStyle);
}

void Game::fillOptionsPage() {
    setElementFlags(GUI_PAGE_OPTIONS, 1, statics.raisedMenu != 0 ? 1 : 0xCC1, -1);
    // The element follows the selected row, 54 further down for each: row 0 puts it at 233, row 3
    // at 395.
    setElementRect(GUI_PAGE_OPTIONS, 7, 0, 54 * statics.pageRow + 233, kGameWidth, 28);
    const int32_t mode = statistic(STAT_GAME_MODE);
    // These are the same conditions under which selectPageItem steps over rows. The two must
    // change together, or a row would be drawn one way and behave another.
    const bool progressed = mode == 1 && caseProgress() >= 2;
    for (int32_t row = 0; row < kOptionRows; ++row) {
        int32_t flags = row == statics.pageRow ? 533 : 517;
        // Comes after the choice by selection, so a row that is stepped over gets 537 even if it
        // is the current one.
        if ((row == 1 && progressed) || (mode == 2 && (row == 1 || row == 2))) {
            flags = 537;
        }
        setElementFlags(GUI_PAGE_OPTIONS, kFirstOptionElement + row, flags, -1);
        setElementFlags(GUI_PAGE_OPTIONS, kFirstOptionLabel + row, flags, -1);
    }
    (*statics.references.guiRedrawMode)[GUI_PAGE_OPTIONS] |= GUI_REDRAW_FULL;
}
