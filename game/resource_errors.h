// The game's resource readers catch java.lang.Exception themselves and carry on with what they have.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"
#include "runtime/translated.h"

// The check after a call that can raise a checked exception: true when one is pending. An
// Exception is caught here; anything else (an Error) stays pending for the caller.
inline bool readFailed(int32_t label) {
    static constexpr HandlerRecord catchException[] = {{ClassId::java_lang_Exception, 0, 0x7FFFFFFF}, {0, 0, 0}};
    if (checkPendingException(label) == 0) {
        return false;
    }
    matchHandler(catchException);
    return true;
}
