/*
 * Runs the game's MIDlet on top of the single Application record, which holds the MIDlet, the
 * current displayable, the screen image and the Graphics drawn on it. setScreenImage has to come
 * first, because displayable sizes and painting are taken from that image. startApp then creates
 * the MIDlet, and the game picks its canvas through Display::setCurrent. From then on paint and
 * the input forwarders look up that canvas and call through its virtual table, so the game's
 * overrides run. A GameCanvas adds an off-screen image that is copied to the screen Graphics on
 * flush or paint.
 */
#include "device/midlet.h"

#include "device/app_shell.h"
#include "device/device_statics.h"
#include "device/lcdui.h"
#include "device/resource_archive.h"
#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"

// Two lookups guard the call: the class test, then the interface pointer, which is the address of
// a table pointer inside the object. That pointer, not the object, is what run receives, so an
// implementation has to convert it back before it touches its fields.
bool callRunnable(Object* object) {
    if (!instanceOf(object, ClassId::java_lang_Runnable)) {
        return false;
    }
    const void** runnable = callQueryInterface(object, ClassId::java_lang_Runnable);
    if (runnable == nullptr) {
        return false;
    }
    static_cast<const RunnableInterfaceTable*>(*runnable)->run(runnable);
    return true;
}

// ---------------------------------------------------------------------------------------------
// MIDlet
// ---------------------------------------------------------------------------------------------

void javax_microedition_midlet_MIDlet::registerFields(javax_microedition_midlet_MIDlet* self) {
    // The address of the field is registered, not its value, so this can run before the field is
    // filled. The count passed below must match the length of the array.
    Object** const fields[] = {&self->properties};
    registerReferenceFields(self, fields, 1);
}

// The field is registered before readProperties stores the table in it, and the properties are
// complete before the game's startApp runs.
void javax_microedition_midlet_MIDlet::_init_(javax_microedition_midlet_MIDlet* self) {
    registerFields(self);
    readProperties(self);
}

void javax_microedition_midlet_MIDlet::readProperties(javax_microedition_midlet_MIDlet* self) {
    java_util_Hashtable* properties = java_util_Hashtable::make(11);
    // The empty table is stored before the descriptor is loaded, so a missing descriptor leaves a
    // table without entries and getAppProperty falls back to its placeholder.
    self->properties = properties;
    String* text = loadAppDescriptor();
    if (text == nullptr || properties == nullptr) {
        return;
    }
    int32_t length = text->length();
    // The loop has no step of its own; the last statement of the body moves i past the line break.
    // Empty text never enters it.
    for (int32_t i = 0; i < length;) {
        int32_t end = String::indexOf(text, u'\n', i);
        if (end < 0) {
            end = length;
        }
        // Only a colon on this very line splits it; a line without one is skipped.
        int32_t colon = String::indexOf(text, u':', i);
        // The search for the colon runs to the end of the text, so it can hit a later line: in
        // "a\nb:c" the first line ends at 1 but the colon found is at 3, and the line is skipped.
        // The first colon splits, so "K: a:b" gives the value "a:b".
        if (colon >= 0 && colon < end) {
            // Drops the carriage return of a CR LF line end. For "K: v\r\n" the colon is at 1 and
            // end is 5; the character at 4 is 13, so the value is cut from 2 to 4 and trimmed to
            // "v". For "K:\n" end equals colon + 1 and the value is empty.
            int32_t lineEnd = end > colon + 1 && text->m_chars[end - 1] == 13 ? end - 1 : end;
            String* key = String::trim(String::substring(text, i, colon));
            String* value = String::trim(String::substring(text, colon + 1, lineEnd));
            java_util_Hashtable::put(properties, key, value);
        }
        // On a last line without a line break end is the text length, so i becomes length + 1 and
        // the loop stops.
        i = end + 1;
    }
}

// A null key, a missing table and an unknown key all end in the same placeholder text. MIDP
// returns null for an unknown key, so a caller's null test does not detect one here. The cast
// relies on the values being strings, as readProperties stores them.
String* javax_microedition_midlet_MIDlet::getAppProperty(javax_microedition_midlet_MIDlet* self, String* key) {
    Object* value = self->properties != nullptr && key != nullptr
                        ? java_util_Hashtable::get(static_cast<java_util_Hashtable*>(self->properties), key)
                        : nullptr;
    return value != nullptr ? static_cast<String*>(value) : String::fromCString("PROPERTY VALUE EMPTY");
}

