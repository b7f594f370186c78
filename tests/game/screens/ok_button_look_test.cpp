// The bar's OK button looks pressed while the stylus is on it, on every screen that shows it: its
// icon 6 and its label's palette bits cleared, else the icon 5 and the palette bits 0x18; the label's
// other flags stay as they are. The location view, the focus view and the examine panel set the look
// as they update; the case file's pages as they update and as they are painted, their button 52 rows
// high.
#include <cstdint>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/text_box.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

constexpr int32_t kFocusLayer = 3;
constexpr int32_t kEvidenceRecord = 4;
constexpr int32_t kCaseObjectWords = 12;
constexpr int32_t kCaseObjectCount = 70;

class OkButtonLookTest : public ScreenOverLocationTest {
public:
    void openFocusView() { pushFocusView(kFocusLayer); }
    // The examine panel over three held items.
    void openExaminePanel() {
        std::vector<int16_t> records;
        for (int16_t i = 0; i < 3; ++i) {
            records.insert(records.end(), {1, static_cast<int16_t>(100 + i), static_cast<int16_t>(200 + i),
                                           static_cast<int16_t>(300 + i), static_cast<int16_t>(10 + i), 0});
        }
        ShortArray* objects = shortArrayOf(records);
        statics.references.objectRecords = objects;
        Game::rebuildHeldItems();
        Game::pushState(STATE_EXAMINE_PANEL);
        update();  // the first update activates the panel
    }
    // The case file's pages of evidence on one collected object, its page button handing the object
    // over to an interrogation, or starting the mini-game of a value.
    void openBrowser(int8_t interrogation) {
        std::vector<int16_t> words(kCaseObjectCount * kCaseObjectWords, 0);
        for (int32_t record = 0; record < kCaseObjectCount; ++record) {
            words[static_cast<std::size_t>(record * kCaseObjectWords + 1)] = static_cast<int16_t>(0xFF00);
        }
        words[kEvidenceRecord * kCaseObjectWords] = 4;
        words[kEvidenceRecord * kCaseObjectWords + 1] = 0;  // flag table 0
        statics.references.caseObjects = shortArrayOf(words);
        ObjectArray* flagTables = newObjectArray(0, 1);
        statics.references.flagTables = flagTables;
        ShortArray* table = shortArrayOf({0, 0x100 + kEvidenceRecord, 0, -1, 0, -1, 0, -1, 0, 0, 0, -1, 0, 0});
        (*statics.references.flagTables)[0] = table;
        IntArray* collected = intArrayOf({kEvidenceRecord});
        statics.references.collectedObjects = collected;
        statics.collectedObjectCount = 1;
        statics.dialogInterrogation = interrogation;
        states::writePagedBrowserParams({.mode = BROWSER_EVIDENCE, .mask = 0, .value = 2, .keepSoftkey = true});
        Game::pushState(STATE_PAGED_BROWSER);
        update();  // the activation shows the page
    }
    void updateScreen() { update(); }
    void paintScreen() { paint(); }
};

// A screen that shows the OK button, how it is opened over the location view, the button's area
// (its edges outside) and the message that sets the look.
struct Screen {
    const char* name;
    void (*open)(OkButtonLookTest&);
    int32_t state;
    int32_t x, y, w, h;
    void (*step)(OkButtonLookTest&);
};

// Where a point stands along one side of the area.
enum Along { kBefore, kOnNearEdge, kJustInside, kMiddle, kJustInsideFar, kOnFarEdge };
int32_t at(Along along, int32_t start, int32_t size) {
    switch (along) {
        case kBefore: return start - 8;
        case kOnNearEdge: return start;
        case kJustInside: return start + 1;
        case kMiddle: return start + size / 2;
        case kJustInsideFar: return start + size - 1;
        case kOnFarEdge: return start + size;
    }
    return start;
}

struct Point {
    const char* name;
    bool stylusDown;
    Along x, y;
    bool pressed;
};

TEST_F(OkButtonLookTest, TheOkButtonLooksPressedWhileTheStylusIsOnIt) {
    const auto updated = [](OkButtonLookTest& t) { t.updateScreen(); };
    const Screen screens[] = {
        {"the location view", [](OkButtonLookTest&) {}, STATE_LOCATION_VIEW, 333, 408, 133, 33, updated},
        {"the focus view", [](OkButtonLookTest& t) { t.openFocusView(); }, STATE_FOCUS_VIEW, 333, 408, 133, 33, updated},
        {"the examine panel", [](OkButtonLookTest& t) { t.openExaminePanel(); }, STATE_EXAMINE_PANEL, 333, 408, 133, 33,
         updated},
        {"the case file handing over to an interrogation", [](OkButtonLookTest& t) { t.openBrowser(1); },
         STATE_PAGED_BROWSER, 333, 408, 133, 52, updated},
        {"the case file before a mini-game", [](OkButtonLookTest& t) { t.openBrowser(0); }, STATE_PAGED_BROWSER, 333,
         408, 133, 52, updated},
        {"the case file painted", [](OkButtonLookTest& t) { t.openBrowser(0); }, STATE_PAGED_BROWSER, 333, 408, 133, 52,
         [](OkButtonLookTest& t) { t.paintScreen(); }},
    };
    const Point points[] = {
        {"in the middle", true, kMiddle, kMiddle, true},
        {"just inside its top left corner", true, kJustInside, kJustInside, true},
        {"just inside its bottom right corner", true, kJustInsideFar, kJustInsideFar, true},
        {"on its left edge", true, kOnNearEdge, kMiddle, false},
        {"on its right edge", true, kOnFarEdge, kMiddle, false},
        {"on its top edge", true, kMiddle, kOnNearEdge, false},
        {"on its bottom edge", true, kMiddle, kOnFarEdge, false},
        {"above it", true, kMiddle, kBefore, false},
        {"the stylus up", false, kMiddle, kMiddle, false},
    };
    for (const Screen& s : screens) {
        const int32_t depth = level();
        s.open(*this);
        ASSERT_EQ(Game::topStateId(), s.state) << s.name;
        // From every flag set and from none: no bit outside the palette's may be raised or dropped (the
        // mark that has the label redrawn aside).
        for (const int32_t start : {0xFF, 0x00}) {
            for (const Point& p : points) {
                SCOPED_TRACE(testing::Message() << s.name << ", " << p.name << ", label flags from " << start);
                Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, 0x77);
                Game::setElementFlags(GUI_LAYER_BAR, GUI_BAR_TEXT, start, 0xFFFF);
                if (p.stylusDown) {
                    stylusAt(at(p.x, s.x, s.w), at(p.y, s.y, s.h), POINTER_PRESSED);
                } else {
                    stylusUp();
                }
                s.step(*this);
                EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), p.pressed ? BAR_ICON_PRESSED : BAR_ICON_IDLE);
                EXPECT_EQ(field(GUI_LAYER_BAR, GUI_BAR_TEXT, GuiElement::FLAGS) & ~GUI_CHANGED,
                          (start & ~TextBoxFlags::PALETTE) | (p.pressed ? 0 : BAR_TEXT_PALETTE));
                stylusUp();
                s.step(*this);
                EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), BAR_ICON_IDLE) << "released again";
                ASSERT_EQ(Game::topStateId(), s.state) << "the screen stays";
            }
        }
        while (level() > depth) {
            Game::popState();
        }
        statics.dialogInterrogation = 0;
    }
}

}  // namespace
