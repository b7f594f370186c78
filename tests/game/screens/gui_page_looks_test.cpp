// What the GUI pages let the player hear and see of their controls: the click of the options page's
// toggle and of leaving the options list, the topic page's arrows on activation, the mode page's
// arrows while the stylus is on them and the page's own sprite let go when the page closes.
#include <map>
#include <string>
#include <vector>

#include "device/media.h"
#include "game/screens/screens.h"
#include "game/script/actions.h"
#include "game/sound_server.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

constexpr int32_t kClickSound = 115;
constexpr int32_t kPageSpriteEntry = 100;
constexpr int32_t kOptionOn = 0x1109;
constexpr int32_t kOptionOff = 0x1104;
// The page arrows' looks: (released, pressed) for the left arrow, then for the right one.
constexpr int32_t kLeftReleased = 0;
constexpr int32_t kLeftPressed = 1;
constexpr int32_t kRightReleased = 2;
constexpr int32_t kRightPressed = 3;

// The screens over a location, with a click among the game data (entry 115) and a sound output the
// test drives itself.
class GuiPageLooksTest : public WithSoundsHeard<ScreenOverLocationTest> {
protected:
    std::vector<int32_t> soundEntries() const override { return {kClickSound}; }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = WithSoundsHeard::gameData();
        // A page's own sprite: one 4 x 4 module in one palette.
        SpriteDefinition sprite;
        sprite.modules = {{4, 4, std::vector<uint8_t>(16, 1), std::nullopt}};
        sprite.elements = {{0, 0, 0, 0}};
        sprite.frames = {{1, 0}};
        sprite.palettes = {{0, 0xFFFFFFFF}};
        packs[0][kPageSpriteEntry] = buildSprite(sprite);
        return packs;
    }

    // Nothing playing, and the last start long enough ago that the next one is not dropped.
    void quiet() {
        const uint8_t enabled = SoundServer::statics.soundEnabled;
        SoundServer::statics.soundEnabled = 1;
        SoundServer::stopSound();
        SoundServer::statics.soundEnabled = enabled;
        m_clock.advance(1000);
    }
    bool clickHeard() { return SoundServer::isPlaying(kClickSound); }
};

TEST_F(GuiPageLooksTest, TheOptionToggleClicksWhenSoundIsOnAfterIt) {
    struct Case {
        const char* name;
        int32_t row;
        bool soundOn;
        bool optionOn;
        bool clicked;
        bool soundOnAfter;
    };
    const Case cases[] = {
        {"sound switched off", 0, true, true, false, false},
        {"sound switched on", 0, false, false, true, true},
        {"another option with sound on", 2, true, false, true, true},
        {"another option with sound off", 2, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundServer::statics.soundEnabled = c.soundOn ? 1 : 0;
        statics.pageRow = c.row;
        Game::setElementParam(GUI_PAGE_OPTIONS, 12 + c.row, c.optionOn ? kOptionOn : kOptionOff);
        quiet();
        if (c.soundOn) {
            SoundServer::playSound(kClickSound, 1);  // something playing that switching off stops
            ASSERT_TRUE(clickHeard());
            m_clock.advance(1000);
        }
        Game::doAction(ACTION_TOGGLE_OPTION, 0);
        EXPECT_EQ(Game::getElementParam(GUI_PAGE_OPTIONS, 12 + c.row), c.optionOn ? kOptionOff : kOptionOn);
        EXPECT_EQ(SoundServer::statics.soundEnabled != 0, c.soundOnAfter);
        EXPECT_EQ(clickHeard(), c.clicked);
    }
}

TEST_F(GuiPageLooksTest, LeavingTheOptionsListClicksWhenSoundIsOn) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        enterLocationView();
        // Three options whose action does nothing.
        ShortArray* items = shortArrayOf(
            {4, 0x300, ACTION_NONE, 0, 4, 0x301, ACTION_NONE, 0, 2, 0x302, ACTION_NONE, 0});
        (*statics.references.listSources)[2] = items;
        SoundServer::statics.soundEnabled = soundOn ? 1 : 0;
        quiet();
        Game::openGuiPage(GUI_PAGE_OPTIONS_LIST, 0, false);
        update();
        ASSERT_FALSE(clickHeard());
        updateWithKeys(KEYS_SELECT);
        EXPECT_EQ(clickHeard(), soundOn);
    }
}

}  // namespace