// Only lowers the shell's running flag; destroyApp is not called from here, and without a shell
// nothing happens.
void javax_microedition_midlet_MIDlet::notifyDestroyed(javax_microedition_midlet_MIDlet*) {
    if (AppShell* shell = AppShell::getInstance()) {
        shell->m_running = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Displayable, Canvas, Display
// ---------------------------------------------------------------------------------------------

namespace {

javax_microedition_lcdui_Image* screenImage() {
    Application* application = Application::getInstance();
    return application != nullptr ? static_cast<javax_microedition_lcdui_Image*>(application->m_screenImage) : nullptr;
}

}  // namespace

// Reads the size from the screen image on each call and ignores the displayable. Before there is
// an image the result is 0, which is also the size a GameCanvas built that early would ask for.
int32_t javax_microedition_lcdui_Displayable::getWidth(javax_microedition_lcdui_Displayable*) {
    javax_microedition_lcdui_Image* image = screenImage();
    return image != nullptr ? image->m_width : 0;
}

int32_t javax_microedition_lcdui_Displayable::getHeight(javax_microedition_lcdui_Displayable*) {
    javax_microedition_lcdui_Image* image = screenImage();
    return image != nullptr ? image->m_height : 0;
}

// The forwarders in ApplicationMidlet call table slots without a null test, so a slot that a
// subclass does not override still needs a function behind it, such as these empty ones.
void javax_microedition_lcdui_Canvas::emptyHook(javax_microedition_lcdui_Canvas*) {}
void javax_microedition_lcdui_Canvas::keyPressed(javax_microedition_lcdui_Canvas*, int32_t) {}
void javax_microedition_lcdui_Canvas::keyReleased(javax_microedition_lcdui_Canvas*, int32_t) {}
void javax_microedition_lcdui_Canvas::pointerPressed(javax_microedition_lcdui_Canvas*, int32_t, int32_t) {}
void javax_microedition_lcdui_Canvas::pointerReleased(javax_microedition_lcdui_Canvas*, int32_t, int32_t) {}
void javax_microedition_lcdui_Canvas::pointerDragged(javax_microedition_lcdui_Canvas*, int32_t, int32_t) {}
void javax_microedition_lcdui_Canvas::showNotify(javax_microedition_lcdui_Canvas*) {}
void javax_microedition_lcdui_Canvas::hideNotify(javax_microedition_lcdui_Canvas*) {}

// The work is done inside the call instead of being queued. In the branch without a shell the
// canvas's paint runs directly, so a paint must not call repaint there.
void javax_microedition_lcdui_Canvas::repaint(javax_microedition_lcdui_Canvas*) {
    if (AppShell* shell = AppShell::getInstance()) {
        shell->presentFrame();
    } else {
        // Without a window the frame is still painted, into the screen image alone.
        ApplicationMidlet::paint();
    }
}

void javax_microedition_lcdui_Canvas::serviceRepaints(javax_microedition_lcdui_Canvas*) {}

const ObjectVirtualTable& javax_microedition_lcdui_Display::virtualTable = Object::virtualTable;

void javax_microedition_lcdui_game_GameCanvas::registerFields(javax_microedition_lcdui_game_GameCanvas* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->image)};
    registerReferenceFields(self, fields, 1);
}

// The size is taken once, at construction; a screen image set later does not resize this one.
void javax_microedition_lcdui_game_GameCanvas::_init_(javax_microedition_lcdui_game_GameCanvas* self, bool) {
    registerFields(self);
    javax_microedition_lcdui_Image* image =
        javax_microedition_lcdui_Image::createImage(javax_microedition_lcdui_Displayable::getWidth(self),
                                                    javax_microedition_lcdui_Displayable::getHeight(self));
    self->image = image;
}

// What is drawn through this Graphics lands in the off-screen image and stays invisible until
// flushGraphics or paint copies it.
javax_microedition_lcdui_Graphics* javax_microedition_lcdui_game_GameCanvas::getGraphics(
    javax_microedition_lcdui_game_GameCanvas* self) {
    return self->image != nullptr ? javax_microedition_lcdui_Image::getGraphics(self->image) : nullptr;
}

// Unless a subclass overrides it, painting copies the whole off-screen image to the origin, so an
// ordinary repaint shows the buffer even without a flush.
void javax_microedition_lcdui_game_GameCanvas::paint(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g) {
    javax_microedition_lcdui_Graphics::drawImage(g, static_cast<javax_microedition_lcdui_game_GameCanvas*>(self)->image, 0, 0, 0);
}

