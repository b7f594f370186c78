// The Game canvas and its frame loop: the shell's main loop enters Game::run once, and each repaint
// runs Game::paint, one frame: time, input latch, the top state's update and paint into the
// 800 x 480 back buffer, and the back buffer drawn turned onto the portrait screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/midlet.h"
#include "game/game.h"
#include "game/states.h"
#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"

const javax_microedition_lcdui_Canvas::VirtualTable Game::virtualTable = {
    {
        {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Game::queryInterface},
        javax_microedition_lcdui_Displayable::getWidth,
        javax_microedition_lcdui_Displayable::getHeight,
    },
    javax_microedition_lcdui_Canvas::emptyHook,
    Game::keyPressed,
    Game::keyReleased,
    Game::pointerPressed,
    Game::pointerReleased,
    Game::pointerDragged,
    Game::showNotify,
    Game::hideNotify,
    Game::paint,
};

const RunnableInterfaceTable Game::runnableTable = {Game::run};

void Game::registerFields(Game* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->backBuffer)};
    registerReferenceFields(self, fields, 1);
}

const void** Game::queryInterface(Object* self, int32_t classId) {
    return classId == ClassId::java_lang_Runnable ? &static_cast<Game*>(self)->m_runnableInterface : nullptr;
}

void Game::trace(int32_t constant) {
    java_io_PrintStream* out = getStaticClass()->m_references.java_lang_System_out;
    if (out != nullptr) {
        java_io_PrintStream::println(out, StaticClass::getStringConstant(constant));
    }
}

namespace {

// Each turn of the loop pumps the events and waits as the thread's yield does, but never past the
// moment the next frame is due: a full wait when the last frame is 31 ms old would start the next
// one at 36 ms instead of 33, and the cap would give 27 frames a second instead of 30.
int64_t waitOfThisTurn() {
    if (Game::statics.paused != 0 || Game::statics.frameCapEnabled == 0) {
        return kIdleWaitMilliseconds;
    }
    const int64_t elapsed = java_lang_System::currentTimeMillis() - Game::statics.frameStartTime;
    if (elapsed < 0 || elapsed >= kFrameCapMilliseconds) {
        return 0;
    }
    return std::min<int64_t>(kIdleWaitMilliseconds, kFrameCapMilliseconds - elapsed);
}

// The back buffer as it was last turned onto the device's screen, and the address of the screen's
// pixels it went to (an identity only, never read through). Between frames nothing but this draw
// writes the screen, so while both are the same the screen shows the picture already: an idle menu
// is not turned again every frame. The comparison reads the picture in order; the turn writes it
// across the screen's rows and costs several times as much on the idle menu.
std::vector<uint8_t> turnedBackBuffer;
const void* turnedOnto = nullptr;

size_t pixelBytes(javax_microedition_lcdui_Image* image) {
    return static_cast<size_t>(image->m_stride) * static_cast<size_t>(image->m_height);
}

// The device's screen, drawn whole and untranslated, as the frame loop paints it.
bool drawsTheWholeScreen(javax_microedition_lcdui_Graphics* g) {
    using lcdui::Graphics;
    Application* application = Application::getInstance();
    javax_microedition_lcdui_Image* screen = g->m_target;
    return application != nullptr && screen != nullptr && screen == application->m_screenImage &&
           screen->m_pixels != nullptr && Graphics::getTranslateX(g) == 0 && Graphics::getTranslateY(g) == 0 &&
           Graphics::getClipX(g) == 0 && Graphics::getClipY(g) == 0 && Graphics::getClipWidth(g) == screen->m_width &&
           Graphics::getClipHeight(g) == screen->m_height;
}

// Nothing below allocates, so the payloads stay where they are.
bool turnedPictureIsOnScreen(javax_microedition_lcdui_Image* backBuffer, javax_microedition_lcdui_Graphics* g) {
    if (backBuffer == nullptr || backBuffer->m_pixels == nullptr || turnedOnto == nullptr || !drawsTheWholeScreen(g) ||
        g->m_target->m_pixels->m_data != turnedOnto) {
        return false;
    }
    const size_t size = pixelBytes(backBuffer);
    return turnedBackBuffer.size() == size && std::memcmp(backBuffer->m_pixels->m_data, turnedBackBuffer.data(), size) == 0;
}

void rememberTurnedPicture(javax_microedition_lcdui_Image* backBuffer, javax_microedition_lcdui_Graphics* g) {
    if (backBuffer == nullptr || backBuffer->m_pixels == nullptr || !drawsTheWholeScreen(g)) {
        Game::forgetTurnedPicture();
        return;
    }
    const auto* pixels = static_cast<const uint8_t*>(backBuffer->m_pixels->m_data);
    turnedBackBuffer.assign(pixels, pixels + pixelBytes(backBuffer));
    turnedOnto = g->m_target->m_pixels->m_data;
}

}  // namespace

