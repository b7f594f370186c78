/*
 * Implements a growable array, a stack on top of it, a chained hash table with its enumerator, and
 * a seeded random generator. Objects are plain structs worked on by static functions: the caller
 * allocates one and an _init_ function then prepares it. Throwing does not unwind; it leaves an
 * exception pending, so code that must stop returns straight after the throw. The hash table hands
 * its slot array to each enumerator it makes, and its toString runs two of them in step.
 */
#include "runtime/java_util.h"

#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_arithmetic.h"
#include "runtime/java_lang.h"
#include "runtime/string.h"
#include "runtime/translated.h"

namespace {

// The string constants this file uses.
constexpr int32_t kNegativeCapacityMessage = 142;
constexpr int32_t kNonPositiveBoundMessage = 158;
constexpr int32_t kOpenBraceText = 159;
constexpr int32_t kKeyValueSeparatorText = 160;
constexpr int32_t kEntrySeparatorText = 161;
constexpr int32_t kCloseBraceText = 162;
constexpr int32_t kNoMoreElementsMessage = 163;

// Builds the exception in two steps because its constructor takes the index and not a message. The
// call returns normally with the exception pending, so the caller has to return before it touches
// the slot.
void raiseArrayIndexOutOfBounds(int32_t index) {
    java_lang_Throwable* exception = newThrowableOfClass(ClassId::java_lang_ArrayIndexOutOfBoundsException);
    if (exception != nullptr) {
        java_lang_ArrayIndexOutOfBoundsException::_init_(exception, index);
        throwException(exception);
    }
}

// A new object array of exactly length slots, or null when it could not be made (already reported);
// an array whose element block failed comes back shorter and must not be used.
ObjectArray* newExactObjectArray(int32_t length) {
    ObjectArray* array = newObjectArray(0, length);
    return array != nullptr && array->length == length ? array : nullptr;
}

// Moves the elements into a new array of newCapacity slots; false when it could not be made.
bool moveElementsTo(java_util_Vector* self, int32_t newCapacity) {
    // Allocates before changing the vector, so a failure leaves the old array and its contents in
    // use. newCapacity must be at least elementCount, or the copy would not fit.
    ObjectArray* grown = newExactObjectArray(newCapacity);
    if (grown == nullptr) {
        return false;
    }
    java_lang_System::arraycopy(self->elementData, 0, grown, 0, self->elementCount);
    self->elementData = grown;
    return true;
}

// Grows the capacity to at least minCapacity: by the increment, else doubled, else straight to it.
bool grow(java_util_Vector* self, int32_t minCapacity) {
    int32_t oldCapacity = self->elementData->length;
    // With capacity 10 and minCapacity 11, an increment of 5 gives 15 and an increment of 0 gives
    // 20.
    int32_t newCapacity = self->capacityIncrement > 0 ? java::iadd(oldCapacity, self->capacityIncrement)
                                                      : java::imul(oldCapacity, 2);
    // Covers a step that is too small: capacity 0 doubles to 0, so minCapacity 1 is taken. A sum
    // or product that wraps to a negative number also ends up here.
    if (newCapacity < minCapacity) {
        newCapacity = minCapacity;
    }
    return moveElementsTo(self, newCapacity);
}

// True when slot minCapacity - 1 can be written. elementData may be a different array afterwards,
// so do not hold on to the old one across this call.
bool ensureRoomFor(java_util_Vector* self, int32_t minCapacity) {
    return minCapacity <= self->elementData->length || grow(self, minCapacity);
}

// Asks through the virtual table, so a derived class that replaces size gets its own answer used.
int32_t virtualSize(java_util_Vector* self) { return java_util_Vector::virtualTableOf(self)->size(self); }

// Clearing the sign bit keeps the remainder from being negative: hash -1 becomes 2147483647, which
// is slot 1 of 11. The capacity must not be zero.
int32_t bucketOf(int32_t hash, int32_t capacity) { return (hash & 0x7FFFFFFF) % capacity; }

// Three quarters of the capacity, rounded down: 11 gives 825 / 100 = 8. A table holding this many
// entries grows before it takes another new key.
int32_t thresholdOf(int32_t capacity) { return java::imul(capacity, 75) / 100; }

java_util_HashtableEntry* bucketHead(ObjectArray* table, int32_t index) {
    return static_cast<java_util_HashtableEntry*>((*table)[index]);
}

// keys chooses what nextElement hands out. The enumerator keeps the slot array in use now, so a
// later rehash does not switch it to the new one.
java_util_Hashtable_HashtableEnumerator* newEnumerator(java_util_Hashtable* self, bool keys) {
    auto* enumerator = newObject<java_util_Hashtable_HashtableEnumerator>();
    if (enumerator != nullptr) {
        java_util_Hashtable_HashtableEnumerator::_init_(enumerator, self, self->table, keys);
    }
    return enumerator;
}

// Moves the enumerator to the next non-empty bucket, from the highest index down.
bool advanceToNextBucket(java_util_Hashtable_HashtableEnumerator* self) {
    // Compares first, then decrements, then reads: with 11 slots, index starts at 11 and slot 10
    // is read first, slot 0 last. Once the slots run out, entry is null and index is below zero,
    // so another call returns false as well.
    while (self->index-- > 0) {
        self->entry = bucketHead(self->table, self->index);
        if (self->entry != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Vector
// ---------------------------------------------------------------------------------------------

const java_util_Vector::VirtualTable java_util_Vector::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface},
    java_util_Vector::size,
    java_util_Vector::isEmpty,
    java_util_Vector::contains,
    java_util_Vector::removeAllElements,
};

// Sets the pointer to null before registering it, so that no uninitialised reference is
// registered, and both happen before the constructor's first allocation.
void java_util_Vector::initFields(java_util_Vector* self) {
    self->elementData = nullptr;
    self->elementCount = 0;
    self->capacityIncrement = 0;
    registerFields(self);
}

void java_util_Vector::registerFields(java_util_Vector* self) {
    // A new reference field in the struct has to be added to this list, and the count below raised
    // to match.
    Object** const fields[] = {reinterpret_cast<Object**>(&self->elementData)};
    registerReferenceFields(self, fields, 1);
}

void java_util_Vector::_init_(java_util_Vector* self, int32_t initialCapacity, int32_t capacityIncrement) {
    initFields(self);
    // A negative capacity leaves elementData null with the exception pending, so the vector cannot
    // be used afterwards. Zero is accepted, and the first add makes room.
    if (initialCapacity < 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException, StaticClass::getStringConstant(kNegativeCapacityMessage));
        return;
    }
    self->elementData = newObjectArray(0, initialCapacity);
    self->capacityIncrement = capacityIncrement;
}

void java_util_Vector::_init_(java_util_Vector* self, int32_t initialCapacity) { _init_(self, initialCapacity, 0); }

void java_util_Vector::_init_(java_util_Vector* self) { _init_(self, 10, 0); }

void java_util_Vector::_init_(java_util_Vector* self, java_util_Vector* other) {
    // A null source is refused before anything is built; reading its size would crash.
    if (other == nullptr) {
        initFields(self);
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    // The capacity equals the source's size, so the adds below fit without growing. Only
    // references are copied; both vectors then share the same element objects.
    _init_(self, virtualSize(other), 0);
    for (int32_t i = 0; i < virtualSize(other); ++i) {
        addElement(self, elementAt(other, i));
    }
}

java_util_Vector* java_util_Vector::make() {
    auto* vector = newObject<java_util_Vector>();
    if (vector != nullptr) {
        _init_(vector);
    }
    return vector;
}

void java_util_Vector::copyInto(java_util_Vector* self, ObjectArray* anArray) {
    if (anArray == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return;
    }
    // Checked before the copy starts, so a destination that is too short stays untouched: 5
    // elements into 3 slots reports index 4. In a longer array the slots past elementCount keep
    // their contents.
    if (anArray->length < self->elementCount) {
        raiseArrayIndexOutOfBounds(self->elementCount - 1);
        return;
    }
    for (int32_t i = self->elementCount - 1; i >= 0; --i) {
        (*anArray)[i] = (*self->elementData)[i];
    }
}

void java_util_Vector::trimToSize(java_util_Vector* self) {
    if (self->elementCount < self->elementData->length) {
        moveElementsTo(self, self->elementCount);
    }
}

void java_util_Vector::ensureCapacity(java_util_Vector* self, int32_t minCapacity) {
    if (minCapacity > self->elementData->length) {
        grow(self, minCapacity);
    }
}

void java_util_Vector::setSize(java_util_Vector* self, int32_t newSize) {
    if (newSize < 0) {
        raiseArrayIndexOutOfBounds(newSize);
        return;
    }
    // Of 5 elements in 10 slots, size 12 grows the array to 20 slots when there is no increment,
    // size 3 clears slots 3 and 4, and size 8 only changes the count. The added elements read as
    // null because the removing functions clear the slots they give up.
    if (newSize > self->elementCount && newSize > self->elementData->length) {
        if (!grow(self, newSize)) {
            return;
        }
    } else {
        for (int32_t i = newSize; i < self->elementCount; ++i) {
            (*self->elementData)[i] = nullptr;
        }
    }
    self->elementCount = newSize;
}

int32_t java_util_Vector::capacity(java_util_Vector* self) { return self->elementData->length; }

int32_t java_util_Vector::size(java_util_Vector* self) { return self->elementCount; }

bool java_util_Vector::isEmpty(java_util_Vector* self) { return self->elementCount == 0; }

bool java_util_Vector::contains(java_util_Vector* self, Object* elem) { return indexOf(self, elem, 0) >= 0; }

int32_t java_util_Vector::indexOf(java_util_Vector* self, Object* elem) { return indexOf(self, elem, 0); }

int32_t java_util_Vector::indexOf(java_util_Vector* self, Object* elem, int32_t index) {
    // The 0 returned here is no match; the pending exception marks the failure. An index at or
    // past elementCount is accepted and finds nothing.
    if (index < 0) {
        raiseArrayIndexOutOfBounds(index);
        return 0;
    }
    // equals may allocate, so every slot is read through the array again.
    for (int32_t i = index; i < self->elementCount; ++i) {
        Object* slot = (*self->elementData)[i];
        // A null elem cannot receive the equals call, so it is matched against null slots
        // directly. Otherwise elem is the receiver and the slot, possibly null, is the argument.
        if (elem == nullptr ? slot == nullptr : callEquals(elem, slot)) {
            return i;
        }
    }
    return -1;
}

int32_t java_util_Vector::lastIndexOf(java_util_Vector* self, Object* elem) {
    return lastIndexOf(self, elem, self->elementCount - 1);
}

int32_t java_util_Vector::lastIndexOf(java_util_Vector* self, Object* elem, int32_t index) {
    // Only the upper bound is checked. A negative index skips the loop and gives -1, which is what
    // the overload above relies on for an empty vector, where it passes 0 - 1.
    if (index >= self->elementCount) {
        throwNewException(ClassId::java_lang_IndexOutOfBoundsException, String::valueOf(index));
        return 0;
    }
    for (int32_t i = index; i >= 0; --i) {
        Object* slot = (*self->elementData)[i];
        if (elem == nullptr ? slot == nullptr : callEquals(elem, slot)) {
            return i;
        }
    }
    return -1;
}

Object* java_util_Vector::elementAt(java_util_Vector* self, int32_t index) {
    // Slots between elementCount and the array's length exist but hold no elements, so they are
    // refused too.
    if (index < 0 || index >= self->elementCount) {
        raiseArrayIndexOutOfBounds(index);
        return nullptr;
    }
    return (*self->elementData)[index];
}

// An empty vector gives null and raises nothing. A stored null looks the same, so use isEmpty to
// tell the two apart.
Object* java_util_Vector::firstElement(java_util_Vector* self) {
    return self->elementCount == 0 ? nullptr : (*self->elementData)[0];
}

Object* java_util_Vector::lastElement(java_util_Vector* self) {
    return self->elementCount == 0 ? nullptr : (*self->elementData)[self->elementCount - 1];
}

void java_util_Vector::setElementAt(java_util_Vector* self, Object* obj, int32_t index) {
    if (index < 0 || index >= self->elementCount) {
        raiseArrayIndexOutOfBounds(index);
        return;
    }
    (*self->elementData)[index] = obj;
}

void java_util_Vector::removeElementAt(java_util_Vector* self, int32_t index) {
    if (index < 0 || index >= self->elementCount) {
        raiseArrayIndexOutOfBounds(index);
        return;
    }
    // With 5 elements and index 1, following is 3: slots 2 to 4 move down to 1 to 3. Removing the
    // last element gives 0 and needs no copy.
    int32_t following = self->elementCount - index - 1;
    if (following > 0) {
        java_lang_System::arraycopy(self->elementData, index + 1, self->elementData, index, following);
    }
    // After the decrement the count is the index of the vacated slot. Clearing it drops the
    // leftover reference and keeps the unused slots null for setSize.
    self->elementCount--;
    (*self->elementData)[self->elementCount] = nullptr;
}

void java_util_Vector::insertElementAt(java_util_Vector* self, Object* obj, int32_t index) {
    // A negative index is refused here: arraycopy would only report it, and the store would miss.
    if (index < 0 || index >= self->elementCount + 1) {
        raiseArrayIndexOutOfBounds(index);
        return;
    }
    // Room comes first, because the shift writes one slot past the old end and growing replaces
    // elementData.
    if (!ensureRoomFor(self, self->elementCount + 1)) {
        return;
    }
    // With 4 elements and index 1, slots 1 to 3 move to 2 to 4, which frees slot 1. An index equal
    // to elementCount copies nothing and appends.
    java_lang_System::arraycopy(self->elementData, index, self->elementData, index + 1, self->elementCount - index);
    (*self->elementData)[index] = obj;
    self->elementCount++;
}

void java_util_Vector::addElement(java_util_Vector* self, Object* obj) {
    // When the array cannot grow, obj is not stored and the count stays as it was.
    if (!ensureRoomFor(self, self->elementCount + 1)) {
        return;
    }
    (*self->elementData)[self->elementCount] = obj;
    self->elementCount++;
}

bool java_util_Vector::removeElement(java_util_Vector* self, Object* obj) {
    // Only the first match is removed; later duplicates stay and move down one slot.
    int32_t i = indexOf(self, obj, 0);
    if (i < 0) {
        return false;
    }
    removeElementAt(self, i);
    return true;
}

void java_util_Vector::removeAllElements(java_util_Vector* self) {
    for (int32_t i = 0; i < self->elementCount; ++i) {
        (*self->elementData)[i] = nullptr;
    }
    self->elementCount = 0;
}

void java_util_Vector::add(java_util_Vector* self, Object* obj) { addElement(self, obj); }

Object* java_util_Vector::get(java_util_Vector* self, int32_t index) { return elementAt(self, index); }

void java_util_Vector::set(java_util_Vector* self, int32_t index, Object* obj) { setElementAt(self, obj, index); }

bool java_util_Vector::remove(java_util_Vector* self, Object* obj) { return removeElement(self, obj); }

// ---------------------------------------------------------------------------------------------
// Stack
// ---------------------------------------------------------------------------------------------

void java_util_Stack::_init_(java_util_Stack* self) { java_util_Vector::_init_(self, 10, 0); }

Object* java_util_Stack::push(java_util_Stack* self, Object* item) {
    addElement(self, item);
    return item;
}

// An empty stack leaves EmptyStackException pending, which the removal's own exception replaces.
Object* java_util_Stack::pop(java_util_Stack* self) {
    int32_t length = virtualSize(self);
    // peek leaves the element in place, so the reference is in hand before removeElementAt clears
    // the slot.
    Object* obj = peek(self);
    removeElementAt(self, length - 1);
    return obj;
}

Object* java_util_Stack::peek(java_util_Stack* self) {
    int32_t length = virtualSize(self);
    if (length == 0) {
        throwNewException(ClassId::java_util_EmptyStackException);
        return nullptr;
    }
    return elementAt(self, length - 1);
}

bool java_util_Stack::empty(java_util_Stack* self) { return virtualSize(self) == 0; }

int32_t java_util_Stack::search(java_util_Stack* self, Object* o) {
    // Searching from the end finds the match nearest the top. Positions count from 1 at the top:
    // with three items, the top one is at index 2 and gives 3 - 2 = 1, the bottom one gives 3.
    int32_t i = lastIndexOf(self, o);
    if (i < 0) {
        return -1;
    }
    return virtualSize(self) - i;
}

// ---------------------------------------------------------------------------------------------
// Hashtable entries and the enumerator
// ---------------------------------------------------------------------------------------------

void java_util_HashtableEntry::registerFields(java_util_HashtableEntry* self) {
    Object** const fields[] = {&self->key, &self->value, reinterpret_cast<Object**>(&self->next)};
    registerReferenceFields(self, fields, 3);
}

const ObjectVirtualTable java_util_Hashtable_HashtableEnumerator::virtualTable = {
    Object::destroy,  Object::equals,   Object::clone,
    Object::toString, Object::hashCode, java_util_Hashtable_HashtableEnumerator::queryInterface,
};

// Functions are matched to the interface's slots by position, so their order has to follow
// java_util_Enumeration_Interface.
const java_util_Enumeration_Interface java_util_Hashtable_HashtableEnumerator::enumerationTable = {
    java_util_Hashtable_HashtableEnumerator::hasMoreElements,
    java_util_Hashtable_HashtableEnumerator::nextElement,
};

void java_util_Hashtable_HashtableEnumerator::writeInterfaceTables(java_util_Hashtable_HashtableEnumerator* self) {
    self->m_enumerationInterface = &enumerationTable;
}

void java_util_Hashtable_HashtableEnumerator::registerFields(java_util_Hashtable_HashtableEnumerator* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->table), reinterpret_cast<Object**>(&self->entry),
                               reinterpret_cast<Object**>(&self->hashtable)};
    registerReferenceFields(self, fields, 3);
}

