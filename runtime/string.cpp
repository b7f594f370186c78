#include "runtime/string.h"

#include <cstring>

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/object_manager.h"
#include "runtime/virtual_memory_manager.h"

const ObjectVirtualTable String::virtualTable = {
    String::destroy, String::equals, Object::clone, String::toString, String::hashCode, Object::queryInterface,
};

void String::destroy(Object* self) {
    auto* string = static_cast<String*>(self);
    if (string->m_chars != nullptr && string->m_chars != string->m_inline) {
        qxl_free(string->m_chars);
    }
    string->m_chars = nullptr;
}

bool String::equals(Object* self, Object* other) {
    if (other == nullptr || other->m_classId != ClassId::String) {
        return false;
    }
    if (self == other) {
        return true;
    }
    auto* a = static_cast<String*>(self);
    auto* b = static_cast<String*>(other);
    return a->m_count == b->m_count &&
           std::memcmp(a->m_chars, b->m_chars, static_cast<std::size_t>(a->m_count) * sizeof(char16_t)) == 0;
}

String* String::toString(Object* self) { return static_cast<String*>(self); }

int32_t String::hashCode(Object* self) {
    auto* string = static_cast<String*>(self);
    uint32_t hash = 0;
    for (int32_t i = 0; i < string->m_count; ++i) {
        hash = 31 * hash + string->m_chars[i];
    }
    return static_cast<int32_t>(hash);
}

char16_t* String::setLength(String* self, int32_t length) {
    if (length < 0) {
        length = 0;
    }
    self->m_count = length + 1;
    if (self->m_count < kInlineUnits) {
        self->m_chars = self->m_inline;
    } else {
        self->m_chars = static_cast<char16_t*>(qxl_malloc(self->m_count * 2));
        if (self->m_chars == nullptr) {
            self->m_count = 1;
            self->m_chars = self->m_inline;
            length = 0;
        } else {
            setRelocOwner(reinterpret_cast<void**>(&self->m_chars));
        }
    }
    self->m_chars[length] = 0;
    return self->m_chars;
}

String* String::fromCString(const char* text) {
    if (text == nullptr) {
        text = "";
    }
    auto length = static_cast<int32_t>(std::strlen(text));
    String* string = newObject<String>();
    if (string == nullptr) {
        return nullptr;
    }
    char16_t* units = setLength(string, length);
    for (int32_t i = 0; i < string->m_count - 1; ++i) {
        units[i] = static_cast<unsigned char>(text[i]);
    }
    return string;
}

String* String::fromUnitPointer(const char16_t* units, int32_t count) {
    String* string = newObject<String>();
    if (string == nullptr) {
        return nullptr;
    }
    char16_t* target = setLength(string, count);
    std::memcpy(target, units, static_cast<std::size_t>(string->m_count - 1) * sizeof(char16_t));
    return string;
}

String* String::fromUnits(CharArray* units, int32_t offset, int32_t count) {
    String* string = newObject<String>();
    if (string == nullptr) {
        return nullptr;
    }
    char16_t* target = setLength(string, count);
    // Re-read the source after the allocation: its block may have moved.
    std::memcpy(target, units->elements() + offset, static_cast<std::size_t>(string->m_count - 1) * sizeof(char16_t));
    return string;
}