void Game::forgetTurnedPicture() {
    turnedBackBuffer.clear();
    turnedOnto = nullptr;
}

void Game::run(const void** runnable) {
    auto* self = objectFromInterface<Game>(runnable);
    statics.frameStartTime = java_lang_System::currentTimeMillis();
    while (statics.references.gameThread != nullptr) {
        java_lang_Thread::sleep(waitOfThisTurn());
        if (statics.paused != 0) {
            java_lang_Thread::sleep(kPausedSleepMilliseconds);
            continue;
        }
        if (statics.frameCapEnabled != 0) {
            // A clock that went back draws at once.
            const int64_t elapsed = java_lang_System::currentTimeMillis() - statics.frameStartTime;
            if (elapsed >= 0 && elapsed < kFrameCapMilliseconds) {
                continue;
            }
        }
        javax_microedition_lcdui_Canvas::repaint(self);
        javax_microedition_lcdui_Canvas::serviceRepaints(self);
    }
    javax_microedition_midlet_MIDlet* midlet = statics.references.midlet;
    javax_microedition_midlet_MIDlet::tableOf(midlet).destroyApp(midlet, true);
}

void Game::paint(javax_microedition_lcdui_Canvas* canvas, javax_microedition_lcdui_Graphics* g) {
    auto* self = static_cast<Game*>(canvas);
    if (statics.paused != 0) {
        return;
    }

    const int64_t now = java_lang_System::currentTimeMillis();
    statics.frameDelta =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(statics.frameStartTime));
    statics.frameStartTime = now;

    // The synthetic key hold presses its key again each frame until its frames run out.
    if (statics.keyHoldFrames > 0) {
        keyPressed(self, statics.keyHoldCode);
        statics.keyHoldFrames -= 1;
    } else {
        keyReleased(self, statics.keyHoldCode);
        statics.keyHoldCode = -1;
        statics.keyHoldFrames = 0;
    }

    statics.keysPressed = statics.pendingPressed;
    statics.keysReleased = statics.pendingReleased;
    statics.keysHeld = statics.pendingHeld;
    statics.pendingPressed = 0;
    statics.pendingReleased = 0;

    detectKeySequences();
    updateDebugOverlay();

    if (self->backBuffer != nullptr) {
        javax_microedition_lcdui_Graphics* graphics = javax_microedition_lcdui_Image::getGraphics(self->backBuffer);
        statics.references.currentGraphics = graphics;
    }

    sendStateMessage(statics.stateLevel, MSG_UPDATE);
    sendStateMessage(statics.stateLevel, MSG_PAINT);

    if (!turnedPictureIsOnScreen(self->backBuffer, g)) {
        javax_microedition_lcdui_Graphics::drawRegion(g, self->backBuffer, 0, 0, kGameWidth, kGameHeight,
                                                      javax_microedition_lcdui_Graphics::TRANS_ROT90, 0, 0, 0);
        rememberTurnedPicture(self->backBuffer, g);
    }

    drawDebugLines();

    // At most one tick per frame; the rest carries over.
    statics.tickAccumulator += statics.frameDelta;
    if (statics.tickAccumulator > kTickMilliseconds) {
        statics.tickAccumulator -= kTickMilliseconds;
        statics.gameTick += 1;
    } else if (statics.tickAccumulator < 0) {
        statics.tickAccumulator = 0;
    }
}

void Game::showNotify(javax_microedition_lcdui_Canvas*) {
    clearInput();
    resetPointer();
    javax_microedition_midlet_MIDlet* midlet = statics.references.midlet;
    if (midlet != nullptr) {
        javax_microedition_midlet_MIDlet::tableOf(midlet).startApp(midlet);
    }
}

void Game::hideNotify(javax_microedition_lcdui_Canvas*) {
    clearInput();
    javax_microedition_midlet_MIDlet* midlet = statics.references.midlet;
    if (midlet != nullptr) {
        javax_microedition_midlet_MIDlet::tableOf(midlet).pauseApp(midlet);
    }
}
