/*
 * Owns the single record of device statics and, in registerDeviceClasses, hands it to the runtime
 * together with the resource hook and the factories that build device objects from their class
 * ids. The font and record store code register their own classes through the last two calls.
 */
#include "device/device_statics.h"

#include "device/files.h"
#include "device/font.h"
#include "device/lcdui.h"
#include "device/midlet.h"
#include "device/record_store.h"
#include "device/resource_archive.h"
#include "runtime/application.h"

namespace {

DeviceStatics statics;

// Has the plain function signature that the runtime hook stores.
Object* openResource(String* name) { return Class::getResourceAsStream(name); }

}  // namespace

DeviceStatics& deviceStatics() { return statics; }

void registerDeviceClasses() {
    registerStatics(statics);
    runtimeHooks().getResourceAsStream = openResource;
    registerInstanceFactory(ClassId::javax_microedition_io_File, makeInstance<javax_microedition_io_File>);
    registerInstanceFactory(ClassId::javax_microedition_io_ResourceInputStream,
                            makeInstance<javax_microedition_io_ResourceInputStream>);
    registerInstanceFactory(ClassId::javax_microedition_lcdui_Display, makeInstance<javax_microedition_lcdui_Display>);
    registerInstanceFactory(ClassId::javax_microedition_lcdui_Image, makeInstance<javax_microedition_lcdui_Image>);
    registerFontClasses();
    registerRecordStoreClasses();
}