// The rectangle selects by clipping, not by moving the image: a flush of (100, 50, 20, 10) copies
// columns 100 to 119 and rows 50 to 59 to the same place on the screen.
void javax_microedition_lcdui_game_GameCanvas::flushGraphics(javax_microedition_lcdui_game_GameCanvas* self, int32_t x,
                                                             int32_t y, int32_t width, int32_t height) {
    // An Application must exist by now; only its Graphics may still be missing, and then the flush
    // does nothing.
    auto* screen = static_cast<javax_microedition_lcdui_Graphics*>(Application::getInstance()->m_screenGraphics);
    if (screen == nullptr) {
        return;
    }
    // This Graphics is shared with ApplicationMidlet::paint, and setClip replaces the old clip, so
    // all four values are kept and put back. Otherwise a flush in the middle of a paint would
    // leave later drawing cut to the flushed rectangle.
    int32_t clipX = javax_microedition_lcdui_Graphics::getClipX(screen);
    int32_t clipY = javax_microedition_lcdui_Graphics::getClipY(screen);
    int32_t clipWidth = javax_microedition_lcdui_Graphics::getClipWidth(screen);
    int32_t clipHeight = javax_microedition_lcdui_Graphics::getClipHeight(screen);
    javax_microedition_lcdui_Graphics::setClip(screen, x, y, width, height);
    javax_microedition_lcdui_Graphics::drawImage(screen, self->image, 0, 0, 0);
    javax_microedition_lcdui_Graphics::setClip(screen, clipX, clipY, clipWidth, clipHeight);
}

void javax_microedition_lcdui_game_GameCanvas::flushGraphics(javax_microedition_lcdui_game_GameCanvas* self) {
    flushGraphics(self, 0, 0, javax_microedition_lcdui_Displayable::getWidth(self), javax_microedition_lcdui_Displayable::getHeight(self));
}

int32_t javax_microedition_lcdui_Display::numColors(javax_microedition_lcdui_Display*) { return 65536; }

// The object carries no state of its own and the MIDlet is ignored. Two calls give different
// objects, so displays must not be compared by identity.
javax_microedition_lcdui_Display* javax_microedition_lcdui_Display::getDisplay(javax_microedition_midlet_MIDlet*) {
    return newObject<javax_microedition_lcdui_Display>();
}

void javax_microedition_lcdui_Display::setCurrent(javax_microedition_lcdui_Display*,
                                                  javax_microedition_lcdui_Displayable* displayable) {
    // Takes effect at the next paint or input event. currentCanvas casts this pointer to Canvas
    // unchecked, so a non-null displayable has to be one; null stops painting and input
    // forwarding.
    Application::getInstance()->m_currentDisplayable = displayable;
}

// ---------------------------------------------------------------------------------------------
// The Application's operations
// ---------------------------------------------------------------------------------------------

void ApplicationMidlet::startApp() {
    Application* application = Application::getInstance();
    auto* midlet = static_cast<javax_microedition_midlet_MIDlet*>(NewInstanceFactory(ClassId::QuorvTDWM));
    if (midlet == nullptr) {
        // Nothing made the game's class: the loop runs with nothing to show until the window closes.
        debugPrint("Application::startApp: no MIDlet class %d", ClassId::QuorvTDWM);
        fatalError();
        return;
    }
    // Both references are set before the constructor and startApp run, so code called from either
    // already finds the MIDlet.
    application->m_midlet = midlet;
    deviceStatics().references.javax_microedition_midlet_MIDlet_instance = midlet;
    // This is the base class's constructor; it fills the properties, so the game can query them
    // from its startApp on.
    javax_microedition_midlet_MIDlet::_init_(midlet);
    debugPrint("Application::startApp");
    javax_microedition_midlet_MIDlet::tableOf(midlet).startApp(midlet);
}

// Does nothing but log when no MIDlet was created. The argument true is MIDP's unconditional form,
// in which the MIDlet may not refuse to end.
void ApplicationMidlet::destoryMIDlet() {
    debugPrint("Application::destoryMIDlet");
    Application* application = Application::getInstance();
    if (application == nullptr || application->m_midlet == nullptr) {
        debugPrint("m_midlet is already NULL.");
        return;
    }
    auto* midlet = static_cast<javax_microedition_midlet_MIDlet*>(application->m_midlet);
    javax_microedition_midlet_MIDlet::tableOf(midlet).destroyApp(midlet, true);
}

// Image and Graphics are replaced together, since the Graphics draws on this very image. If no
// Graphics can be allocated the field holds null, and paint and flushGraphics then return without
// drawing.
void ApplicationMidlet::setScreenImage(javax_microedition_lcdui_Image* image) {
    Application* application = Application::getInstance();
    application->m_screenImage = image;
    debugPrint("m_screenGraphics");
    auto* graphics = newObject<javax_microedition_lcdui_Graphics>();
    application->m_screenGraphics = graphics;
    if (graphics != nullptr) {
        javax_microedition_lcdui_Graphics::_init_(graphics, image);
    }
}

