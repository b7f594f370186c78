// Java values made from test values and read back, for every test program that runs the runtime.
// The names say what comes out: xOf(y) always answers an x.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

inline ByteArray* byteArrayOf(const Bytes& bytes) {
    ByteArray* array = newByteArray(static_cast<int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        (*array)[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
    }
    return array;
}

// Byte values written as numbers, 0 to 255 or negative.
inline ByteArray* byteArrayOf(std::initializer_list<int> values) {
    ByteArray* array = newByteArray(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int value : values) {
        (*array)[i++] = static_cast<int8_t>(value);
    }
    return array;
}

// The text's bytes as they are, one byte a character.
inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline ByteArray* byteArrayOf(const std::string& text) { return byteArrayOf(bytesOf(text)); }

inline IntArray* intArrayOf(const std::vector<uint32_t>& values) {
    IntArray* array = newIntArray(static_cast<int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        (*array)[static_cast<int32_t>(i)] = static_cast<int32_t>(values[i]);
    }
    return array;
}

inline ShortArray* shortArrayOf(const std::vector<int16_t>& values) {
    ShortArray* array = newShortArray(static_cast<int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        (*array)[static_cast<int32_t>(i)] = values[i];
    }
    return array;
}

// The array's bytes as a text, one character a byte; empty for null.
inline std::string stringOf(ByteArray* array) {
    std::string text;
    for (int32_t i = 0; array != nullptr && i < array->length; ++i) {
        text += static_cast<char>((*array)[i]);
    }
    return text;
}