const void** java_util_Hashtable_HashtableEnumerator::queryInterface(Object* self, int32_t classId) {
    if (classId != ClassId::java_util_Enumeration) {
        return nullptr;
    }
    // Returns the address of the field inside the object, not the table it points to.
    // hasMoreElements and nextElement turn that address back into the enumerator with
    // objectFromInterface.
    return &static_cast<java_util_Hashtable_HashtableEnumerator*>(self)->m_enumerationInterface;
}

void java_util_Hashtable_HashtableEnumerator::_init_(java_util_Hashtable_HashtableEnumerator* self,
                                                     java_util_Hashtable* hashtable, ObjectArray* table, bool keys) {
    registerFields(self);
    self->hashtable = hashtable;
    self->table = table;
    self->keys = keys ? 1 : 0;
    // One past the last slot, since advanceToNextBucket decrements before it reads. table must not
    // be null.
    self->index = table->length;
    self->entry = nullptr;
}

bool java_util_Hashtable_HashtableEnumerator::hasMoreElements(const void** enumeration) {
    auto* self = objectFromInterface<java_util_Hashtable_HashtableEnumerator>(enumeration);
    // May move on to the next filled bucket but consumes nothing: entry stays set until
    // nextElement takes it, so repeated calls give the same answer.
    return self->entry != nullptr || advanceToNextBucket(self);
}

