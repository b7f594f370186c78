// QuorvTDWM, the game's MIDlet: the runtime makes it at start-up; its start creates the Game canvas
// once and resumes the game on every later start.
#include "game/game.h"
#include "game/midlet.h"
#include "game/states.h"
#include "runtime/java_lang.h"

// Connects the runtime's life cycle calls to the game's canvas, thread and paused flag. The table
// is filled by position, so its entries must keep the order of VirtualTable. startApp and pauseApp
// share Game::statics.paused, which also makes the stylus callbacks drop their events.
const javax_microedition_midlet_MIDlet::VirtualTable QuorvTDWM::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    QuorvTDWM::startApp,
    QuorvTDWM::pauseApp,
    QuorvTDWM::destroyApp,
};

void QuorvTDWM::startApp(javax_microedition_midlet_MIDlet* self) {
    Game::trace(11);
    Game::statics.references.midlet = static_cast<QuorvTDWM*>(self);
    // If the allocation fails, instance is still null, the thread is not made either, and a later
    // start tries again.
    if (Game::statics.references.instance == nullptr) {
        Game* game = newObject<Game>();
        if (game != nullptr) {
            Game::_init_(game);
            javax_microedition_lcdui_Display* display = javax_microedition_lcdui_Display::getDisplay(self);
            javax_microedition_lcdui_Display::setCurrent(display, game);
        }
    }
    if (Game::statics.references.gameThread == nullptr && Game::statics.references.instance != nullptr) {
        java_lang_Thread* thread = newObject<java_lang_Thread>();
        if (thread != nullptr) {
            java_lang_Thread::_init_(thread, Game::statics.references.instance);
            // Stored before the thread starts, so that the running game already finds it and a
            // later start makes no second thread.
            Game::statics.references.gameThread = thread;
            static_cast<const java_lang_Thread::VirtualTable*>(thread->m_vtable)->start(thread);
        }
    }
    // Skipped on a first start, when nothing was paused, so MSG_RESUME only answers an earlier
    // pause.
    if (Game::statics.paused != 0) {
        Game::sendStateMessage(Game::statics.stateLevel, MSG_RESUME);
        Game::statics.paused = 0;
        // The first frame after a pause measures from here, not from the frame before the pause.
        Game::statics.frameStartTime = java_lang_System::currentTimeMillis();
    }
}

void QuorvTDWM::pauseApp(javax_microedition_midlet_MIDlet*) {
    // A repeated pause sends no second MSG_PAUSE.
    if (Game::statics.paused != 0) {
        return;
    }
    Game::trace(12);
    Game::statics.paused = 1;
    Game::sendStateMessage(Game::statics.stateLevel, MSG_PAUSE);
}

void QuorvTDWM::destroyApp(javax_microedition_midlet_MIDlet* self, bool) {
    javax_microedition_lcdui_Display* display = javax_microedition_lcdui_Display::getDisplay(self);
    // The canvas leaves the display before the runtime is told that the MIDlet has ended.
    javax_microedition_lcdui_Display::setCurrent(display, nullptr);
    javax_microedition_midlet_MIDlet::notifyDestroyed(self);
}
