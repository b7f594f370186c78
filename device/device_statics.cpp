#include "device/device_statics.h"

#include "device/resource_archive.h"
#include "runtime/application.h"

namespace {

DeviceStatics statics;

Object* openResource(String* name) { return Class::getResourceAsStream(name); }

}  // namespace

DeviceStatics& deviceStatics() { return statics; }

void registerDeviceClasses() {
    registerStaticsRecord({&statics, sizeof statics, reinterpret_cast<Object**>(&statics.references),
                           static_cast<int32_t>(sizeof statics.references / sizeof(Object*))});
    runtimeHooks().getResourceAsStream = openResource;
}