namespace {

class GuiPageArrowLooksTest : public GuiPageLooksTest {
protected:
    void SetUp() override {
        GuiPageLooksTest::SetUp();
        makeMarkers();
    }
    // Which looks of the two arrows show: "L" or "l" for the left arrow pressed or released, "R" or
    // "r" for the right one, "-" for a pair that shows neither.
    std::string arrowLooks() const {
        std::string looks;
        looks += pageArrowVisible(kLeftPressed) ? "L" : "";
        looks += pageArrowVisible(kLeftReleased) ? "l" : "";
        looks += pageArrowVisible(kLeftPressed) || pageArrowVisible(kLeftReleased) ? "" : "-";
        looks += pageArrowVisible(kRightPressed) ? "R" : "";
        looks += pageArrowVisible(kRightReleased) ? "r" : "";
        looks += pageArrowVisible(kRightPressed) || pageArrowVisible(kRightReleased) ? "" : "-";
        return looks;
    }
    void showLooks(bool leftPressed, bool rightPressed) {
        ShortArray* instances = statics.references.pageArrowInstances;
        Game::setSpriteInstanceVisible((*instances)[kLeftReleased], !leftPressed);
        Game::setSpriteInstanceVisible((*instances)[kLeftPressed], leftPressed);
        Game::setSpriteInstanceVisible((*instances)[kRightReleased], !rightPressed);
        Game::setSpriteInstanceVisible((*instances)[kRightPressed], rightPressed);
    }
};

TEST_F(GuiPageArrowLooksTest, TheTopicPageShowsItsArrowsReleasedWhenActivated) {
    struct Case {
        const char* name;
        bool leftPressed;
        bool rightPressed;
    };
    const Case cases[] = {{"both pressed", true, true}, {"the left pressed", true, false}, {"the right pressed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::openGuiPage(GUI_PAGE_TOPICS, 0, false);
        showLooks(c.leftPressed, c.rightPressed);
        Game::sendStateMessage(level(), MSG_ACTIVATE);
        EXPECT_EQ(arrowLooks(), "lr");
        Game::popState();
    }
}

// A page's arrows look pressed while the stylus is strictly inside their areas, and let go once it
// lifts. The mode page (over the main menu) has them at (166, 120) and (550, 120), 83 x 75; a plain
// page at (0, 187) and (716, 187), 83 x 67, though its left one takes taps over 75 only.
TEST_F(GuiPageArrowLooksTest, APagesArrowsShowThePressedLookWhileTouched) {
    struct Case {
        const char* name;
        int32_t page;
        int32_t x;
        int32_t y;
        const char* looks;
    };
    const Case cases[] = {
        {"mode page: on the left arrow", GUI_PAGE_MODE, 200, 150, "Lr"},
        {"mode page: just inside the left arrow's top left corner", GUI_PAGE_MODE, 167, 121, "Lr"},
        {"mode page: on the left arrow's top left corner, which is outside", GUI_PAGE_MODE, 166, 120, "lr"},
        {"mode page: on the left arrow's bottom right corner", GUI_PAGE_MODE, 248, 194, "Lr"},
        {"mode page: just right of the left arrow", GUI_PAGE_MODE, 249, 150, "lr"},
        {"mode page: just below the left arrow", GUI_PAGE_MODE, 200, 195, "lr"},
        {"mode page: on the right arrow", GUI_PAGE_MODE, 590, 150, "lR"},
        {"mode page: on the right arrow's bottom right corner", GUI_PAGE_MODE, 632, 194, "lR"},
        {"mode page: just left of the right arrow", GUI_PAGE_MODE, 549, 150, "lr"},
        {"mode page: between the arrows", GUI_PAGE_MODE, 400, 150, "lr"},
        {"plain page: on the left arrow", GUI_PAGE_TITLE, 30, 200, "Lr"},
        {"plain page: on the left arrow's bottom right corner", GUI_PAGE_TITLE, 82, 253, "Lr"},
        {"plain page: just right of the left arrow", GUI_PAGE_TITLE, 83, 200, "lr"},
        {"plain page: just below the left arrow", GUI_PAGE_TITLE, 30, 254, "lr"},
        {"plain page: on the left arrow's top edge, which is outside", GUI_PAGE_TITLE, 30, 187, "lr"},
        {"plain page: on the right arrow", GUI_PAGE_TITLE, 750, 200, "lR"},
        {"plain page: just inside the right arrow's top left corner", GUI_PAGE_TITLE, 717, 188, "lR"},
        {"plain page: on the right arrow's bottom right corner", GUI_PAGE_TITLE, 798, 253, "lR"},
        {"plain page: on the right arrow's left edge, which is outside", GUI_PAGE_TITLE, 716, 200, "lr"},
        {"plain page: just below the right arrow", GUI_PAGE_TITLE, 750, 254, "lr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.inMainMenu = c.page == GUI_PAGE_MODE ? 1 : 0;
        Game::openGuiPage(c.page, 0, false);
        update();
        showLooks(true, true);
        stylusAt(c.x, c.y, POINTER_PRESSED);
        update();
        EXPECT_EQ(arrowLooks(), c.looks);
        stylusUp();
        update();
        EXPECT_EQ(arrowLooks(), "lr") << "released again once the stylus is lifted";
        while (Game::topStateId() == STATE_GUI_PAGE) {
            Game::popState();
        }
    }
    statics.inMainMenu = 0;
}

}  // namespace

namespace {

TEST_F(GuiPageLooksTest, APageLetsGoOfItsOwnSpriteWhenItCloses) {
    struct Case {
        const char* name;
        int32_t page;
        int32_t sprite;
        bool released;
    };
    const Case cases[] = {
        {"a plain page with a sprite", 12, kPageSpriteEntry, true},
        {"the topic page with a sprite", GUI_PAGE_TOPICS, kPageSpriteEntry, true},
        {"a plain page without one keeps the last", 12, 0, false},
    };
    ObjectArray* icons = statics.references.iconSprites;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*icons)[1] = Game::loadSprite(kPageSpriteEntry, 0, true, false);
        Game::openGuiPage(c.page, c.sprite, false);
        update();
        auto* sprite = static_cast<Sprite*>((*icons)[1]);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->imageCaches, nullptr) << "the page's sprite is ready to draw";
        EXPECT_NE((*sprite->imageCaches)[0], nullptr) << "in its first palette";
        Game::popState();
        EXPECT_EQ(sprite->imageCaches == nullptr, c.released);
    }
}

}  // namespace