Object* java_util_Hashtable_HashtableEnumerator::nextElement(const void** enumeration) {
    auto* self = objectFromInterface<java_util_Hashtable_HashtableEnumerator>(enumeration);
    // entry is null at the start and after the end of a chain, so nextElement finds the next
    // bucket itself and needs no hasMoreElements call before it.
    if (self->entry == nullptr) {
        advanceToNextBucket(self);
    }
    java_util_HashtableEntry* handed = self->entry;
    if (handed == nullptr) {
        throwNewException(ClassId::java_util_NoSuchElementException, StaticClass::getStringConstant(kNoMoreElementsMessage));
        return nullptr;
    }
    self->entry = handed->next;
    return self->keys != 0 ? handed->key : handed->value;
}

// ---------------------------------------------------------------------------------------------
// Hashtable
// ---------------------------------------------------------------------------------------------

const java_util_Hashtable::VirtualTable java_util_Hashtable::virtualTable = {
    {Object::destroy, Object::equals, Object::clone, java_util_Hashtable::toString, Object::hashCode, Object::queryInterface},
    java_util_Hashtable::size,
    java_util_Hashtable::isEmpty,
    java_util_Hashtable::contains,
    java_util_Hashtable::clear,
};

void java_util_Hashtable::initFields(java_util_Hashtable* self) {
    self->table = nullptr;
    self->count = 0;
    self->threshold = 0;
    registerFields(self);
}

