// The java.util collections and generator: Vector and Stack, Hashtable with its entries and
// enumerator, and Random.
//
// Errors travel as pending exceptions and are all unchecked: a method that raises one returns a zero
// result at once, and its caller goes on. Elements live in ObjectArrays whose element blocks may move
// in any allocation, so every element access goes through the array object again.
#pragma once

#include <cstdint>

#include "runtime/object_model.h"

struct ObjectArray;

// ---------------------------------------------------------------------------------------------
// Vector and Stack
// ---------------------------------------------------------------------------------------------

struct java_util_Vector : Object {
    ObjectArray* elementData;  // its length is the capacity; slots from elementCount up are null
    int32_t elementCount;
    int32_t capacityIncrement;  // 0 or less doubles

    struct VirtualTable : ObjectVirtualTable {
        int32_t (*size)(java_util_Vector* self);
        bool (*isEmpty)(java_util_Vector* self);
        bool (*contains)(java_util_Vector* self, Object* elem);
        void (*removeAllElements)(java_util_Vector* self);
    };
    static constexpr int32_t kClassId = ClassId::java_util_Vector;
    static const VirtualTable virtualTable;

    static const VirtualTable* virtualTableOf(java_util_Vector* self) {
        return static_cast<const VirtualTable*>(self->m_vtable);
    }

    static void initFields(java_util_Vector* self);
    static void registerFields(java_util_Vector* self);
    static void _init_(java_util_Vector* self, int32_t initialCapacity, int32_t capacityIncrement);
    static void _init_(java_util_Vector* self, int32_t initialCapacity);
    static void _init_(java_util_Vector* self);
    static void _init_(java_util_Vector* self, java_util_Vector* other);
    static java_util_Vector* make();

    static void copyInto(java_util_Vector* self, ObjectArray* anArray);
    static void trimToSize(java_util_Vector* self);
    static void ensureCapacity(java_util_Vector* self, int32_t minCapacity);
    static void setSize(java_util_Vector* self, int32_t newSize);
    static int32_t capacity(java_util_Vector* self);
    static int32_t size(java_util_Vector* self);
    static bool isEmpty(java_util_Vector* self);
    static bool contains(java_util_Vector* self, Object* elem);
    static int32_t indexOf(java_util_Vector* self, Object* elem);
    static int32_t indexOf(java_util_Vector* self, Object* elem, int32_t index);
    static int32_t lastIndexOf(java_util_Vector* self, Object* elem);
    static int32_t lastIndexOf(java_util_Vector* self, Object* elem, int32_t index);
    static Object* elementAt(java_util_Vector* self, int32_t index);
    static Object* firstElement(java_util_Vector* self);
    static Object* lastElement(java_util_Vector* self);
    static void setElementAt(java_util_Vector* self, Object* obj, int32_t index);
    static void removeElementAt(java_util_Vector* self, int32_t index);
    static void insertElementAt(java_util_Vector* self, Object* obj, int32_t index);
    static void addElement(java_util_Vector* self, Object* obj);
    static bool removeElement(java_util_Vector* self, Object* obj);
    static void removeAllElements(java_util_Vector* self);
    static void add(java_util_Vector* self, Object* obj);
    static Object* get(java_util_Vector* self, int32_t index);
    static void set(java_util_Vector* self, int32_t index, Object* obj);
    static bool remove(java_util_Vector* self, Object* obj);
};

// Vector's fields and table under its own class id.
struct java_util_Stack : java_util_Vector {
    static constexpr int32_t kClassId = ClassId::java_util_Stack;

    static void _init_(java_util_Stack* self);
    static Object* push(java_util_Stack* self, Object* item);
    static Object* pop(java_util_Stack* self);
    static Object* peek(java_util_Stack* self);
    static bool empty(java_util_Stack* self);
    static int32_t search(java_util_Stack* self, Object* o);
};

// ---------------------------------------------------------------------------------------------
// Hashtable
// ---------------------------------------------------------------------------------------------

struct java_util_HashtableEntry : Object {
    int32_t hash;  // the key's hashCode
    Object* key;
    Object* value;
    java_util_HashtableEntry* next;  // the next entry of the same bucket

    static constexpr int32_t kClassId = ClassId::java_util_HashtableEntry;
    static constexpr const ObjectVirtualTable& virtualTable = Object::virtualTable;

    static void registerFields(java_util_HashtableEntry* self);
};

// The table behind a java_util_Enumeration interface pointer; its operations take that pointer.
struct java_util_Enumeration_Interface {
    bool (*hasMoreElements)(const void** self);
    Object* (*nextElement)(const void** self);
};

