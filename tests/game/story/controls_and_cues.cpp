#include "tests/game/story/controls_and_cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/drawing/text_box.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/story_host.h"
#include "tests/support/sample_story.h"

namespace controlsandcues {

namespace {

// Inks as the screen (RGB 565) shows them: the fonts' white, the light blue of the progress bar, and
// the ink of the place's name (its flags choose the second font's palette 4).
constexpr uint16_t kWhiteInk = 0xFFFF;
constexpr uint16_t kLightBlueInk = rgb565(0x80C8FF);
uint16_t placeNameInk() { return rgb565(sampleFontInks(1)[4]); }
constexpr uint16_t kPinkInk = rgb565(0xFF8FB0);
constexpr uint16_t kYellowInk = rgb565(0xFFE066);
constexpr int kTextInk = 20;

// The sample's loading screen: the name over the band, the progress bar, the cue and its line.
constexpr int kLoadingLayer = 14;
struct Area {
    int x, y, w, h;
};
constexpr Area kPlaceName = {0, 160, 800, 120};
constexpr Area kProgressBar = {335, 400, 130, 16};
constexpr Area kTapCue = {0, 425, 800, 30};
constexpr Area kCueLine = {330, 457, 140, 2};
// The tip under the band: its title, subtitle and text, and its picture (the stylus in its yellow
// ring), whose bottom right corner stands at (760, 380).
constexpr Area kTip = {100, 290, 660, 90};
constexpr Area kTipPicture = {704, 308, 56, 72};
constexpr int kTipPictureInk = 100;

// The HUD bar's case-file button, a yellow folder.
constexpr Area kCaseFileButton = {558, 390, 100, 72};
constexpr int kButtonInk = 400;
// Its rim: 3 pixels of light blue round it.
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kRimInk = rgb565(0x9CC3E0);
constexpr int kButtonRim = kCaseFileButton.w * kCaseFileButton.h - (kCaseFileButton.w - 6) * (kCaseFileButton.h - 6);
// The case file's page button, labelled by the bar's label.
constexpr Area kPageButton = {333, 408, 133, 52};

int inked(const StoryTest& test, const Area& area, uint16_t colour) {
    return test.pixelsIn(area.x, area.y, area.w, area.h, colour);
}

// A softkey's button, the panel its frame covers (92 x 74, 12 pixels left of and 4 below the point the
// game paints the frame at), and the inks of its word: white on navy, navy on light blue while pressed.
constexpr int kSoftkeyPanelWidth = 92;
constexpr int kSoftkeyPanelHeight = 74;
constexpr uint16_t kNavyInk = (0x17 >> 3) << 11 | (0x32 >> 2) << 5 | (0x4D >> 3);
constexpr uint16_t kPressedFill = (0x9C >> 3) << 11 | (0xC3 >> 2) << 5 | (0xE0 >> 3);
constexpr int kWordInk = 150;
// The softkey layer's slots, and the light border of the game's round panel, which an element of
// the panel type there would draw above and below an empty slot (from the row above it to its last).
constexpr int kLeftSoftkeySlotX = 4;
constexpr int kRightSoftkeySlotX = 704;
constexpr int kSoftkeySlotY = 400;
constexpr int kSoftkeySlotHeight = 76;
constexpr uint16_t kEmptySlotBorder = rgb565(0xDDDDDD);

void expectLoadingScreen(const StoryTest& test, const std::string& stopName) {
    if (Game::topStateId() != STATE_LOADING_PROGRAM || statics.loadingAwaitTap == 0 || topLayer() != kLoadingLayer) {
        return;
    }
    EXPECT_GT(inked(test, kPlaceName, placeNameInk()), kTextInk) << stopName << ": the place's name";
    // Done loading, the bar is full.
    EXPECT_GT(inked(test, kProgressBar, kLightBlueInk), kProgressBar.w * kProgressBar.h * 3 / 4)
        << stopName << ": the progress";
    EXPECT_GT(inked(test, kTapCue, kWhiteInk), kTextInk) << stopName << ": \"Tap to continue\"";
    EXPECT_GE(inked(test, kCueLine, kWhiteInk), kCueLine.w) << stopName << ": the cue's line";
    // A place's loading screen gives a tip with its picture; the credits' gives none, nothing of play
    // on the way to "About" or after the case.
    if (statics.currentLocation == sample::kCredits) {
        EXPECT_EQ(test.pixelsNotIn(kTip.x, kTip.y, kTip.w, kTip.h, kBlack), 0) << stopName << ": a tip before the credits";
    } else {
        EXPECT_GT(inked(test, kTipPicture, kYellowInk), kTipPictureInk) << stopName << ": the tip's picture";
    }
}

// A popup with an icon shows it in the column beside its text, on the panel's dark red: the box the
// icon's instance was drawn in (none while it is not drawn) holds the icon's ink.
constexpr uint16_t kPopupPanelFill = rgb565(0x331111);
constexpr int kPopupIconInk = 60;

void expectPopupIcon(const StoryTest& test, const std::string& stopName) {
    const int32_t icon = statics.popupIconInstance;
    if (Game::topStateId() != STATE_POPUP_MENU || icon < 0 || statics.popupHeight < statics.popupTargetHeight) {
        return;
    }
    const GameReferenceStatics& references = statics.references;
    const Area box = {(*references.spriteInstanceBoxX)[icon], (*references.spriteInstanceBoxY)[icon],
                      (*references.spriteInstanceBoxWidth)[icon], (*references.spriteInstanceBoxHeight)[icon]};
    EXPECT_GT(test.pixelsNotIn(box.x, box.y, box.w, box.h, kPopupPanelFill), kPopupIconInk)
        << stopName << ": the popup's icon (animation " << Game::getSpriteInstanceAnim(icon) << ")";
}

void expectHudButtons(const StoryTest& test, const std::string& stopName) {
    const bool barShown = statics.showLayer10 != 0 && statics.hudBarShown != 0 &&
        Game::topStateId() == STATE_LOCATION_VIEW;
    if (barShown && statics.rightBarButtonShown != 0) {
        EXPECT_GT(inked(test, kCaseFileButton, kYellowInk), kButtonInk) << stopName << ": the case-file button";
        // A button like the softkeys': navy with a light-blue rim (light blue all over while pressed), not
        // a black panel.
        EXPECT_EQ(inked(test, kCaseFileButton, kBlack), 0) << stopName << ": black under the case-file button";
        EXPECT_GE(inked(test, kCaseFileButton, kRimInk), kButtonRim) << stopName << ": the case-file button's rim";
    }
    // In the interview room the case file's page button hands the shown piece to the witness.
    if (Game::topStateId() == STATE_PAGED_BROWSER && statics.stationOpen != 0 && statics.showLayer10 != 0) {
        EXPECT_GT(inked(test, kPageButton, kPinkInk), kTextInk) << stopName << ": the page button's label";
    }
}

// Every softkey the screen offers with a label shows its button and the button shows its word.
void expectSoftkeyWords(const StoryTest& test, const std::string& stopName) {
    for (const SoftkeyButton& side : softkeyButtons(test)) {
        if (!side.labelled) {
            // An empty slot shows what lies under it, not a panel of its own.
            const Area slot = {std::string(side.name) == "left" ? kLeftSoftkeySlotX : kRightSoftkeySlotX,
                               kSoftkeySlotY, kSoftkeyPanelWidth, kSoftkeySlotHeight};
            EXPECT_LT(inked(test, slot, kEmptySlotBorder), kSoftkeyPanelWidth)
                << stopName << ": the empty " << side.name << " softkey slot's panel";
            continue;
        }
        EXPECT_TRUE(side.wordShown) << stopName << ": the " << side.name << " softkey's word";
    }
}

// Where a tap on a softkey's corner does something, the corner shows its button: the pair game is left
// on the right, the main menu confirms its button on the left. The picture comparison is left by a tap
// on its right corner at any time, but takes its background's softkeys only while it compares (its own
// layer's pair is blanked when it opens): the corner shows the button with its word all the same.
void expectTappedCornersLabelled(const StoryTest& test, const std::string& stopName) {
    const int state = Game::topStateId();
    if (state == STATE_PICTURE_COMPARISON) {
        const Area corner = {kRightSoftkeySlotX, kSoftkeySlotY + 1, kSoftkeyPanelWidth, kSoftkeyPanelHeight};
        EXPECT_GT(inked(test, corner, kWhiteInk), kWordInk) << stopName << ": the word of the button that leaves";
    }
    if (state == STATE_PAIR_GAME) {
        EXPECT_TRUE(statics.references.rightSoftkeyShown != nullptr && statics.rightSoftkeyFrame > 0)
            << stopName << ": the right softkey that leaves the game (entry " << statics.rightSoftkey << ")";
    }
    if (state == STATE_MAIN_MENU && statics.loadingCount == 0) {
        EXPECT_TRUE(statics.references.leftSoftkeyShown != nullptr && statics.leftSoftkeyFrame > 0)
            << stopName << ": the left softkey that confirms the menu's button";
    }
    // The case's end pages and the best scores go on only by the left corner (or the select key).
    if (state == STATE_GUI_PAGE && topLayer() >= GUI_PAGE_CASE_RESULT && topLayer() <= GUI_PAGE_MODE) {
        EXPECT_TRUE(statics.references.leftSoftkeyShown != nullptr && statics.leftSoftkeyFrame > 0)
            << stopName << ": the left softkey that goes on from page " << topLayer();
    }
}

// A case-file page's list (layer 1, a list with icons): each row's marker stands in the icon column
// before the row's text, whole, not on the list's top edge.
constexpr int kPageLayer = 1;
constexpr int kPageListElement = 9;
constexpr int kIconColumnWidth = 21;
constexpr int kIconColumnHeight = 20;
constexpr int kRowMarkerInk = 20;

void expectListRowMarkers(const StoryTest& test, const std::string& stopName) {
    const int32_t list = statics.currentDrawList;
    if (Game::topStateId() != STATE_PAGED_BROWSER || topLayer() != kPageLayer || list < 0 || list >= kDrawListCount ||
        (*statics.references.drawListCount)[list] == 0) {
        return;
    }
    ShortArray* elements = drawing::elementLayer(kPageLayer, kPageListElement, "expectListRowMarkers");
    if (elements == nullptr) {
        return;
    }
    const Area iconColumn = {drawing::elementField(elements, kPageListElement, GuiElement::X),
                                  drawing::elementField(elements, kPageListElement, GuiElement::Y), kIconColumnWidth,
                                  kIconColumnHeight};
    const Area topEdge = {iconColumn.x, iconColumn.y, iconColumn.w, 1};
    EXPECT_EQ(inked(test, topEdge, kWhiteInk), 0) << stopName << ": the list's row marker on its top edge";
    EXPECT_GT(inked(test, iconColumn, kWhiteInk), kRowMarkerInk) << stopName << ": the list's row marker";
}

// The HUD bar's label is one line between the bar's buttons: the whole line fits its box.
void expectBarTextWhole(const std::string& stopName) {
    if (statics.showLayer10 == 0 || !Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_TEXT)) {
        return;
    }
    const int32_t id = Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT);
    ShortArray* elements = drawing::elementLayer(GUI_LAYER_BAR, GUI_BAR_TEXT, "expectBarTextWhole");
    ByteArray* text = id >= 0 ? Game::getText(id) : nullptr;
    if (elements == nullptr || text == nullptr) {
        return;
    }
    Sprite* font = drawing::textFont(drawing::elementField(elements, GUI_BAR_TEXT, GuiElement::FLAGS));
    const int32_t width = font != nullptr ? Sprite::stringWidthRange(font, text, 0, text->length, false, false) : 0;
    EXPECT_LE(width, drawing::elementField(elements, GUI_BAR_TEXT, GuiElement::WIDTH))
        << stopName << ": the bar's label \"" << textOf(id) << "\" is cut";
}

