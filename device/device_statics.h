// The device layer's static state: its classes' statics in one record, registered with the runtime
// so that the static initialisation zeroes it and the collector sees every reference in it.
#pragma once

#include "runtime/object_model.h"

struct ObjectArray;
struct IntArray;
struct javax_microedition_io_File;
struct javax_microedition_lcdui_Font;
struct java_util_Hashtable;
struct javax_microedition_midlet_MIDlet;

// References only: every word is a root of the collector. Add a device class's reference statics
// here, and nowhere else.
struct DeviceReferenceStatics {
    javax_microedition_io_File* Class_archiveFile;
    ObjectArray* Class_entryNames;
    IntArray* Class_entryOffsets;
    IntArray* Class_entrySizes;
    javax_microedition_midlet_MIDlet* javax_microedition_midlet_MIDlet_instance;
    javax_microedition_lcdui_Font* javax_microedition_lcdui_Font_defaultFont;
    java_util_Hashtable* javax_microedition_lcdui_Font_fontCache;
    // Every record store opened so far, by index path: a second open shares the first one's object.
    java_util_Hashtable* javax_microedition_rms_RecordStore_openStores;
};

struct DeviceStatics {
    DeviceReferenceStatics references;
};

DeviceStatics& deviceStatics();

// Registers the device record and the device's runtime hooks (resources come from the archive).
// Call before Application::init.
void registerDeviceClasses();
