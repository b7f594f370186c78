#include "runtime/java_lang.h"

#include <cstring>

#include "runtime/arrays.h"
#include "runtime/debug.h"

const ObjectVirtualTable java_lang_Throwable::virtualTable = {
    Object::destroy, Object::equals, Object::clone, java_lang_Throwable::toString, Object::hashCode, Object::queryInterface,
};

String* java_lang_Throwable::toString(Object* self) { return static_cast<java_lang_Throwable*>(self)->message; }

void java_lang_Throwable::registerFields(java_lang_Throwable* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->message), reinterpret_cast<Object**>(&self->stackTrace)};
    registerReferenceFields(self, fields, 2);
}

java_lang_Throwable* newThrowableOfClass(int32_t classId) {
    auto* throwable = static_cast<java_lang_Throwable*>(
        newObjectOfClass(static_cast<int32_t>(sizeof(java_lang_Throwable)), &java_lang_Throwable::virtualTable, classId));
    if (throwable != nullptr) {
        java_lang_Throwable::registerFields(throwable);
    }
    return throwable;
}

void java_lang_System::arraycopy(Array* source, int32_t sourcePosition, Array* destination, int32_t destinationPosition,
                                 int32_t length) {
    auto fail = [](const char* message) {
        debugPrint("%s", message);
        fatalError();
    };
    if (source == nullptr || destination == nullptr) {
        return fail("NullPointerException");
    }
    if (source->m_classId != destination->m_classId) {
        return fail("ArrayStoreException");
    }
    if (length < 0) {
        return fail("arraycopy length");
    }
    if (length == 0) {
        return;
    }
    // Range checks written so that no sum can overflow 32 bits.
    if (sourcePosition < 0) {
        return fail("src_position");
    }
    if (destinationPosition < 0) {
        return fail("dst_position");
    }
    if (sourcePosition >= source->length) {
        return fail("src_position");
    }
    if (destinationPosition >= destination->length) {
        return fail("dst_position");
    }
    if (length > source->length - sourcePosition) {
        return fail("src_position");
    }
    if (length > destination->length - destinationPosition) {
        return fail("dst_position");
    }
    auto elementSize = static_cast<std::size_t>(Array::elementSizeOf(source->m_classId));
    char* from = static_cast<char*>(source->m_data) + static_cast<std::size_t>(sourcePosition) * elementSize;
    char* to = static_cast<char*>(destination->m_data) + static_cast<std::size_t>(destinationPosition) * elementSize;
    std::size_t bytes = static_cast<std::size_t>(length) * elementSize;
    if (source == destination) {
        std::memmove(to, from, bytes);
    } else {
        std::memcpy(to, from, bytes);
    }
}