// Interface calls on an enumeration: the pointer that queryInterface answered for id 54.
struct java_util_Enumeration {
    static constexpr int32_t kClassId = ClassId::java_util_Enumeration;

    static const java_util_Enumeration_Interface* table(const void** self) {
        return static_cast<const java_util_Enumeration_Interface*>(*self);
    }
    static bool hasMoreElements(const void** self) { return table(self)->hasMoreElements(self); }
    static Object* nextElement(const void** self) { return table(self)->nextElement(self); }
};

struct java_util_Hashtable;

struct java_util_Hashtable_HashtableEnumerator : Object {
    const void* m_enumerationInterface;
    uint8_t keys;  // 1 hands out keys, 0 values
    int32_t index;  // counts down from the table length
    ObjectArray* table;  // the bucket array taken at creation
    java_util_HashtableEntry* entry;  // the next entry to hand out
    java_util_Hashtable* hashtable;  // keeps the table it came from alive

    static constexpr int32_t kClassId = ClassId::java_util_Hashtable_HashtableEnumerator;
    static const ObjectVirtualTable virtualTable;
    static const java_util_Enumeration_Interface enumerationTable;

    static void writeInterfaceTables(java_util_Hashtable_HashtableEnumerator* self);
    static void registerFields(java_util_Hashtable_HashtableEnumerator* self);
    static const void** queryInterface(Object* self, int32_t classId);
    static void _init_(java_util_Hashtable_HashtableEnumerator* self, java_util_Hashtable* hashtable, ObjectArray* table,
                       bool keys);
    static bool hasMoreElements(const void** self);
    static Object* nextElement(const void** self);
};

struct java_util_Hashtable : Object {
    ObjectArray* table;  // bucket heads; its length is the capacity
    int32_t count;
    int32_t threshold;  // the count at which the next put rehashes

    struct VirtualTable : ObjectVirtualTable {
        int32_t (*size)(java_util_Hashtable* self);
        bool (*isEmpty)(java_util_Hashtable* self);
        bool (*contains)(java_util_Hashtable* self, Object* value);
        void (*clear)(java_util_Hashtable* self);
    };
    static constexpr int32_t kClassId = ClassId::java_util_Hashtable;
    static const VirtualTable virtualTable;

    static const VirtualTable* virtualTableOf(java_util_Hashtable* self) {
        return static_cast<const VirtualTable*>(self->m_vtable);
    }

    static void initFields(java_util_Hashtable* self);
    static void registerFields(java_util_Hashtable* self);
    static void _init_(java_util_Hashtable* self, int32_t capacity);
    static void _init_(java_util_Hashtable* self);
    static java_util_Hashtable* make(int32_t capacity);

    static int32_t size(java_util_Hashtable* self);
    static bool isEmpty(java_util_Hashtable* self);
    static java_util_Hashtable_HashtableEnumerator* keys(java_util_Hashtable* self);
    static java_util_Hashtable_HashtableEnumerator* elements(java_util_Hashtable* self);
    static bool contains(java_util_Hashtable* self, Object* value);
    static bool containsKey(java_util_Hashtable* self, Object* key);
    static Object* get(java_util_Hashtable* self, Object* key);
    static Object* put(java_util_Hashtable* self, Object* key, Object* value);
    static Object* remove(java_util_Hashtable* self, Object* key);
    static void rehash(java_util_Hashtable* self);
    static void clear(java_util_Hashtable* self);
    static String* toString(Object* self);
};

// ---------------------------------------------------------------------------------------------
// Random
// ---------------------------------------------------------------------------------------------

// The 48-bit linear congruential generator.
struct java_util_Random : Object {
    int64_t seed;  // only bits 0..47 are ever set

    static constexpr int32_t kClassId = ClassId::java_util_Random;
    static constexpr const ObjectVirtualTable& virtualTable = Object::virtualTable;

    static void _init_(java_util_Random* self);
    static void _init_(java_util_Random* self, int64_t seed);
    static void setSeed(java_util_Random* self, int64_t seed);
    static int32_t next(java_util_Random* self, int32_t bits);
    static int32_t nextInt(java_util_Random* self);
    static int32_t nextInt(java_util_Random* self, int32_t n);
    static int64_t nextLong(java_util_Random* self);
    static float nextFloat(java_util_Random* self);
};

// Registers the java.util classes that NewInstanceFactory makes.
void registerJavaUtilInstanceFactories();
