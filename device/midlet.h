// The MIDP application model on the shell: the MIDlet, the Display that makes a displayable
// current, the Displayable and Canvas tables the shell calls into, and the Application's own
// operations that create and start the MIDlet, paint the current displayable and forward keys.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct javax_microedition_lcdui_Graphics;
struct javax_microedition_lcdui_Image;

// The one slot of java.lang.Runnable's interface table. The operation receives the interface
// pointer, not the object (see objectFromInterface).
struct RunnableInterfaceTable {
    void (*run)(const void** self);
};

// Calls run of an object that implements java.lang.Runnable; false when it does not.
bool callRunnable(Object* object);

struct javax_microedition_midlet_MIDlet : Object {
    Object* properties;  // java.util.Hashtable of the application properties

    struct VirtualTable : ObjectVirtualTable {
        void (*startApp)(javax_microedition_midlet_MIDlet* self);
        void (*pauseApp)(javax_microedition_midlet_MIDlet* self);
        void (*destroyApp)(javax_microedition_midlet_MIDlet* self, bool unconditional);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_midlet_MIDlet;
    static void registerFields(javax_microedition_midlet_MIDlet* self);

    // Registers the properties field and reads the application properties.
    static void _init_(javax_microedition_midlet_MIDlet* self);
    // Reads "app.jad": one "key: value" per line, both trimmed; a later key replaces an earlier one.
    static void readProperties(javax_microedition_midlet_MIDlet* self);
    // The value stored under an equal key, or "PROPERTY VALUE EMPTY" (never null).
    static String* getAppProperty(javax_microedition_midlet_MIDlet* self, String* key);
    // Ends the shell's main loop once the running frame loop returns.
    static void notifyDestroyed(javax_microedition_midlet_MIDlet* self);
    static bool platformRequest(javax_microedition_midlet_MIDlet* self, String* url);

    static const VirtualTable& tableOf(Object* midlet) { return *static_cast<const VirtualTable*>(midlet->m_vtable); }
};

struct javax_microedition_lcdui_Displayable : Object {
    struct VirtualTable : ObjectVirtualTable {
        int32_t (*getWidth)(javax_microedition_lcdui_Displayable* self);
        int32_t (*getHeight)(javax_microedition_lcdui_Displayable* self);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Displayable;