void java_util_Hashtable::registerFields(java_util_Hashtable* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->table)};
    registerReferenceFields(self, fields, 1);
}

void java_util_Hashtable::_init_(java_util_Hashtable* self, int32_t capacity) {
    initFields(self);
    if (capacity < 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException);
        return;
    }
    // bucketOf divides by the table's length, so one slot is the minimum. Its threshold is 75 /
    // 100 = 0, so the first put already grows the table to 3 slots.
    if (capacity == 0) {
        capacity = 1;
    }
    self->table = newObjectArray(0, capacity);
    self->threshold = thresholdOf(capacity);
}

void java_util_Hashtable::_init_(java_util_Hashtable* self) { _init_(self, 11); }

java_util_Hashtable* java_util_Hashtable::make(int32_t capacity) {
    auto* hashtable = newObject<java_util_Hashtable>();
    if (hashtable != nullptr) {
        _init_(hashtable, capacity);
    }
    return hashtable;
}

int32_t java_util_Hashtable::size(java_util_Hashtable* self) { return self->count; }

bool java_util_Hashtable::isEmpty(java_util_Hashtable* self) { return self->count == 0; }

java_util_Hashtable_HashtableEnumerator* java_util_Hashtable::keys(java_util_Hashtable* self) {
    return newEnumerator(self, true);
}

