// The HUD every screen over a scene paints the same way: the overlay while it is shown, the bottom bar
// while it is shown, and the bar's side buttons looking pressed while the stylus is on them.
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"

namespace {

// Calls each screen's state handler directly with a paint message and checks what reaches the
// canvas and the button frames. One test crosses a table of screens with a table of looks, 11 by
// 7, or 77 paints. Each round builds its own canvas and layers, opens the screen if it needs
// opening, sets the HUD flags and the stylus, paints, and then undoes what it changed so that the
// next round starts from the same state level.
class HudPaintTest : public ScreenOverLocationTest {
public:
    // Public because the openers get a HudPaintTest&, and the test's own derived class could not
    // reach a protected member through that type.
    void openFocusView() { pushFocusView(3); }
};

// A screen and how it is opened over the location view (nullptr: its paint runs at the view's level).
struct Screen {
    const char* name;
    // A plain function pointer, so an opener's lambda can capture nothing and gets the fixture as
    // its argument.
    void (*open)(HudPaintTest&);
    void (*handler)(int32_t, int32_t);
};

// The HUD pictures one paint can show.
struct Look {
    const char* name;
    int8_t overlayShown;
    int8_t barShown;
    int32_t stylusX;  // at y 420 (the bar's side buttons); -1: the stylus up
    int32_t stylusState;  // held there or dragged onto it
    // The frames expected after the paint. They are checked with the bar hidden too, where both
    // must still come out idle.
    int32_t leftButton;
    int32_t rightButton;
};

TEST_F(HudPaintTest, EveryScreenPaintsTheOverlayTheBarAndTheButtonsLooksAlike) {
    const Screen screens[] = {
        {"the location view", nullptr, &Game::locationViewState},
        {"the focus view", [](HudPaintTest& t) { t.openFocusView(); }, &Game::focusViewState},
        {"the interrogation view", nullptr, &Game::interrogationViewState},
        {"the dialog box", nullptr, &Game::dialogBoxState},
        {"the popup", nullptr, &Game::popupMenuState},
        {"the popup over the main menu", [](HudPaintTest&) { Game::statics.inMainMenu = 1; }, &Game::popupMenuState},
        {"the paged browser", nullptr, &Game::browserState},
        {"the tool view", nullptr, &Game::toolViewState},
        {"the comparison", nullptr, &Game::comparisonViewState},
        {"the pair game", nullptr, &Game::pairGameViewState},
        {"the slider", nullptr, &Game::sliderViewState},
    };
    const Look looks[] = {
        {"overlay and bar", 1, 1, -1, POINTER_NONE, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE},
        {"overlay alone", 1, 0, -1, POINTER_NONE, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE},
        {"bar alone", 0, 1, -1, POINTER_NONE, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE},
        {"neither", 0, 0, -1, POINTER_NONE, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_IDLE},
        {"the stylus on the left button", 1, 1, 180, POINTER_PRESSED, BAR_LEFT_BUTTON_PRESSED, BAR_RIGHT_BUTTON_IDLE},
        {"the stylus dragged onto the left button", 1, 1, 190, POINTER_DRAGGED, BAR_LEFT_BUTTON_PRESSED,
         BAR_RIGHT_BUTTON_IDLE},
        {"the stylus on the right button", 1, 1, 600, POINTER_PRESSED, BAR_LEFT_BUTTON_IDLE, BAR_RIGHT_BUTTON_PRESSED},
    };
    std::vector<GuiElementDefinition> bar(17);
    // Covers x 300 to 303. The checks read 8 pixels from x 298, so a drawn layer gives two blanks,
    // four green and two blanks.
    bar[0] = colourRect(0x0F0, 300, 420, 4, 2);
    std::vector<GuiElementDefinition> overlay(17);
    overlay[0] = colourRect(0x0F0, 300, 10, 4, 2);
    for (const Screen& s : screens) {
        for (const Look& l : looks) {
            SCOPED_TRACE(testing::Message() << s.name << ", " << l.name);
            const Canvas screen = useBackBuffer();
            statics.references.drawGraphics = screen.g;
            setLayer(GUI_LAYER_BAR, bar);
            setLayer(GUI_LAYER_OVERLAY, overlay);
            // Taken before the opener runs, so that the loop at the end pops just what the opener
            // pushed.
            const int32_t depth = level();
            if (s.open != nullptr) {
                s.open(*this);
            }
            // Set after the opener, so that the paint sees the look's values whatever opening the
            // screen did to them.
            statics.showLayer12 = l.overlayShown;
            statics.showLayer10 = l.barShown;
            statics.hudBarShown = 1;
            // Both frames start from 99, so a value left by the round before cannot pass for one
            // this paint wrote.
            Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME, 99);
            Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME, 99);
            if (l.stylusX >= 0) {
                stylusAt(l.stylusX, 420, l.stylusState);
            } else {
                stylusUp();
            }
            (*statics.references.guiRedrawMode)[GUI_LAYER_BAR] |= GUI_REDRAW_FULL;
            (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
            s.handler(level(), MSG_PAINT);
            EXPECT_EQ(row(screen, 420, 298, 8), l.barShown != 0 ? "..GGGG.." : "........") << "the bar";
            EXPECT_EQ(row(screen, 10, 298, 8), l.overlayShown != 0 ? "..GGGG.." : "........") << "the overlay";
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_LEFT_BUTTON_FRAME), l.leftButton) << "left button";
            EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_RIGHT_BUTTON_FRAME), l.rightButton)
                << "right button";
            stylusUp();
            // The opener for the popup over the main menu pushes no state but raises this flag,
            // which popping would not undo here.
            statics.inMainMenu = 0;
            while (level() > depth) {
                Game::popState();
            }
        }
    }
}

}  // namespace