void ApplicationMidlet::paint() {
    Application* application = Application::getInstance();
    auto* g = static_cast<javax_microedition_lcdui_Graphics*>(application->m_screenGraphics);
    auto* image = static_cast<javax_microedition_lcdui_Image*>(application->m_screenImage);
    if (g == nullptr || image == nullptr) {
        return;
    }
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        using lcdui::Graphics;
        // translate adds to the current offset, so passing its negative brings it to zero: from
        // (30, -10) the call moves by (-30, 10). It precedes setClip because clip coordinates are
        // relative to the offset.
        Graphics::translate(g, -Graphics::getTranslateX(g), -Graphics::getTranslateY(g));
        Graphics::setClip(g, 0, 0, image->m_width, image->m_height);
        // Only sets the drawing colour. Nothing is filled here, so pixels the canvas does not draw
        // keep the previous frame.
        Graphics::setColor(g, 0xFFFFFF);
        javax_microedition_lcdui_Canvas::tableOf(canvas).paint(canvas, g);
        // Counts canvas paints: the first leaves 1, the second reaches 2, collects and resets to
        // 0. The collection starts only after the canvas's paint has returned.
        application->m_paintCount += 1;
        if (application->m_paintCount > 1) {
            application->m_objectManager->gc(ObjectManager::kGcFromPaint);
            application->m_paintCount = 0;
        }
    }
    // Widens the clip again after whatever the canvas left behind; this also happens when there is
    // no canvas.
    javax_microedition_lcdui_Graphics::setClip(g, 0, 0, image->m_width, image->m_height);
}

// The one lookup behind paint and all forwarders; null means there is no application or no current
// displayable.
javax_microedition_lcdui_Canvas* ApplicationMidlet::currentCanvas() {
    Application* application = Application::getInstance();
    if (application == nullptr) {
        return nullptr;
    }
    return static_cast<javax_microedition_lcdui_Canvas*>(application->m_currentDisplayable);
}

// The canvas is looked up afresh for each event, so after a handler calls setCurrent the next
// event goes to the new canvas. Without a canvas the event is dropped, not queued.
void ApplicationMidlet::keyPressed(int32_t code) {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).keyPressed(canvas, code);
    }
}

void ApplicationMidlet::keyReleased(int32_t code) {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).keyReleased(canvas, code);
    }
}

// Coordinates are passed on unchanged; any scaling to the screen image has to be done by the
// caller.
void ApplicationMidlet::pointerPressed(int32_t x, int32_t y) {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).pointerPressed(canvas, x, y);
    }
}

void ApplicationMidlet::pointerReleased(int32_t x, int32_t y) {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).pointerReleased(canvas, x, y);
    }
}

void ApplicationMidlet::pointerDragged(int32_t x, int32_t y) {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).pointerDragged(canvas, x, y);
    }
}

void ApplicationMidlet::showNotify() {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).showNotify(canvas);
    }
}

// Reaches whichever canvas is current at the call, so to notify an outgoing canvas it must run
// before setCurrent replaces it.
void ApplicationMidlet::hideNotify() {
    if (javax_microedition_lcdui_Canvas* canvas = currentCanvas()) {
        javax_microedition_lcdui_Canvas::tableOf(canvas).hideNotify(canvas);
    }
}

// ---------------------------------------------------------------------------------------------
// Command
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable& javax_microedition_lcdui_Command::virtualTable = Object::virtualTable;

void javax_microedition_lcdui_Command::registerFields(javax_microedition_lcdui_Command* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->label), reinterpret_cast<Object**>(&self->longLabel)};
    registerReferenceFields(self, fields, 2);
}

// A command made this way has no long label, so getLongLabel returns null.
void javax_microedition_lcdui_Command::_init_(javax_microedition_lcdui_Command* self, String* label, int32_t commandType,
                                              int32_t priority) {
    _init_(self, label, nullptr, commandType, priority);
}

void javax_microedition_lcdui_Command::_init_(javax_microedition_lcdui_Command* self, String* shortLabel, String* longLabel,
                                              int32_t commandType, int32_t priority) {
    registerFields(self);
    // Fields are cleared before the arguments are checked, so a rejected type leaves null labels
    // and type 0, which lies outside the valid range 1 to 8.
    self->label = nullptr;
    self->longLabel = nullptr;
    self->commandType = 0;
    self->priority = 0;
    self->userValue = 0;
    if (commandType < 1 || commandType > 8) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        return;
    }
    self->commandType = commandType;
    self->priority = priority;
    // The type is checked first: type 9 with a null label raises IllegalArgumentException. With
    // type 4 and a null label, NullPointerException is raised after type and priority were stored,
    // and both labels stay null.
    if (shortLabel == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    self->label = shortLabel;
    self->longLabel = longLabel;
}