java_util_Hashtable_HashtableEnumerator* java_util_Hashtable::elements(java_util_Hashtable* self) {
    return newEnumerator(self, false);
}

bool java_util_Hashtable::contains(java_util_Hashtable* self, Object* value) {
    if (value == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return false;
    }
    // Values are not hashed, so the search has to go through every bucket until one matches.
    for (int32_t i = self->table->length; i-- > 0;) {
        for (java_util_HashtableEntry* e = bucketHead(self->table, i); e != nullptr; e = e->next) {
            if (callEquals(e->value, value)) {
                return true;
            }
        }
    }
    return false;
}

bool java_util_Hashtable::containsKey(java_util_Hashtable* self, Object* key) {
    if (key == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return false;
    }
    int32_t hash = callHashCode(key);
    for (java_util_HashtableEntry* e = bucketHead(self->table, bucketOf(hash, self->table->length)); e != nullptr;
         e = e->next) {
        // Different hashes can share a bucket, so the full stored hash is compared first and
        // equals runs only when it agrees. Keys that are equal therefore need equal hash codes to
        // be found.
        if (e->hash == hash && callEquals(e->key, key)) {
            return true;
        }
    }
    return false;
}

Object* java_util_Hashtable::get(java_util_Hashtable* self, Object* key) {
    if (key == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return nullptr;
    }
    int32_t hash = callHashCode(key);
    for (java_util_HashtableEntry* e = bucketHead(self->table, bucketOf(hash, self->table->length)); e != nullptr;
         e = e->next) {
        if (e->hash == hash && callEquals(e->key, key)) {
            return e->value;
        }
    }
    // put refuses null values, so null with no exception pending means that the key is absent.
    return nullptr;
}