// The case file's selector (layer 2): its tab row (where the case file takes the tabs' taps, above the bar),
// the chosen tab's yellow band and the other tabs' orange one, the names' dark ink (the second font's
// palette 2, which the tabs' names set) and the navy of the marks the selector paints on each side of
// the chosen one.
constexpr int kSelectorLayer = 2;
constexpr Area kTabRow = {50, 330, 700, 58};
constexpr uint16_t kChosenTabBand = rgb565(0xEEEE33);
constexpr uint16_t kTabBand = rgb565(0xFF7722);
uint16_t tabNameInk() { return rgb565(sampleFontInks(1)[2]); }
constexpr uint16_t kTabMarkInk = kNavyInk;
constexpr int kTabMarkInkMin = 20;

// The first and the last row of the tab row that show the colour, or (bottom, -1) for none.
std::pair<int, int> tabRowRows(const StoryTest& test, uint16_t colour) {
    std::pair<int, int> rows{kTabRow.y + kTabRow.h, -1};
    for (int y = kTabRow.y; y < kTabRow.y + kTabRow.h; ++y) {
        if (test.pixelsIn(kTabRow.x, y, kTabRow.w, 1, colour) > 0) {
            rows = {std::min(rows.first, y), y};
        }
    }
    return rows;
}

// The tabs' names lie whole inside their bands: band shows above their first row and below their last.
void expectTabNamesWhole(const StoryTest& test, const std::string& stopName) {
    const auto [nameTop, nameBottom] = tabRowRows(test, tabNameInk());
    const auto [chosenTop, chosenBottom] = tabRowRows(test, kChosenTabBand);
    const auto [otherTop, otherBottom] = tabRowRows(test, kTabBand);
    const int bandTop = std::min(chosenTop, otherTop);
    const int bandBottom = std::max(chosenBottom, otherBottom);
    ASSERT_LE(nameTop, nameBottom) << stopName << ": the tabs' names";
    EXPECT_GT(nameTop, bandTop) << stopName << ": the tabs' names cut by the tabs' top edge";
    EXPECT_LT(nameBottom, bandBottom) << stopName << ": the tabs' names cut by the tabs' bottom edge";
}

