/*
 * Creates, measures, copies and destroys the runtime's arrays. An array is an object header with a
 * separate element buffer: newArrayOfClass allocates the header, sets its class id, length and
 * method table, then has allocBuffer size the elements from the first two. The class id drives the
 * rest, choosing the table and the element size that arraycopy turns into byte offsets. Arrays
 * made by newExternal differ in that they borrow their elements, so they carry a table whose
 * destroy slot frees nothing.
 */
#include "runtime/arrays.h"

#include <cstring>

#include "runtime/java_lang.h"

#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"

namespace {

int32_t elementSizeSlot(Array* self) { return Array::elementSizeOf(self->m_classId); }

// A CharArray's text: its units up to the first zero unit, or all of them.
String* charArrayToString(Object* self) {
    auto* array = static_cast<CharArray*>(self);
    int32_t length = 0;
    // The length test comes first, so a text without a zero unit stops at the array's end. The
    // units a, b, 0, c give "ab".
    while (length < array->length && (*array)[length] != 0) {
        ++length;
    }
    return String::fromUnits(array, 0, length);
}

// Stands in the destroy slot of external arrays: the elements belong to whoever passed them to
// newExternal, so the pointer is dropped without qxl_free.
void forgetExternalData(Object* self) { static_cast<Array*>(self)->m_data = nullptr; }

// ObjectArray, IntArray and FloatArray share a table, as do BoolArray and ByteArray, and Long64Array
// and DoubleArray; the element size comes from the class id.
const Array::VirtualTable wordArrayTable = {
    {Array::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface}, elementSizeSlot};
const Array::VirtualTable byteArrayTable = {
    {Array::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface}, elementSizeSlot};
// Differs from the other tables in its toString slot, which answers the text held in the elements.
const Array::VirtualTable charArrayTable = {
    {Array::destroy, Object::equals, Object::clone, charArrayToString, Object::hashCode, Object::queryInterface}, elementSizeSlot};
const Array::VirtualTable shortArrayTable = {
    {Array::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface}, elementSizeSlot};
const Array::VirtualTable longArrayTable = {
    {Array::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface}, elementSizeSlot};
// The class id is ShortArray here too, so tableOf never answers this table; newExternal has to
// install it itself.
const Array::VirtualTable externalShortArrayTable = {
    {forgetExternalData, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    elementSizeSlot};

const Array::VirtualTable* tableOf(int32_t classId) {
    switch (classId) {
        case ClassId::BoolArray:
        case ClassId::ByteArray:
            return &byteArrayTable;
        case ClassId::CharArray:
            return &charArrayTable;
        case ClassId::ShortArray:
            return &shortArrayTable;
        case ClassId::Long64Array:
        case ClassId::DoubleArray:
            return &longArrayTable;
        // Takes ObjectArray, IntArray and FloatArray, and any id not named above.
        default:
            return &wordArrayTable;
    }
}

}  // namespace

// Frees the elements only, not the Array object. Arrays without elements have a null pointer and
// are skipped, and clearing it keeps a second call from freeing the buffer twice.
void Array::destroy(Object* self) {
    auto* array = static_cast<Array*>(self);
    if (array->m_data != nullptr) {
        qxl_free(array->m_data);
        array->m_data = nullptr;
    }
}

// References take the width of a pointer in this build; the other sizes are fixed. An id that is
// not an array's gives 0.
int32_t Array::elementSizeOf(int32_t classId) {
    switch (classId) {
        case ClassId::ObjectArray:
            return static_cast<int32_t>(kWordSize);
        case ClassId::BoolArray:
        case ClassId::ByteArray:
            return 1;
        case ClassId::CharArray:
        case ClassId::ShortArray:
            return 2;
        case ClassId::IntArray:
        case ClassId::FloatArray:
            return 4;
        case ClassId::Long64Array:
        case ClassId::DoubleArray:
            return 8;
        default:
            return 0;
    }
}

// Sets the header fields only. The caller must still set m_vtable and m_data, and should read the
// length back from the array, since a negative one has become 0.
void Array::construct(Array* self, int32_t classId, int32_t length) {
    self->m_classId = static_cast<uint16_t>(classId);
    self->m_collectable = 1;
    self->m_marked = 1;
    if (length < 0) {
        debugPrint("length of array should be >= 0");
        fatalError();
    }
    // A negative length leaves an empty array, so that no reader walks past its (absent) elements.
    self->length = length < 0 ? 0 : length;
}

// Needs the class id and length already set. Null means either that there are no elements or that
// the allocation failed, so callers must look at the length to tell them apart.
void* allocBuffer(Array* array) {
    if (array->length < 1) {
        return nullptr;
    }
    // Worked out in 64 bits: 300,000,000 elements of 8 bytes make 2,400,000,000, which is above
    // INT32_MAX and is refused, where a 32-bit product would have overflowed.
    int64_t bytes = static_cast<int64_t>(array->length) * Array::elementSizeOf(array->m_classId);
    if (bytes > INT32_MAX) {
        debugPrint("allocBuffer size %lld too large", static_cast<long long>(bytes));
        fatalError();
        return nullptr;
    }
    return qxl_malloc(static_cast<int32_t>(bytes));
}

// Answers null when the header cannot be allocated, but an array of length 0 when only the
// elements cannot. A caller that needs its elements must therefore check the length as well as the
// pointer.
Array* newArrayOfClass(int32_t classId, int32_t length) {
    auto* array = static_cast<Array*>(allocObject(static_cast<int32_t>(sizeof(Array)), 0));
    if (array == nullptr) {
        return nullptr;
    }
    // Has to come before allocBuffer, which reads the class id and length set here.
    Array::construct(array, classId, length);
    array->m_vtable = tableOf(classId);
    array->m_data = allocBuffer(array);
    // A null buffer is a failure only if elements were asked for; an empty array normally has
    // none.
    if (array->m_data == nullptr && array->length > 0) {
        debugPrint("allocBuffer=null");
        fatalError();
        // An array without elements must not claim any.
        array->length = 0;
    }
    if (array->m_data != nullptr) {
        VirtualMemoryManager* heap = Application::getInstance()->m_bufferHeap;
        // Blocks of the buffer heap can move, so the heap is given the address of m_data to keep
        // it up to date. A raw element pointer held across an allocation may thus go stale, and
        // m_data should be read again. A buffer from outside that heap is not registered.
        if (heap != nullptr && heap->contains(array->m_data)) {
            heap->setFragmentRelocPointer(array->m_data, &array->m_data);
        }
    }
    return array;
}

// The first argument is ignored, so the array does not record what type its elements have.
ObjectArray* newObjectArray(int32_t, int32_t length) { return static_cast<ObjectArray*>(newArrayOfClass(ClassId::ObjectArray, length)); }
BoolArray* newBoolArray(int32_t length) { return static_cast<BoolArray*>(newArrayOfClass(ClassId::BoolArray, length)); }
ByteArray* newByteArray(int32_t length) { return static_cast<ByteArray*>(newArrayOfClass(ClassId::ByteArray, length)); }
CharArray* newCharArray(int32_t length) { return static_cast<CharArray*>(newArrayOfClass(ClassId::CharArray, length)); }
ShortArray* newShortArray(int32_t length) { return static_cast<ShortArray*>(newArrayOfClass(ClassId::ShortArray, length)); }
IntArray* newIntArray(int32_t length) { return static_cast<IntArray*>(newArrayOfClass(ClassId::IntArray, length)); }
Long64Array* newLong64Array(int32_t length) { return static_cast<Long64Array*>(newArrayOfClass(ClassId::Long64Array, length)); }
FloatArray* newFloatArray(int32_t length) { return static_cast<FloatArray*>(newArrayOfClass(ClassId::FloatArray, length)); }
DoubleArray* newDoubleArray(int32_t length) { return static_cast<DoubleArray*>(newArrayOfClass(ClassId::DoubleArray, length)); }

// Wraps the caller's units without copying them, so they must outlive every use of the array and
// hold at least `length` units. Nothing is registered with the buffer heap, so the memory must
// also stay where it is.
ShortArray* ShortArray::newExternal(int16_t* pixels, int32_t length) {
    auto* array = static_cast<ShortArray*>(allocObject(static_cast<int32_t>(sizeof(Array)), 0));
    if (array == nullptr) {
        return nullptr;
    }
    Array::construct(array, ClassId::ShortArray, length);
    array->m_vtable = &externalShortArrayTable;
    array->m_data = pixels;
    return array;
}

// All checks come before the first byte is written, so a refused copy leaves the destination as it
// was. Failures are reported through fatalError and do not become a pending exception.
void java_lang_System::arraycopy(Array* source, int32_t sourcePosition, Array* destination, int32_t destinationPosition,
                                 int32_t length) {
    auto fail = [](const char* message) {
        debugPrint("%s", message);
        fatalError();
    };
    if (source == nullptr || destination == nullptr) {
        return fail("NullPointerException");
    }
    // The class ids must be equal, not just the element sizes: an IntArray cannot be copied to a
    // FloatArray though both use 4 bytes. Between two ObjectArrays the classes of the elements are
    // not compared.
    if (source->m_classId != destination->m_classId) {
        return fail("ArrayStoreException");
    }
    if (length < 0) {
        return fail("arraycopy length");
    }
    // Returns before the positions are looked at, so a copy of nothing succeeds even with a
    // position at or past the end.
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
    // The position is already known to lie inside the array, so the subtraction cannot overflow.
    // With 10 elements and position 7 there are 3 left, and a length of 4 is refused.
    if (length > source->length - sourcePosition) {
        return fail("src_position");
    }
    if (length > destination->length - destinationPosition) {
        return fail("dst_position");
    }
    // Positions count elements, so they are scaled to bytes: position 3 in a ShortArray is byte 6.
    auto elementSize = static_cast<std::size_t>(Array::elementSizeOf(source->m_classId));
    char* from = static_cast<char*>(source->m_data) + static_cast<std::size_t>(sourcePosition) * elementSize;
    char* to = static_cast<char*>(destination->m_data) + static_cast<std::size_t>(destinationPosition) * elementSize;
    std::size_t bytes = static_cast<std::size_t>(length) * elementSize;
    // Within one array the ranges may overlap, which memcpy does not allow. Moving 3 elements from
    // position 0 to 1 must turn 1 2 3 4 into 1 1 2 3.
    if (source == destination) {
        std::memmove(to, from, bytes);
    } else {
        std::memcpy(to, from, bytes);
    }
}