Object* java_util_Hashtable::put(java_util_Hashtable* self, Object* key, Object* value) {
    if (value == nullptr || key == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return nullptr;
    }
    int32_t hash = callHashCode(key);
    int32_t index = bucketOf(hash, self->table->length);
    for (java_util_HashtableEntry* e = bucketHead(self->table, index); e != nullptr; e = e->next) {
        if (e->hash == hash && callEquals(e->key, key)) {
            // Replacing a value needs no room, so this comes before the threshold check. The entry
            // keeps its original key object, and the count does not change.
            Object* old = e->value;
            e->value = value;
            return old;
        }
    }
    // With 11 slots the threshold is 8, so the ninth new key grows the table to 23. The put then
    // starts over, because index was computed for the old length.
    if (self->count >= self->threshold) {
        int32_t oldCapacity = self->table->length;
        rehash(self);
        // rehash returns nothing, so an unchanged length is the sign that it failed. Without this
        // test the call below would repeat the same attempt.
        if (self->table->length == oldCapacity) {
            return nullptr;  // no room to grow, already reported
        }
        return put(self, key, value);
    }
    auto* entry = newObject<java_util_HashtableEntry>();
    if (entry == nullptr) {
        return nullptr;
    }
    entry->hash = hash;
    entry->key = key;
    entry->value = value;
    entry->next = bucketHead(self->table, index);  // read after the allocation, which may move the slots
    (*self->table)[index] = entry;
    self->count++;
    return nullptr;
}

