// The sub-views over a location: the two games' soft keys are the entries their background actor
// names, the right one from its eleventh extra word and the left one from its twelfth; the slider
// offers the leaving entry on the right whatever its location's background names.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/minigames/minigame_scene.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/game/sounds_heard.h"

namespace {

constexpr int16_t kRightEntry = 3;
constexpr int16_t kLeftEntry = 2;

class SubViewSoftkeysTest : public ScreenOverLocationTest {
protected:
    // The background actor of the current slot: no camera start, no shortcut buttons, no music,
    // the two soft keys.
    void setBackground(int16_t music = -1) {
        CActor* background = makeActor(ActorRecord(kBackgroundWords)
                                           .with(ActorWord::id, 1)
                                           .with(BackgroundWord::cameraX, 400)
                                           .with(BackgroundWord::cameraY, 162)
                                           .with(BackgroundWord::title, -1)
                                           .with(BackgroundWord::rightSoftkey, kRightEntry)
                                           .with(BackgroundWord::leftSoftkey, kLeftEntry)
                                           .with(BackgroundWord::music, music));
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.backgroundActors = slots;
        (*slots)[statics.sceneSlot] = background;
    }
};

TEST_F(SubViewSoftkeysTest, EachSubViewTakesItsBackgroundsSoftkeysSideForSide) {
    for (const SubView& c : kSubViews) {
        if (c.handler == &Game::sliderViewState) {
            continue;
        }
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        Game::setSoftkeys(-1, -1);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ(statics.rightSoftkey, kRightEntry);
        EXPECT_EQ(statics.leftSoftkey, kLeftEntry);
        EXPECT_NE(statics.rightSoftkeyFrame, 0) << "the right button's look";
        EXPECT_NE(statics.leftSoftkeyFrame, 0) << "the left button's look";
    }
}

// The slider is a screen over its location's own view, whose background names the location's soft
// keys ("Menu"): it offers entry 3 on the right, the one the screens left with the right softkey show
// ("Back" as in the games), and nothing on the left.
TEST_F(SubViewSoftkeysTest, TheSliderOffersTheLeavingSoftkeyNotItsLocations) {
    statics.sceneSlot = 0;
    setBackground();
    Game::setSoftkeys(-1, -1);
    Game::sliderViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ(statics.rightSoftkey, 3);
    EXPECT_EQ(statics.leftSoftkey, 0);
}

// The comparison and the pair game start their background's music when it is due; the slider has
// none of its own, and a background without music leaves it due.
TEST_F(SubViewSoftkeysTest, TheComparisonAndThePairGameStartTheirMusicWhenDue) {
    const bool starts[] = {true, true, false};
    static_assert(std::size(starts) == std::size(kSubViews));
    for (std::size_t i = 0; i < std::size(kSubViews); ++i) {
        for (const int16_t music : {int16_t{0}, int16_t{-1}}) {
            SCOPED_TRACE(testing::Message() << kSubViews[i].name << ", music " << music);
            statics.sceneSlot = 0;
            setBackground(music);
            statics.musicPending = 1;
            kSubViews[i].handler(level(), MSG_ACTIVATE);
            EXPECT_EQ(statics.musicPending, starts[i] && music != -1 ? 0 : 1);
        }
    }
}

// On activation each sub-view shows its own bar (its text and its centre icon), starts its scroll at
// the scene's left edge, redraws its timer bar (the slider has none) and makes the cursor's four
// hotspot indicators afresh, hidden, each with its own animation.
TEST_F(SubViewSoftkeysTest, EachSubViewShowsItsBarAndMakesTheCursorIndicatorsHidden) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
        int32_t barText;
        int32_t scrollRight;  // the scroll starts at 0
        bool timerRedrawn;
        bool overlayRedrawn;
        bool softkeysDrawn;
        int32_t sceneWidth;
        bool tilesAfresh;  // the tile cache drawn afresh
    };
    // The pair game's board is one screen wide; the others scroll over the scene (1200 wide here).
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState, 0x1B07, 1200, true, true, true, 1200, true},
        {"the pair game", &Game::pairGameViewState, 0x1B07, 800, true, true, true, 800, true},
        {"the slider", &Game::sliderViewState, 0x1709, 1200, false, false, false, 1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE, -1);
        Game::setElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT, -1);
        ShortArray* slots = statics.references.cursorInstances;
        for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
            (*slots)[index] = -1;
        }
        statics.sceneWidth = 1200;
        statics.scrollLeft = 50;
        statics.scrollRight = -1;
        (*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] = 0;
        (*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] = 0;
        statics.softkeyLayerActive = -1;  // as the loading state leaves it
        statics.lastTileColumn = 7;
        // The cursor showing another look (a tool's) before: the view starts it afresh, idle.
        Game::showCursorInstance(static_cast<Sprite*>((*statics.references.uiSprites)[kCursorSprite]), CURSOR_MAIN, 3,
                                 END_LOOP, 0);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ(Game::getSpriteInstanceAnim((*slots)[CURSOR_MAIN]), 0) << "the cursor idle";
        EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}),
                  (std::vector<int32_t>{0, c.scrollRight}));
        EXPECT_EQ(((*statics.references.guiRedrawMode)[GUI_LAYER_TIMER] & GUI_REDRAW_FULL) != 0, c.timerRedrawn);
        EXPECT_EQ(((*statics.references.guiRedrawMode)[GUI_LAYER_OVERLAY] & GUI_REDRAW_FULL) != 0, c.overlayRedrawn)
            << "the HUD drawn whole";
        EXPECT_EQ(statics.sceneWidth, c.sceneWidth) << "the pair game's board is one screen wide";
        EXPECT_EQ(statics.lastTileColumn != 7, c.tilesAfresh) << "the tile cache drawn afresh";
        EXPECT_EQ(statics.softkeyLayerActive, c.softkeysDrawn ? 0 : -1) << "the soft key bar drawn again (the slider leaves it as it is)";
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT), c.barText);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_CENTRE), BAR_ICON_IDLE);
        for (int32_t index = CURSOR_FIRST_INDICATOR; index < kCursorSlots; ++index) {
            const int32_t slot = (*slots)[index];
            ASSERT_GE(slot, 0) << "indicator " << index;
            EXPECT_EQ(Game::getSpriteInstanceAnim(slot), index + 4) << "indicator " << index;
            EXPECT_FALSE(Game::isSpriteInstanceVisible(slot)) << "indicator " << index;
        }
    }
    // The board is one screen wide also when the view comes back with a scroll of its own.
    statics.scrollLeft = 50;
    statics.scrollRight = 900;
    Game::pairGameViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ((std::vector<int32_t>{statics.scrollLeft, statics.scrollRight}), (std::vector<int32_t>{0, 800}));
}

