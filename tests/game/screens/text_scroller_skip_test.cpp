// The text scroller's skip: a script gives it the skip soft key (else its layer's pair shows), a
// proceed event posted while it runs skips it, and the skip starts the next lists at their top.
#include "game/events.h"
#include "game/states.h"
#include "tests/game/screens/text_scroller_test_support.h"
#include "tests/support/java_values.h"

namespace {

class TextScrollerSkipTest : public TextScrollerFixture {};

TEST_F(TextScrollerSkipTest, AScriptGivesTheScrollerItsSkipSoftkey) {
    struct Case {
        const char* name;
        int8_t scriptSoftkeys;
        bool skipKey;
    };
    const Case cases[] = {{"set by a script", 1, true}, {"not set", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll("One");
        Game::setSoftkeys(5, 3);
        statics.scrollerSoftkeys = c.scriptSoftkeys;
        statics.softkeyBarDirty = 0;
        update();
        EXPECT_EQ(statics.rightSoftkey == kSkipEntry, c.skipKey);
        EXPECT_EQ(stringOf(statics.references.rightSoftkeyShown) == "K22", c.skipKey) << "the skip key's label";
        if (!c.skipKey) {
            EXPECT_EQ(stringOf(statics.references.rightSoftkeyShown), "K7") << "the scroller layer's own pair";
            EXPECT_EQ(stringOf(statics.references.leftSoftkeyShown), "K4") << "the scroller layer's own pair";
        }
        if (c.skipKey) {
            EXPECT_EQ(stringOf(statics.references.leftSoftkeyShown), "K0");
            EXPECT_EQ(statics.leftSoftkey, 0);
            EXPECT_NE(statics.rightSoftkeyFrame, 0) << "the right button's look";
            EXPECT_EQ(statics.softkeyBarDirty, 1);
        }
    }
    // Leaving the scroller takes the script's choice back.
    statics.scrollerSoftkeys = 1;
    Game::switchState(STATE_UNHANDLED_9, true);
    EXPECT_EQ(statics.scrollerSoftkeys, 0);
}

// A proceed event (a script's skip) posted while the scroller runs skips it; one left from before it
// was entered does not.
TEST_F(TextScrollerSkipTest, OnlyAProceedEventPostedWhileItRunsSkipsIt) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "posted before" : "posted while it runs");
        if (before) {
            Game::postEvent(EVENT_PROCEED);
        }
        scroll("One");
        if (!before) {
            Game::postEvent(EVENT_PROCEED);
        }
        statics.listScroll = 3;
        update();
        EXPECT_EQ(statics.listScroll, before ? 3 : 0) << "the skip starts the next list from its first row";
    }
}

// The right soft key skips the scroller; the next list and the options page start from their first
// rows, as after the left soft key.
TEST_F(TextScrollerSkipTest, TheSkipStartsTheNextListsFromTheirFirstRows) {
    scroll("One");
    statics.listScroll = 3;
    statics.pageScroll = 3;
    statics.keysPressed = KEY_RIGHT_SOFTKEY;
    update();
    statics.keysPressed = 0;
    EXPECT_EQ(statics.listScroll, 0);
    EXPECT_EQ(statics.pageScroll, 0);
}

}  // namespace
