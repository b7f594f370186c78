// The first screen (state 4): the maker's logo, then the title logo while the fonts, the data-entry
// count and the loading screens' texts come in, then a notice; it builds the start-up loading
// program and hands over to the loading state, whose last step asks the sound question.
//
// Each logo stays at least three seconds and until its animation has ended (its instance posts
// event 4 once); the notice stays three seconds. The frame counter is the loading program's count
// byte, which no program uses until this screen builds one. It is read as an unsigned byte: after
// the second update it is parked at 0x9C and counts to 0x9D, which a signed read would take for -99
// and count back up through the jobs of phase 1.
#include <algorithm>
#include <initializer_list>

#include "device/lcdui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/sprite_instances.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/location.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/application.h"
#include "runtime/debug.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

enum Phase : int32_t { PHASE_MAKER_LOGO = 0, PHASE_TITLE_LOGO = 1, PHASE_NOTICE = 2 };

constexpr int32_t kLogoPack = 8;
constexpr int32_t kMakerLogoEntry = 47;
constexpr int32_t kTitleLogoEntry = 48;
constexpr int32_t kShortestShow = 3000;
constexpr int32_t kCounterParked = 0x9C;
constexpr int32_t kLoadingTextsPack = 2;
constexpr int32_t kLoadingTextsEntry = 21;
constexpr int32_t kNoticeText = 0x1517;
constexpr int32_t kNoticeFlags = 0xA40;
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFE);
constexpr int32_t kSizeTrace = 88;
constexpr int32_t kSizeSeparatorTrace = 89;

int32_t counter() { return static_cast<uint8_t>(statics.loadingCount); }
void setCounter(int32_t value) { statics.loadingCount = static_cast<int8_t>(value); }

// Traces the logo's size, then shows it held on its last step in the middle of the screen. False,
// with a report, when the data has no such logo.
bool showLogo(int32_t entry) {
    Sprite* logo = Game::loadSprite(entry, 0, true, false);
    references.logoSprite = logo;
    if (logo == nullptr) {
        debugPrint("start-up: the logo of sprite entry %d is missing; the screen goes on without it",
                   static_cast<int>(entry));
        return false;
    }
    Game::getFrameRect(logo, 0, 0);
    IntArray& rect = *references.frameRect;
    const int32_t x = rect[0];
    const int32_t y = rect[1];
    const int32_t w = rect[2];
    const int32_t h = rect[3];
    if (java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out; out != nullptr) {
        java_io_PrintStream::print(out, StaticClass::getStringConstant(kSizeTrace));
        java_io_PrintStream::print(out, x);
        for (int32_t value : {y, w}) {
            java_io_PrintStream::print(out, StaticClass::getStringConstant(kSizeSeparatorTrace));
            java_io_PrintStream::print(out, value);
        }
        java_io_PrintStream::print(out, StaticClass::getStringConstant(kSizeSeparatorTrace));
        java_io_PrintStream::println(out, h);
    }
    Game::newSpriteInstance(references.logoSprite, 0, kGameWidth / 2 - w / 2, kGameHeight / 2 - h / 2, 0, 0, END_HOLD,
                            false, false, -1, -1, EVENT_CURSOR_ANIMATION_ENDED | EVENT_ONCE, 0);
    return true;
}

void dropLogo() {
    Game::endSpriteInstances(references.logoSprite, -1);
    references.logoSprite = nullptr;
    java_lang_System::gc();
}

void restartPhase(int32_t phase) {
    statics.logoPhase = phase;
    setCounter(0);
    statics.logoAnimEnded = 0;
    statics.logoTime = 0;
}

// A phase begins with its logo; a missing logo has no animation to wait for (no instance would ever
// post its end), so the phase lasts its three seconds and its jobs.
void beginPhase(int32_t phase, bool logoShown) {
    restartPhase(phase);
    statics.logoAnimEnded = logoShown ? 0 : 1;
}

// Counts the frame and notices the end of the logo's animation.
void countFrame() {
    setCounter(counter() + 1);
    if (statics.logoAnimEnded == 0) {
        statics.logoAnimEnded = Game::removeEvent(EVENT_CURSOR_ANIMATION_ENDED) ? 1 : 0;
    }
}

bool logoDone() { return statics.logoTime >= kShortestShow && statics.logoAnimEnded != 0 && statics.loadingCount < 0; }

void update() {
    statics.logoTime = std::max(statics.logoTime, 0) + statics.frameDelta;
    switch (statics.logoPhase) {
        case PHASE_MAKER_LOGO:
            if (counter() > 1) {
                setCounter(kCounterParked);
            }
            countFrame();
            if (logoDone()) {
                dropLogo();
                beginPhase(PHASE_TITLE_LOGO, showLogo(kTitleLogoEntry));
            }
            break;
        case PHASE_TITLE_LOGO:
            switch (counter()) {
                case 0: Game::loadFonts(); break;
                case 1: Game::countDataEntries(); break;
                case 2: Game::reloadTextPacks(kLoadingTextsPack, kLoadingTextsEntry); break;
                default: setCounter(kCounterParked); break;
            }
            countFrame();
            if (logoDone()) {
                dropLogo();
                restartPhase(PHASE_NOTICE);
            }
            break;
        case PHASE_NOTICE:
            if (statics.logoTime >= kShortestShow) {
                // The two logos' slots keep no sprite alive.
                ObjectArray* sprites = references.spriteInstanceSprite;
                for (int32_t slot = 0; sprites != nullptr && slot < 2; ++slot) {
                    (*sprites)[slot] = nullptr;
                }
                java_lang_System::gc();
                world::buildStartupProgram();
                Game::switchState(STATE_LOADING_PROGRAM);
            }
            break;
        default:
            break;
    }
}

void paintLogos() {
    Graphics* g = references.drawGraphics;
    if (g == nullptr) {
        return;
    }
    Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
    Graphics::setColor(g, statics.logoPhase == PHASE_NOTICE ? 0 : kWhite);
    Graphics::fillRect(g, 0, 0, kGameWidth, kGameHeight);
    if (statics.logoPhase == PHASE_NOTICE) {
        Game::drawTextById(kNoticeText, 0, 0, kGameWidth, kGameHeight, kNoticeFlags);
    }
}

}  // namespace

void Game::showStartupLogos(int32_t, int32_t message) {
    switch (message) {
        case MSG_ENTER:
            drawing::resetSpriteInstances();
            loadDataPack(kLogoPack);
            beginPhase(PHASE_MAKER_LOGO, showLogo(kMakerLogoEntry));
            break;
        case MSG_ACTIVATE:
            if (references.logoSprite != nullptr) {
                setSpriteInstanceVisible(findSpriteInstance(references.logoSprite, -1), true);
            }
            break;
        case MSG_UPDATE: update(); break;
        case MSG_PAINT: paintLogos(); break;
        case MSG_EXIT: {
            freeDataPack(kLogoPack);
            // The start-up program loads the fonts again.
            if (ObjectArray* fonts = references.fonts; fonts != nullptr && fonts->length > 1) {
                (*fonts)[1] = nullptr;
            }
            java_lang_System::gc();
            break;
        }
        default:
            break;
    }
}