// The comparison and the pair game show the HUD's hint and its parameter (none) over the scene, and
// the scene's title as the label.
TEST_F(SubViewSoftkeysTest, TheGameSubViewsShowTheHintWithoutParameterAndTheTitle) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
    };
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState},
        {"the pair game", &Game::pairGameViewState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        setRecordWord(static_cast<CActor*>((*statics.references.backgroundActors)[0]), BackgroundWord::title, 77);
        for (const int32_t element : {GUI_OVERLAY_HINT, GUI_OVERLAY_HINT_PARAM}) {
            Game::hideElement(GUI_LAYER_OVERLAY, element);
        }
        Game::setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, 5);
        Game::setElementType(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GUI_TYPE_TEXT + 1);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT));
        EXPECT_TRUE(Game::isElementVisible(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM));
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM), -1);
        EXPECT_EQ(Game::getElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL), 77);
        EXPECT_EQ(field(GUI_LAYER_OVERLAY, GUI_OVERLAY_LABEL, GuiElement::TYPE), GUI_TYPE_TEXT) << "drawn as a text";
        EXPECT_EQ(statics.hudLabel, 77);
    }
}

// On activation each sub-view's view is centred on its background's camera point (400, 162); the
// comparison and the pair game keep the camera there, the slider aims it at its own point (750, 195).
TEST_F(SubViewSoftkeysTest, EachSubViewCentresItsViewOnItsBackgroundsCameraPoint) {
    struct Case {
        const char* name;
        void (*handler)(int32_t, int32_t);
        int32_t cameraX, cameraY;
    };
    const Case cases[] = {
        {"the picture comparison", &Game::comparisonViewState, 400, 162},
        {"the pair game", &Game::pairGameViewState, 400, 162},
        {"the slider", &Game::sliderViewState, 750, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.sceneSlot = 0;
        setBackground();
        statics.sceneWidth = 1200;
        statics.scrollLeft = 0;
        statics.scrollRight = -1;
        statics.sceneHeight = 480;
        Game::setCameraNow(600, 300);
        Game::setViewport(10, 20, 300, 200);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ((std::vector<int32_t>{statics.viewX, statics.viewY, statics.viewWidth, statics.viewHeight}),
                  (std::vector<int32_t>{0, 64, 800, 324}))
            << "the scene's band under the HUD";
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), (std::vector<int32_t>{400, 162}));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{c.cameraX, c.cameraY}));
    }
}