Object* java_util_Hashtable::remove(java_util_Hashtable* self, Object* key) {
    if (key == nullptr) {
        throwNewException(ClassId::java_lang_NullPointerException);
        return nullptr;
    }
    int32_t hash = callHashCode(key);
    int32_t index = bucketOf(hash, self->table->length);
    java_util_HashtableEntry* previous = nullptr;
    for (java_util_HashtableEntry* e = bucketHead(self->table, index); e != nullptr; previous = e, e = e->next) {
        if (e->hash == hash && callEquals(e->key, key)) {
            // The first entry of a chain has no predecessor, so its removal has to change the slot
            // itself.
            if (previous != nullptr) {
                previous->next = e->next;
            } else {
                (*self->table)[index] = e->next;
            }
            self->count--;
            return e->value;
        }
    }
    return nullptr;
}

// Entries are pushed onto their new buckets' heads, so a chain that stays together comes out reversed.
void java_util_Hashtable::rehash(java_util_Hashtable* self) {
    ObjectArray* oldMap = self->table;
    int32_t oldCapacity = oldMap->length;
    // 11 slots become 23, with a threshold of 23 * 75 / 100 = 17.
    int32_t newCapacity = java::iadd(java::imul(oldCapacity, 2), 1);
    ObjectArray* newMap = newExactObjectArray(newCapacity);
    // Nothing has been changed up to here, so the table goes on working at its old size.
    if (newMap == nullptr) {
        return;
    }
    self->threshold = thresholdOf(newCapacity);
    self->table = newMap;
    for (int32_t i = oldCapacity; i-- > 0;) {
        for (java_util_HashtableEntry* old = bucketHead(oldMap, i); old != nullptr;) {
            java_util_HashtableEntry* e = old;
            // Taken before e->next is overwritten below, or the walk would continue along the new
            // chain and lose the rest of the old one.
            old = old->next;
            // The stored hash saves calling hashCode again. Hashes 1 and 12 share slot 1 of 11 but
            // go to slots 1 and 12 of 23.
            int32_t index = bucketOf(e->hash, newCapacity);
            e->next = bucketHead(newMap, index);
            (*newMap)[index] = e;
        }
    }
}

void java_util_Hashtable::clear(java_util_Hashtable* self) {
    // Only the chain heads are dropped; the table keeps its length and threshold for refilling.
    for (int32_t index = self->table->length; --index >= 0;) {
        (*self->table)[index] = nullptr;
    }
    self->count = 0;
}

String* java_util_Hashtable::toString(Object* object) {
    auto* self = static_cast<java_util_Hashtable*>(object);
    // The index of the last pair, so that the separator goes between pairs and not after the last
    // one. An empty table gives -1 and skips the loop.
    int32_t max = virtualTableOf(self)->size(self) - 1;
    StringBuffer* buffer = StringBuffer::make(16);
    StringBuffer::append(buffer, StaticClass::getStringConstant(kOpenBraceText));
    // Two enumerators over the same slot array visit the entries in the same order, so the key and
    // the value taken in one pass belong together. This holds as long as the table does not change
    // during the loop.
    const void** keyEnumeration = callQueryInterface(keys(self), ClassId::java_util_Enumeration);
    const void** valueEnumeration = callQueryInterface(elements(self), ClassId::java_util_Enumeration);
    for (int32_t i = 0; i <= max; ++i) {
        String* keyText = callToString(java_util_Enumeration::nextElement(keyEnumeration));
        String* valueText = callToString(java_util_Enumeration::nextElement(valueEnumeration));
        StringBuffer* pair = StringBuffer::make(16);
        StringBuffer::append(pair, keyText);
        StringBuffer::append(pair, StaticClass::getStringConstant(kKeyValueSeparatorText));
        StringBuffer::append(pair, valueText);
        StringBuffer::append(buffer, StringBuffer::toString(pair));
        if (i < max) {
            StringBuffer::append(buffer, StaticClass::getStringConstant(kEntrySeparatorText));
        }
    }
    StringBuffer::append(buffer, StaticClass::getStringConstant(kCloseBraceText));
    return StringBuffer::toString(buffer);
}

// ---------------------------------------------------------------------------------------------
// Random
// ---------------------------------------------------------------------------------------------