// The chosen tab's name stands clear: inside the box its letters span, only the letters and the band
// show, no mark's ink; a mark points at it from each side, as far from it on the one side as on the
// other.
void expectChosenTabClear(const StoryTest& test, const std::string& stopName) {
    if (Game::topStateId() != STATE_PAGED_BROWSER || topLayer() != kSelectorLayer) {
        return;
    }
    expectTabNamesWhole(test, stopName);
    const int right = kTabRow.x + kTabRow.w;
    const int bottom = kTabRow.y + kTabRow.h;
    int bandLeft = right;
    int bandRight = -1;
    for (int y = kTabRow.y; y < bottom; ++y) {
        for (int x = kTabRow.x; x < right; ++x) {
            if (test.shown(x, y) == kChosenTabBand) {
                bandLeft = std::min(bandLeft, x);
                bandRight = std::max(bandRight, x);
            }
        }
    }
    ASSERT_GE(bandRight, bandLeft) << stopName << ": the chosen tab's band";
    int nameLeft = right;
    int nameRight = -1;
    int nameTop = bottom;
    int nameBottom = -1;
    for (int y = kTabRow.y; y < bottom; ++y) {
        for (int x = bandLeft; x <= bandRight; ++x) {
            if (test.shown(x, y) == tabNameInk()) {
                nameLeft = std::min(nameLeft, x);
                nameRight = std::max(nameRight, x);
                nameTop = std::min(nameTop, y);
                nameBottom = std::max(nameBottom, y);
            }
        }
    }
    ASSERT_GE(nameRight, nameLeft) << stopName << ": the chosen tab's name";
    const Area name = {nameLeft, nameTop, nameRight - nameLeft + 1, nameBottom - nameTop + 1};
    const int covered = test.pixelsNotIn(name.x, name.y, name.w, name.h, kChosenTabBand) - inked(test, name, tabNameInk());
    EXPECT_EQ(covered, 0) << stopName << ": ink over the chosen tab's name";
    const Area leftOfName = {bandLeft, kTabRow.y, nameLeft - bandLeft, kTabRow.h};
    const Area rightOfName = {nameRight + 1, kTabRow.y, bandRight - nameRight, kTabRow.h};
    EXPECT_GT(inked(test, leftOfName, kTabMarkInk), kTabMarkInkMin) << stopName << ": the chosen tab's left mark";
    EXPECT_GT(inked(test, rightOfName, kTabMarkInk), kTabMarkInkMin) << stopName << ": the chosen tab's right mark";
    // The gaps between the name and the nearer ends of its marks.
    int leftMarkEnd = -1;
    int rightMarkStart = right;
    for (int x = bandLeft; x <= bandRight; ++x) {
        if (test.pixelsIn(x, kTabRow.y, 1, kTabRow.h, kTabMarkInk) > 0) {
            leftMarkEnd = x < nameLeft ? x : leftMarkEnd;
            rightMarkStart = x > nameRight ? std::min(rightMarkStart, x) : rightMarkStart;
        }
    }
    const int leftGap = nameLeft - leftMarkEnd - 1;
    const int rightGap = rightMarkStart - nameRight - 1;
    EXPECT_LE(std::abs(leftGap - rightGap), 2)
        << stopName << ": the chosen tab's marks " << leftGap << " and " << rightGap << " pixels from its name";
}