    // The screen's size (480 x 800), whatever the displayable draws.
    static int32_t getWidth(javax_microedition_lcdui_Displayable* self);
    static int32_t getHeight(javax_microedition_lcdui_Displayable* self);
};

struct javax_microedition_lcdui_Canvas : javax_microedition_lcdui_Displayable {
    struct VirtualTable : javax_microedition_lcdui_Displayable::VirtualTable {
        void (*emptyHook)(javax_microedition_lcdui_Canvas* self);
        void (*keyPressed)(javax_microedition_lcdui_Canvas* self, int32_t code);
        void (*keyReleased)(javax_microedition_lcdui_Canvas* self, int32_t code);
        void (*pointerPressed)(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
        void (*pointerReleased)(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
        void (*pointerDragged)(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
        void (*showNotify)(javax_microedition_lcdui_Canvas* self);
        void (*hideNotify)(javax_microedition_lcdui_Canvas* self);
        void (*paint)(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g);
    };

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Canvas;

    // MIDP's Canvas does nothing with input or visibility until a subclass does.
    static void emptyHook(javax_microedition_lcdui_Canvas* self);
    static void keyPressed(javax_microedition_lcdui_Canvas* self, int32_t code);
    static void keyReleased(javax_microedition_lcdui_Canvas* self, int32_t code);
    static void pointerPressed(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static void pointerReleased(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static void pointerDragged(javax_microedition_lcdui_Canvas* self, int32_t x, int32_t y);
    static void showNotify(javax_microedition_lcdui_Canvas* self);
    static void hideNotify(javax_microedition_lcdui_Canvas* self);

    // Paints and shows a frame at once; without a shell (the runtime's tests) it is only painted.
    static void repaint(javax_microedition_lcdui_Canvas* self);
    // The repaint is already done.
    static void serviceRepaints(javax_microedition_lcdui_Canvas* self);

    static const VirtualTable& tableOf(Object* canvas) { return *static_cast<const VirtualTable*>(canvas->m_vtable); }
};

// A Canvas with an off-screen image the size of the screen, shown by flushGraphics.
struct javax_microedition_lcdui_game_GameCanvas : javax_microedition_lcdui_Canvas {
    javax_microedition_lcdui_Image* image;

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_game_GameCanvas;

    static void registerFields(javax_microedition_lcdui_game_GameCanvas* self);
    // The flag (suppress key events) is not used.
    static void _init_(javax_microedition_lcdui_game_GameCanvas* self, bool suppressKeyEvents);
    static javax_microedition_lcdui_Graphics* getGraphics(javax_microedition_lcdui_game_GameCanvas* self);
    static void paint(javax_microedition_lcdui_Canvas* self, javax_microedition_lcdui_Graphics* g);
    // Draws the image onto the screen Graphics inside the rectangle; showing the frame is repaint's.
    static void flushGraphics(javax_microedition_lcdui_game_GameCanvas* self, int32_t x, int32_t y, int32_t width,
                              int32_t height);
    static void flushGraphics(javax_microedition_lcdui_game_GameCanvas* self);
};

struct javax_microedition_lcdui_Display : Object {
    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Display;
    static const ObjectVirtualTable& virtualTable;

    // A new Display on every call; all act on the one Application.
    static javax_microedition_lcdui_Display* getDisplay(javax_microedition_midlet_MIDlet* midlet);
    static int32_t numColors(javax_microedition_lcdui_Display* self);
    // Only records the displayable: nothing is notified or painted.
    static void setCurrent(javax_microedition_lcdui_Display* self, javax_microedition_lcdui_Displayable* displayable);
};

// The Application's operations of the MIDlet life cycle. The record is the runtime's; these reach
// the device layer's classes, so they live here and act on Application::getInstance().
struct ApplicationMidlet {
    // Creates the game's MIDlet through the class factory (QuorvTDWM, id 109), runs the MIDlet
    // constructor and calls its startApp.
    static void startApp();
    static void destoryMIDlet();
    // Keeps the screen image and makes the screen Graphics on it.
    static void setScreenImage(javax_microedition_lcdui_Image* image);
    // Paints the current displayable with the screen Graphics reset to the whole screen, and runs
    // the collector after every second painted frame.
    static void paint();
    // Forward to the current displayable, when there is one.
    static void keyPressed(int32_t code);
    static void keyReleased(int32_t code);
    static void pointerPressed(int32_t x, int32_t y);
    static void pointerReleased(int32_t x, int32_t y);
    static void pointerDragged(int32_t x, int32_t y);
    static void showNotify();
    static void hideNotify();
    // The current displayable as a Canvas, or null.
    static javax_microedition_lcdui_Canvas* currentCanvas();
};

struct javax_microedition_lcdui_Command : Object {
    String* label;
    String* longLabel;
    int32_t commandType;  // 1..8
    int32_t priority;
    int32_t userValue;

    static constexpr int32_t kClassId = ClassId::javax_microedition_lcdui_Command;
    static const ObjectVirtualTable& virtualTable;

    static void registerFields(javax_microedition_lcdui_Command* self);
    static void _init_(javax_microedition_lcdui_Command* self, String* label, int32_t commandType, int32_t priority);
    static void _init_(javax_microedition_lcdui_Command* self, String* shortLabel, String* longLabel, int32_t commandType,
                       int32_t priority);
    static String* getLabel(javax_microedition_lcdui_Command* self) { return self->label; }
    static String* getLongLabel(javax_microedition_lcdui_Command* self) { return self->longLabel; }
    static int32_t getCommandType(javax_microedition_lcdui_Command* self) { return self->commandType; }
    static int32_t getPriority(javax_microedition_lcdui_Command* self) { return self->priority; }
    static int32_t getUserValue(javax_microedition_lcdui_Command* self) { return self->userValue; }
    static void setUserValue(javax_microedition_lcdui_Command* self, int32_t value) { self->userValue = value; }
};

// Short names for the classes above.
namespace lcdui {
using GameCanvas = javax_microedition_lcdui_game_GameCanvas;
}  // namespace lcdui
