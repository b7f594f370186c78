// Connector, which opens nothing, and the platform request, with a fake browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/connections.h"
#include "device/midlet.h"
#include "platform/browser_launcher.h"
#include "runtime/string.h"
#include "tests/support/runtime_host.h"

namespace {

using io::Connector;

// Checks two ways out of the game, with a fake in place of the browser. Connector has to answer
// null for each name and mode tried, without an exception. platformRequest has to pass the URL to
// the launcher and, when that starts, end the game with status 0. The fixture gives
// platformRequest the fake launcher and recordEnd before each test, so ending the game adds an
// entry to one static list, which is cleared before each test and each case.
std::vector<int>& endedWith() {
    static std::vector<int> statuses;
    return statuses;
}

void recordEnd(int status) { endedWith().push_back(status); }

class ConnectionsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        endedWith().clear();
        setPlatformRequestServices({&m_browser, recordEnd});
    }
    void TearDown() override {
        // The services hold a pointer to m_browser, a member of this fixture, so they are reset
        // before it goes away.
        resetPlatformRequestServices();
        RuntimeTest::TearDown();
    }

    static String* text(const std::u16string& value) {
        return String::fromUnitPointer(value.data(), static_cast<int32_t>(value.size()));
    }

    FakeBrowserLauncher m_browser{true};
};

TEST_F(ConnectionsTest, ConnectorOpensNothing) {
    for (const char16_t* name : {u"http://example.test/", u"socket://host:80", u"file:///etc/passwd", u""}) {
        String* s = text(name);
        for (int32_t mode : {Connector::READ, Connector::WRITE, Connector::READ_WRITE}) {
            EXPECT_EQ(Connector::open(s, mode), nullptr);
        }
        EXPECT_EQ(Connector::open(s), nullptr);
        EXPECT_EQ(Connector::openInputStream(s), nullptr);
        EXPECT_EQ(Connector::openOutputStream(s), nullptr);
        EXPECT_EQ(Connector::openDataInputStream(s), nullptr);
        EXPECT_EQ(Connector::openDataOutputStream(s), nullptr);
    }
    // A null answer could also come with a pending exception; this rules that out for the whole
    // loop.
    EXPECT_EQ(m_application.m_pendingException, nullptr);
}

TEST_F(ConnectionsTest, APlatformRequestStartsTheBrowserAndEndsTheGame) {
    struct Case {
        const char* what;
        std::u16string url;
        bool browserStarts;
        bool answer;
        bool reachesBrowser;
    };
    const Case cases[] = {
        {"a plain URL", u"http://example.test/a b", true, true, true},
        {"shell text stays in its one argument", u"http://example.test/;rm -rf ~ `x` $(y)", true, true, true},
        {"the browser cannot start", u"http://example.test/", false, false, true},
        {"199 units fit", u"http://" + std::u16string(192, u'a'), true, true, true},
        {"200 units do not", u"http://" + std::u16string(193, u'a'), true, false, false},
        {"a leading dash is an option", u"--help", true, false, false},
    };
    for (const Case& c : cases) {
        m_browser.m_starts = c.browserStarts;
        m_browser.m_opened.clear();
        endedWith().clear();
        EXPECT_EQ(javax_microedition_midlet_MIDlet::platformRequest(nullptr, text(c.url)), c.answer) << c.what;
        EXPECT_EQ(m_browser.m_opened, c.reachesBrowser ? std::vector<std::u16string>{c.url} : std::vector<std::u16string>{})
            << c.what;
        EXPECT_EQ(endedWith(), c.answer ? std::vector<int>{0} : std::vector<int>{}) << c.what;
    }
    // The last case above left m_opened empty, so the check after this call speaks for the null
    // URL alone.
    EXPECT_FALSE(javax_microedition_midlet_MIDlet::platformRequest(nullptr, nullptr));
    EXPECT_TRUE(m_browser.m_opened.empty());
}

TEST(BrowserLauncherTest, AnOpenerThatCannotBeFoundAnswersFalse) {
    SpawnBrowserLauncher launcher("tidewatch-no-such-opener");
    EXPECT_FALSE(launcher.openUrl(u"http://example.test/"));
}

}  // namespace