namespace {

// The multiplier, addend and 48-bit state of java.util.Random's published generator. Changing one
// of them changes the sequence that a given seed produces.
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kAddend = 0xBULL;
constexpr uint64_t kSeedMask = (1ULL << 48) - 1;

}  // namespace

void java_util_Random::_init_(java_util_Random* self) {
    self->seed = 0;
    // Two generators that read the same time here produce the same sequence.
    setSeed(self, java_lang_System::currentTimeMillis());
}

void java_util_Random::_init_(java_util_Random* self, int64_t seed) { setSeed(self, seed); }

void java_util_Random::setSeed(java_util_Random* self, int64_t seed) {
    // The stored state is the seed after this XOR: seed 0 starts at 0x5DEECE66D. Seeds that differ
    // only in their top 16 bits give the same sequence, since the mask drops those bits.
    self->seed = static_cast<int64_t>((static_cast<uint64_t>(seed) ^ kMultiplier) & kSeedMask);
}

// Unsigned 64-bit arithmetic wraps; keeping the low 48 bits gives the generator's step exactly.
int32_t java_util_Random::next(java_util_Random* self, int32_t bits) {
    uint64_t state = (static_cast<uint64_t>(self->seed) * kMultiplier + kAddend) & kSeedMask;
    self->seed = static_cast<int64_t>(state);
    // Takes the highest bits of the 48-bit state, so bits must be from 1 to 32. With 32 the top
    // bit becomes the sign and the result may be negative; with 31 or fewer it is not.
    return static_cast<int32_t>(static_cast<uint32_t>(state >> (48 - bits)));
}

int32_t java_util_Random::nextInt(java_util_Random* self) { return next(self, 32); }

int32_t java_util_Random::nextInt(java_util_Random* self, int32_t n) {
    if (n <= 0) {
        throwNewException(ClassId::java_lang_IllegalArgumentException, StaticClass::getStringConstant(kNonPositiveBoundMessage));
        return 0;
    }
    // True for powers of two, where the product picks the top bits of the draw: n = 8 and a draw
    // of 1073741824 give 8 * 2^30 >> 31 = 4. The product needs 64 bits.
    if ((java::ineg(n) & n) == n) {
        return static_cast<int32_t>((static_cast<int64_t>(n) * next(self, 31)) >> 31);
    }
    int32_t bits;
    int32_t val;
    // Draws again when bits falls in the incomplete last group, which would favour small results.
    // For n = 10 the draws from 2147483640 up are refused: bits - val is 2147483640, and adding 9
    // wraps to a negative number. The test depends on that wrapping.
    do {
        bits = next(self, 31);
        val = bits % n;
    } while (java::iadd(java::isub(bits, val), n - 1) < 0);
    return val;
}

int64_t java_util_Random::nextLong(java_util_Random* self) {
    int64_t high = next(self, 32);
    int64_t low = next(self, 32);
    // low is signed, so a negative low half takes one from the high half: high 1 and low -1 give
    // 4294967295. Joining the halves with a bitwise OR would give other results.
    return java::ladd(java::lshl(high, 32), low);
}

// 16777216 is 2^24, and a float holds 24-bit integers exactly, so the result runs from 0 to just
// below 1 without rounding up to 1.
float java_util_Random::nextFloat(java_util_Random* self) { return static_cast<float>(next(self, 24)) / 16777216.0f; }

// ---------------------------------------------------------------------------------------------
// The instance factory
// ---------------------------------------------------------------------------------------------

void registerJavaUtilInstanceFactories() {
    // Ties each class id to a function that makes an instance, so that the instance factory can
    // create these classes when it has only the id.
    registerInstanceFactory(ClassId::java_util_Hashtable, makeInstance<java_util_Hashtable>);
    registerInstanceFactory(ClassId::java_util_Hashtable_HashtableEnumerator, makeInstance<java_util_Hashtable_HashtableEnumerator>);
    registerInstanceFactory(ClassId::java_util_HashtableEntry, makeInstance<java_util_HashtableEntry>);
    registerInstanceFactory(ClassId::java_util_Random, makeInstance<java_util_Random>);
    registerInstanceFactory(ClassId::java_util_Vector, makeInstance<java_util_Vector>);
}