// The main menu at rest, neither arrow held, shows its two arrows as arrows: the up arrow widens from its tip at the top,
// the down arrow narrows to its tip at the bottom.
constexpr uint16_t kListArrowInk = kLightBlueInk;
constexpr int kListArrowX = 400;
constexpr int kListArrowSide = 24;
constexpr int kListArrowHalfWidth = 22;

void expectMenuArrows(const StoryTest& test, const std::string& stopName) {
    if (Game::topStateId() != STATE_MAIN_MENU || statics.loadingCount != 0 || statics.menuDepth != 0 ||
        statics.arrowDownPressed != 0 || statics.arrowUpPressed != 0) {
        return;
    }
    const std::vector<std::pair<int, int>> runs = listArrowRows(test);
    ASSERT_EQ(runs.size(), 2u) << stopName << ": the main menu's arrows";
    for (std::size_t arrow = 0; arrow < runs.size(); ++arrow) {
        const auto [first, last] = runs[arrow];
        const int half = (last - first + 1) / 2;
        const int x = kListArrowX - kListArrowHalfWidth;
        const int top = test.pixelsIn(x, first, 2 * kListArrowHalfWidth, half, kListArrowInk);
        const int bottom = test.pixelsIn(x, last + 1 - half, 2 * kListArrowHalfWidth, half, kListArrowInk);
        if (arrow == 0) {
            EXPECT_LT(top, bottom) << stopName << ": the main menu's up arrow points up";
        } else {
            EXPECT_GT(top, bottom) << stopName << ": the main menu's down arrow points down";
        }
    }
}

