// Arrays: nine classes, one per element type, whose elements live in a heap-1 block that the array
// owns. The block can move inside any heap-1 allocation; the array's m_data is its registered owner,
// so always reach the elements through the array and re-read m_data after anything that allocates.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct Array : Object {
    int32_t length;
    void* m_data;  // heap 1; null when length < 1

    struct VirtualTable : ObjectVirtualTable {
        int32_t (*elementSize)(Array* self);
    };

    static void destroy(Object* self);
    // The element size of an array class id (references take a machine word), 0 for other ids.
    static int32_t elementSizeOf(int32_t classId);
    static void construct(Array* self, int32_t classId, int32_t length);
};

// Typed views; all share Array's layout.
template <class Element>
struct TypedArray : Array {
    Element* elements() const { return static_cast<Element*>(m_data); }
    Element& operator[](int32_t index) const { return elements()[index]; }
};

struct ObjectArray : TypedArray<Object*> {
    static constexpr int32_t kClassId = ClassId::ObjectArray;
};
struct BoolArray : TypedArray<int8_t> {
    static constexpr int32_t kClassId = ClassId::BoolArray;
};
struct ByteArray : TypedArray<int8_t> {
    static constexpr int32_t kClassId = ClassId::ByteArray;
};
struct CharArray : TypedArray<char16_t> {
    static constexpr int32_t kClassId = ClassId::CharArray;
};
struct ShortArray : TypedArray<int16_t> {
    static constexpr int32_t kClassId = ClassId::ShortArray;
    // An array over pixels it does not own (the screen's back buffer): its destroy only forgets them.
    static ShortArray* newExternal(int16_t* pixels, int32_t length);
};
struct IntArray : TypedArray<int32_t> {
    static constexpr int32_t kClassId = ClassId::IntArray;
};
struct Long64Array : TypedArray<int64_t> {
    static constexpr int32_t kClassId = ClassId::Long64Array;
};
struct FloatArray : TypedArray<float> {
    static constexpr int32_t kClassId = ClassId::FloatArray;
};
struct DoubleArray : TypedArray<double> {
    static constexpr int32_t kClassId = ClassId::DoubleArray;
};

// Whether the array is there and index names one of its elements: the one bounds check of native
// code over arrays that data may leave short or missing.
inline bool has(const Array* array, int32_t index) { return array != nullptr && index >= 0 && index < array->length; }

// The element block of an array: null for a length below 1, else zeroed heap-1 memory.
void* allocBuffer(Array* array);

// A new array with zeroed elements, or null when the object heap has no room. The first argument of
// newObjectArray carries nothing.
ObjectArray* newObjectArray(int32_t ignored, int32_t length);
BoolArray* newBoolArray(int32_t length);
ByteArray* newByteArray(int32_t length);
CharArray* newCharArray(int32_t length);
ShortArray* newShortArray(int32_t length);
IntArray* newIntArray(int32_t length);
Long64Array* newLong64Array(int32_t length);
FloatArray* newFloatArray(int32_t length);
DoubleArray* newDoubleArray(int32_t length);
Array* newArrayOfClass(int32_t classId, int32_t length);