// The comparison and the pair game come in over a location with a scroll range of its own: entering
// drops that range, so that the activation centres the view and the camera on the background's camera
// point (400, 162).
TEST_F(SubViewSoftkeysTest, TheGameSubViewsComeInWithTheCameraOnTheirBackgroundsPoint) {
    for (const GameSubView& c : kGameSubViews) {
        SCOPED_TRACE(c.name);
        statics.scrollLeft = 100;
        statics.scrollRight = 700;  // the location below's range
        states::writeSceneParams({.location = c.location});
        Game::pushState(c.state);
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
        Game::popState();
        ASSERT_EQ(Game::topStateId(), c.state);
        statics.sceneSlot = 0;
        setBackground();
        statics.sceneWidth = 1200;
        statics.sceneHeight = 480;
        Game::setCameraNow(600, 300);
        c.handler(level(), MSG_ACTIVATE);
        EXPECT_EQ((std::vector<int32_t>{statics.viewCentreX, statics.viewCentreY}), (std::vector<int32_t>{400, 162}));
        EXPECT_EQ((std::vector<int32_t>{statics.cameraX, statics.cameraY}), (std::vector<int32_t>{400, 162}));
        Game::popState();
    }
}

// While the pictures are compared the comparison offers only its background's right soft key.
TEST_F(SubViewSoftkeysTest, TheComparisonsScanOffersOnlyTheRightSoftkey) {
    statics.sceneSlot = 0;
    setBackground();
    // A tile cache not drawn yet: the scan waits.
    IntArray* tileWidths = intArrayOf({10});
    statics.references.sceneTileWidth = tileWidths;
    IntArray* tileHeights = intArrayOf({10});
    statics.references.sceneTileHeight = tileHeights;
    statics.tileCacheWidth = 100;
    statics.tileCacheHeight = 100;
    statics.lastTileColumn = -10;
    statics.lastTileRow = -10;
    Game::setSoftkeys(7, 8);
    statics.minigamePhase = 2;
    Game::comparisonViewState(level(), MSG_UPDATE);
    EXPECT_EQ((std::vector<int32_t>{statics.rightSoftkey, statics.leftSoftkey}), (std::vector<int32_t>{kRightEntry, 0}));
}