// An interview's dialogue with its question shown: the question's bar (light yellow, or cream) stands
// inside the dialog box, and all of it where a tap chooses the question: in the question rows' zone
// (x 180, from y 109, 260 wide, 57 pixels a row less 15), clear of the box's up button (158, 112, 93,
// 60) and down button (at x 158, y 172 + 57 a row, the same size), which take a tap there first.
constexpr uint16_t kQuestionBarInks[] = {rgb565(0xFFDD55), rgb565(0xEEEEDD)};
constexpr Area kQuestionRows = {180, 109, 260, 0};
constexpr int kQuestionRowPitch = 57;
constexpr int kQuestionRowsShort = 15;
constexpr Area kUpButton = {158, 112, 93, 60};
constexpr int kDownButtonTop = 172;

bool inside(const Area& area, int x, int y) {
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

void expectQuestionInTheBox(const StoryTest& test, const std::string& stopName) {
    if (Game::topStateId() != STATE_DIALOG_BOX || statics.dialogInterrogation == 0 ||
        statics.dialogTopicOpen == 0 || statics.dialogQuestionsReady == 0) {
        return;
    }
    const int32_t list = statics.currentDrawList;
    const int rows = std::min((*statics.references.drawListCount)[list], 3);
    const Area box = {statics.dialogBoxX, statics.dialogBoxY, statics.dialogBoxWidth, statics.dialogBoxHeight};
    const Area choose = {kQuestionRows.x, kQuestionRows.y, kQuestionRows.w, kQuestionRowPitch * rows - kQuestionRowsShort};
    const Area down = {kUpButton.x, kDownButtonTop + kQuestionRowPitch * rows, kUpButton.w, kUpButton.h};
    int bar = 0;
    int outsideTheBox = 0;
    int notChoosing = 0;
    for (int y = 64; y < 388; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint16_t shown = test.shown(x, y);
            if (shown != kQuestionBarInks[0] && shown != kQuestionBarInks[1]) {
                continue;
            }
            ++bar;
            outsideTheBox += inside(box, x, y) ? 0 : 1;
            notChoosing += inside(choose, x, y) && !inside(kUpButton, x, y) && !inside(down, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(bar, kButtonInk) << stopName << ": the question's bar";
    EXPECT_EQ(outsideTheBox, 0) << stopName << ": the question's bar outside the dialog box";
    EXPECT_EQ(notChoosing, 0) << stopName << ": the question's bar where a tap does not choose it";
}

// A button list's arrows (a popup's long list, the question list of an interview's dialogue) stand on
// the panel they belong to, clear of its texts: in the box each shown arrow is drawn in there is
// nothing but the arrow's ink (light blue, yellow while held) and the panel's fill (the popup's dark
// red, the dialog box's black), so no arrow hangs over the scene; and no text's ink comes within a
// few pixels of that box, so no arrow is drawn into a line of text.
constexpr int kArrowClearance = 4;

int textInked(const StoryTest& test, const Area& area) {
    int count = 0;
    for (int font = 0; font < 2; ++font) {
        for (uint32_t ink : sampleFontInks(font)) {
            const uint16_t shown = rgb565(ink);
            count += shown == kLightBlueInk || shown == kYellowInk ? 0 : inked(test, area, shown);
        }
    }
    return count;
}

void expectListArrowsOnTheirPanel(const StoryTest& test, const std::string& stopName) {
    uint16_t fill = 0;
    if (Game::topStateId() == STATE_POPUP_MENU && statics.popupHeight >= statics.popupTargetHeight) {
        fill = kPopupPanelFill;
    } else if (Game::topStateId() == STATE_DIALOG_BOX) {
        fill = rgb565(kPanelFill);
    } else {
        return;
    }
    const GameReferenceStatics& references = statics.references;
    for (int32_t marker : kButtonListArrowMarkers) {
        const int32_t slot = references.markerInstances != nullptr ? (*references.markerInstances)[marker] : -1;
        if (slot < 0 || slot >= kSpriteInstanceSlots || !Game::isSpriteInstanceVisible(slot)) {
            continue;
        }
        const Area box = {(*references.spriteInstanceBoxX)[slot], (*references.spriteInstanceBoxY)[slot],
                          (*references.spriteInstanceBoxWidth)[slot], (*references.spriteInstanceBoxHeight)[slot]};
        const int arrow = inked(test, box, kLightBlueInk) + inked(test, box, kYellowInk);
        const int stray = box.w * box.h - arrow - inked(test, box, fill);
        EXPECT_EQ(stray, 0) << stopName << ": pixels off the panel under the list's arrow (marker " << marker
                            << ") at (" << box.x << ", " << box.y << ") " << box.w << " x " << box.h;
        const Area around = {box.x - kArrowClearance, box.y - kArrowClearance, box.w + 2 * kArrowClearance,
                             box.h + 2 * kArrowClearance};
        EXPECT_EQ(textInked(test, around), 0) << stopName << ": text at the list's arrow (marker " << marker << ") at ("
                                              << box.x << ", " << box.y << ") " << box.w << " x " << box.h;
    }
}

// The interview's choices (layer 3: topics in phase 0, approaches in phase 1), one bar a choice: no bar
// lies where a tap does something else than pick it. The view takes a tap on its list's up zone (161,
// 48, 156, 67) and down zone (x 161, y 109 + 57 a row in phase 0, 111 + 57 a row in phase 1, the same
// size) before its rows, and a press in row i (x 180, y 109 + i x 58.5 in phase 0, i x 57 in phase 1,
// 260 x 45) picks choice i: so no bar's pixel may lie in those zones or in another choice's row.
constexpr int kInterviewLayer = 3;
constexpr int kInterviewList = 0;
constexpr Area kInterviewUp = {161, 48, 156, 67};
constexpr int kInterviewRowX = 180;
constexpr int kInterviewRowWidth = 260;
constexpr int kInterviewRowTop = 109;
constexpr int kInterviewRowHeight = 45;
constexpr int kInterviewMaxRows = 4;
constexpr int kBarColumn = 190;  // left of the choices' texts

void expectInterviewChoicesApart(const StoryTest& test, const std::string& stopName) {
    const int phase = statics.interrogationPhase;
    if (Game::topStateId() != STATE_INTERROGATION_VIEW || (phase != 0 && phase != 1) ||
        !Game::isElementVisible(kInterviewLayer, kInterviewList)) {
        return;
    }
    const int32_t list = statics.currentDrawList;
    const int rows = std::min((*statics.references.drawListCount)[list], kInterviewMaxRows);
    auto rowTop = [phase](int row) { return kInterviewRowTop + (phase == 0 ? row * 117 / 2 : row * kQuestionRowPitch); };
    const Area down = {kInterviewUp.x, (phase == 0 ? 109 : 111) + kQuestionRowPitch * rows, kInterviewUp.w,
                       kInterviewUp.h};
    auto isBar = [&test](int x, int y) {
        const uint16_t shown = test.shown(x, y);
        return shown == kQuestionBarInks[0] || shown == kQuestionBarInks[1];
    };
    std::vector<std::pair<int, int>> bars;
    for (int y = 64; y < 388; ++y) {
        if (!isBar(kBarColumn, y)) {
            continue;
        }
        if (!bars.empty() && bars.back().second == y - 1) {
            bars.back().second = y;
        } else {
            bars.push_back({y, y});
        }
    }
    EXPECT_EQ(static_cast<int>(bars.size()), rows) << stopName << ": the interview's choices";
    int elsewhere = 0;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        for (int y = bars[bar].first; y <= bars[bar].second; ++y) {
            for (int x = kInterviewRowX; x < kInterviewRowX + kInterviewRowWidth; ++x) {
                if (!isBar(x, y)) {
                    continue;
                }
                bool otherRow = false;
                for (int row = 0; row < rows; ++row) {
                    const Area zone = {kInterviewRowX, rowTop(row), kInterviewRowWidth, kInterviewRowHeight};
                    otherRow = otherRow || (row != static_cast<int>(bar) && inside(zone, x, y));
                }
                elsewhere += otherRow || inside(kInterviewUp, x, y) || inside(down, x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(elsewhere, 0) << stopName << ": the interview's choices where a tap does something else";
}

// Whether the screen on top answers a tap on the HUD bar's centre: the scene views, the focus view
// and the examine panel use what is picked there, and the case file's pages offer their page button
// (its label says what it does) when they have one.
bool centreAnswers() {
    switch (Game::topStateId()) {
        case STATE_LOCATION_VIEW:
        case STATE_FOCUS_VIEW:
        case STATE_EXAMINE_PANEL:
            return true;
        case STATE_PAGED_BROWSER:
            return statics.browserMode != BROWSER_SELECTOR &&
                   (statics.dialogInterrogation != 0 || statics.browserValue != BROWSER_NO_VALUE);
        default:
            return false;
    }
}

// Where the HUD bar's centre answers a tap, its label is a button's: the words stand on the bar's
// centre button (333, 408, 133, 33, the place a tap answers in on every such screen), whose rim
// (light blue, or yellow while it is pressed) runs all around them, and the button has words.
void expectBarLabelOnButton(const StoryTest& test, const std::string& stopName) {
    if (!centreAnswers() || statics.showLayer10 == 0 || statics.captionBarsShown != 0 ||
        !Game::isElementVisible(GUI_LAYER_BAR, GUI_BAR_TEXT)) {
        return;
    }
    constexpr Area kButton = {333, 408, 133, 33};
    constexpr int kRim = 3;
    constexpr uint16_t kRestingRim = rgb565(0x9CC3E0);
    auto rimIn = [&test](int x, int y, int w, int h) {
        return test.pixelsIn(x, y, w, h, kRestingRim) + test.pixelsIn(x, y, w, h, kYellowInk);
    };
    int rim = 0;
    for (int row : {kButton.y, kButton.y + kButton.h - kRim}) {
        rim += rimIn(kButton.x, row, kButton.w, kRim);
    }
    for (int column : {kButton.x, kButton.x + kButton.w - kRim}) {
        rim += rimIn(column, kButton.y + kRim, kRim, kButton.h - 2 * kRim);
    }
    EXPECT_EQ(rim, 2 * kRim * (kButton.w + kButton.h - 2 * kRim)) << stopName << ": the bar's label on no button";
    EXPECT_FALSE(textOf(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT)).empty())
        << stopName << ": the bar's centre button without words (text " << std::hex
        << Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT) << std::dec << ")";
}

// Every place the player walks through, the interview room too, offers the in-game menu on the right
// softkey.
void expectMenuOffered(const std::string& stopName) {
    const int state = Game::topStateId();
    if ((state == STATE_LOCATION_VIEW || state == STATE_INTERROGATION_VIEW) && statics.hudBarShown != 0 &&
        statics.showLayer10 != 0 && !Game::isAnyScriptRunning()) {
        EXPECT_EQ(statics.rightSoftkey, kSampleMenuSoftkey) << stopName << ": the menu's softkey";
    }
}

}  // namespace

void expectAt(const StoryTest& test, const std::string& stopName) {
    expectLoadingScreen(test, stopName);
    expectPopupIcon(test, stopName);
    expectHudButtons(test, stopName);
    expectSoftkeyWords(test, stopName);
    expectTappedCornersLabelled(test, stopName);
    expectBarTextWhole(stopName);
    expectBarLabelOnButton(test, stopName);
    expectListRowMarkers(test, stopName);
    expectMenuOffered(stopName);
    expectChosenTabClear(test, stopName);
    expectMenuArrows(test, stopName);
    expectQuestionInTheBox(test, stopName);
    expectListArrowsOnTheirPanel(test, stopName);
    expectInterviewChoicesApart(test, stopName);
}

std::vector<SoftkeyButton> softkeyButtons(const StoryTest& test) {
    const bool rightShown = statics.references.rightSoftkeyShown != nullptr && statics.rightSoftkeyFrame > 0;
    const bool leftShown = statics.references.leftSoftkeyShown != nullptr && statics.leftSoftkeyFrame > 0;
    std::vector<SoftkeyButton> sides = {
        {"left", leftShown, false, kLeftSoftkeyFrameX - 12, kSoftkeyBarY + 4, kSoftkeyPanelWidth, kSoftkeyPanelHeight},
        {"right", rightShown, false, kRightSoftkeyFrameX + statics.rightSoftkeyOffsetX - 12,
         kSoftkeyBarY + statics.rightSoftkeyOffsetY + 4, kSoftkeyPanelWidth, kSoftkeyPanelHeight},
    };
    for (SoftkeyButton& side : sides) {
        if (!side.labelled) {
            continue;
        }
        const Area panel = {side.x, side.y, side.w, side.h};
        const bool pressed = inked(test, panel, kPressedFill) > kSoftkeyPanelWidth * kSoftkeyPanelHeight / 2;
        side.wordShown = inked(test, panel, pressed ? kNavyInk : kWhiteInk) > kWordInk;
    }
    return sides;
}

std::vector<std::pair<int, int>> listArrowRows(const StoryTest& test) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 64; y < 480; ++y) {
        const bool arrow = test.shown(kListArrowX, y) == kListArrowInk &&
                           test.shown(kListArrowX - kListArrowSide, y) != kListArrowInk &&
                           test.shown(kListArrowX + kListArrowSide, y) != kListArrowInk;
        if (!arrow) {
            continue;
        }
        if (!runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else {
            runs.push_back({y, y});
        }
    }
    return runs;
}

}  // namespace controlsandcues
