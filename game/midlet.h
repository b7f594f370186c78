// QuorvTDWM, the game's MIDlet: the runtime creates it, and it creates and starts the Game canvas
// (midlet.cpp).
#pragma once

#include <cstdint>

#include "device/midlet.h"

struct QuorvTDWM : javax_microedition_midlet_MIDlet {
    static constexpr int32_t kClassId = ClassId::QuorvTDWM;
    static const javax_microedition_midlet_MIDlet::VirtualTable virtualTable;

    static void registerFields(QuorvTDWM* self) { javax_microedition_midlet_MIDlet::registerFields(self); }

    static void startApp(javax_microedition_midlet_MIDlet* self);
    static void pauseApp(javax_microedition_midlet_MIDlet* self);
    static void destroyApp(javax_microedition_midlet_MIDlet* self, bool unconditional);
};