// The comparison's activation hides the cursor: the pictures are looked at, not pointed at.
TEST_F(SubViewSoftkeysTest, TheComparisonsActivationHidesTheCursor) {
    statics.sceneSlot = 0;
    setBackground();
    ShortArray* cursor = statics.references.cursorInstances;
    ASSERT_NE(cursor, nullptr);
    statics.cursorOff = 0;
    statics.cursorBlocked = 0;
    Game::comparisonViewState(level(), MSG_ACTIVATE);
    for (int32_t i = 0; i < cursor->length; ++i) {
        EXPECT_FALSE(Game::isSpriteInstanceVisible((*cursor)[i])) << i;
    }
    EXPECT_NE(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the cursor stays hidden";
}

// The board is played on its cards: each of its frames puts the main cursor away and leaves its
// companion as it is.
TEST_F(SubViewSoftkeysTest, EachBoardFrameHidesTheMainCursor) {
    statics.sceneSlot = 0;
    setBackground();
    Game::resetCursor();
    ShortArray* cursor = statics.references.cursorInstances;
    for (const int32_t index : {CURSOR_MAIN, CURSOR_COMPANION}) {
        ASSERT_GE((*cursor)[index], 0) << index;
        Game::setSpriteInstanceVisible((*cursor)[index], true);
    }
    statics.minigamePhase = 5;  // won: no timer step
    Game::pairGameViewState(level(), MSG_UPDATE);
    EXPECT_FALSE(Game::isSpriteInstanceVisible((*cursor)[CURSOR_MAIN]));
    EXPECT_TRUE(Game::isSpriteInstanceVisible((*cursor)[CURSOR_COMPANION]));
}

// The comparison's activation checks the scene's triggers: a rule without conditions on a selectable
// actor starts its script.
TEST_F(SubViewSoftkeysTest, TheComparisonsActivationChecksTheTriggers) {
    loadLongScripts({77});
    Game::endAllScripts();
    statics.sceneSlot = 0;
    setBackground();
    ObjectArray* slots = newObjectArray(0, 4);
    statics.references.kind8Actors = slots;
    ObjectArray* triggers = newObjectArray(0, 1);
    (*slots)[0] = triggers;
    CActor* trigger = ActorRecord(9).with(ActorWord::state, ACTOR_SELECTABLE).build();
    (*triggers)[0] = trigger;
    ObjectArray* rules = newObjectArray(0, 1);
    statics.references.actorTriggers = rules;
    IntArray* rule = intArrayOf({0, 77});
    (*rules)[0] = rule;
    Game::comparisonViewState(level(), MSG_ACTIVATE);
    EXPECT_TRUE(Game::isScriptRunning(Game::findScript(77)));
}

// Entering the comparison loads its pictures' pack (12) in a program that keeps the location's views,
// over the comparison's own screen layer, with no hotspot selected; leaving it brings the location
// below back.
TEST_F(SubViewSoftkeysTest, EnteringTheComparisonLoadsItsPackAndLeavingBringsTheLocationBack) {
    statics.currentLocation = 2;
    statics.selectedActor = 5;
    states::writeSceneParams({.location = LOCATION_COMPARISON});
    Game::pushState(STATE_PICTURE_COMPARISON);
    ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
    std::vector<std::pair<int32_t, int32_t>> program;
    for (int32_t i = 0; i < statics.loadingCount; ++i) {
        program.emplace_back((*statics.references.loadingOps)[i], (*statics.references.loadingArgs)[i]);
    }
    EXPECT_NE(std::find(program.begin(), program.end(), std::make_pair(STEP_LOAD_PACK, 12)), program.end());
    EXPECT_EQ(std::count_if(program.begin(), program.end(), [](const auto& step) { return step.first == STEP_CLEAR_SNAPSHOTS; }), 0);
    EXPECT_EQ((*statics.references.stateLayer)[level() - 1], GUI_LAYER_COMPARISON);
    EXPECT_EQ(statics.selectedActor, -1);
    EXPECT_EQ(statics.currentLocation, LOCATION_COMPARISON);
    Game::popState();
    Game::popState();
    EXPECT_EQ(statics.currentLocation, 2);
}

// Each sub-view, deactivated or left, has the view below place its cursor afresh when it comes back.
TEST_F(SubViewSoftkeysTest, EachSubViewLeavesTheViewBelowToPlaceItsCursorAfresh) {
    for (const SubView& c : kSubViews) {
        for (const int32_t message : {MSG_DEACTIVATE, MSG_EXIT}) {
            SCOPED_TRACE(std::string(c.name) + (message == MSG_EXIT ? ", left" : ", deactivated"));
            statics.viewInitialised = 1;
            c.handler(level(), message);
            EXPECT_EQ(statics.viewInitialised, 0);
        }
    }
}

// The slider shows the HUD's overlay and its bottom bar.
TEST_F(SubViewSoftkeysTest, TheSliderShowsTheOverlayAndTheBar) {
    statics.sceneSlot = 0;
    setBackground();
    statics.showLayer12 = 0;
    statics.showLayer10 = 0;
    Game::sliderViewState(level(), MSG_ACTIVATE);
    EXPECT_EQ(statics.showLayer12, 1);
    EXPECT_EQ(statics.showLayer10, 1);
}

// The sub-views with two sounds among the data (entries 121 and 122) and a sound output the test
// drives itself.
class SubViewMusicTest : public WithSoundsHeard<SubViewSoftkeysTest> {
protected:
    static constexpr int16_t kMusic = 121;
    static constexpr int16_t kOther = 122;
    std::vector<int32_t> soundEntries() const override { return {kMusic, kOther}; }
};

// The comparison's and the pair game's music, when due, takes over from what plays and is played once;
// a sound started a moment before (too soon for another to start) is cut all the same.
TEST_F(SubViewMusicTest, TheGameSubViewsMusicTakesOverFromWhatPlays) {
    struct Case {
        const char* name;
        int32_t wait;  // milliseconds between the other sound's start and the activation
        bool musicHeard;
    };
    const Case cases[] = {{"a second after another sound", 1000, true}, {"20 ms after another sound", 20, false}};
    for (const SubView& view : {kSubViews[0], kSubViews[1]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << view.name << ", " << c.name);
            SoundServer::stopSound();
            m_clock.advance(1000);
            SoundServer::playSound(kOther, 1);
            ASSERT_TRUE(SoundServer::isPlaying(kOther));
            m_clock.advance(c.wait);
            statics.sceneSlot = 0;
            setBackground(kMusic);
            statics.musicPending = 1;
            view.handler(level(), MSG_ACTIVATE);
            EXPECT_FALSE(SoundServer::isPlaying(kOther));
            EXPECT_EQ(SoundServer::isPlaying(kMusic), c.musicHeard);
            if (c.musicHeard) {
                EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << "played once";
            }
        }
    }
}

}  // namespace
