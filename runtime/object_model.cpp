/*
 * Gives runtime objects their default virtual operations, their class records, their type tests
 * and their creation by class id. The records live in the StaticClass instance, so lookups, type
 * tests and field registration find nothing until that exists. fillClassRecords has to run before
 * lookups can be relied on, since the searches compare the ids it writes. A new object gets zeroed
 * memory and a header from newObjectOfClass, and its reference offsets are stored once per class
 * in the record. Type tests ask the object's interface lookup first and then climb superclass ids
 * from record to record.
 */
#include "runtime/object_model.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/application.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"

namespace {

// Where each class's name starts in ClassNameTable.
const std::array<const char*, kClassCount>& classNames() {
    // The lambda runs once, on the first call, so later lookups are a plain index. Each start is
    // found by stepping over the previous name and its zero: a six-letter name at offset 0 puts
    // the next one at 7. A name missing from the table would shift every id after it.
    static const std::array<const char*, kClassCount> names = [] {
        std::array<const char*, kClassCount> table{};
        const char* name = ClassNameTable;
        for (int32_t id = 0; id < kClassCount; ++id) {
            table[static_cast<std::size_t>(id)] = name;
            name += std::strlen(name) + 1;
        }
        return table;
    }();
    return names;
}

// A static inside the function is built on first use, so a registration that runs during static
// initialisation still finds the array ready and filled with nulls.
std::array<InstanceMaker, kClassCount>& instanceMakers() {
    static std::array<InstanceMaker, kClassCount> makers{};
    return makers;
}

}  // namespace

// The range check also covers kFreedClassId, so printing the class of a freed object gives "?" and
// does not index past the table.
const char* classNameOf(int32_t classId) {
    if (classId < 0 || classId >= kClassCount) {
        return "?";
    }
    return classNames()[static_cast<std::size_t>(classId)];
}

// ---------------------------------------------------------------------------------------------
// Object's slots
// ---------------------------------------------------------------------------------------------

const ObjectVirtualTable Object::virtualTable = {
    Object::destroy, Object::equals, Object::clone, Object::toString, Object::hashCode, Object::queryInterface,
};

void Object::destroy(Object*) {}

bool Object::equals(Object* self, Object* other) { return self == other; }

// Classes that can be copied must put their own function in this slot. The null matters only if
// fatalError returns.
Object* Object::clone(Object*) {
    debugPrint("clone");
    fatalError();
    return nullptr;
}

String* Object::toString(Object* self) {
    char text[64];
    // The id is printed as a signed 16-bit number, so a freed object's 0xFEEE shows as -274.
    std::snprintf(text, sizeof text, "Object_id=%d @0x%x", static_cast<int>(static_cast<int16_t>(self->m_classId)),
                  static_cast<unsigned>(addressLow32(self)));
    return String::fromCString(text);
}

// Built from the address, which agrees with equals: an object is equal only to itself.
int32_t Object::hashCode(Object* self) { return addressLow32(self); }

const void** Object::queryInterface(Object*, int32_t) { return nullptr; }

Class* Object::getClass(Object* self) { return getClassById(self->m_classId); }

// ---------------------------------------------------------------------------------------------
// Class records and type tests
// ---------------------------------------------------------------------------------------------

void fillClassRecords(Class* records) {
    for (int32_t id = 0; id < kClassCount; ++id) {
        Class& record = records[id];
        record.m_name = classNameOf(id);
        record.m_classId = id;
        record.m_superClassId = static_cast<int32_t>(SuperclassTable[id]);
        // The old pointer is overwritten, not freed, so records that already hold offsets must go
        // through freeClassRecordOffsets first.
        record.m_referenceOffsets = nullptr;
        record.m_referenceCount = 0;
    }
}

void freeClassRecordOffsets(Class* records) {
    for (int32_t id = 0; id < kClassCount; ++id) {
        std::free(records[id].m_referenceOffsets);
        // With the pointer back at null, a second call frees nothing and the class can register
        // its fields again.
        records[id].m_referenceOffsets = nullptr;
        records[id].m_referenceCount = 0;
    }
}

Class* getClassById(int32_t classId) {
    StaticClass* statics = getStaticClass();
    if (statics == nullptr) {
        return nullptr;
    }
    for (Class& record : statics->m_classes) {
        if (record.m_classId == classId) {
            return &record;
        }
    }
    return nullptr;
}

String* Class::getName(Class* self) { return String::fromCString(self->m_name); }

// Compares only as many units as name has, so a name that is the beginning of several class names
// yields the one with the lowest id. Dots are read as underscores, which turns "java.io.File" into
// "java_io_File" for the comparison.
Class* Class::forName(String* name) {
    StaticClass* statics = getStaticClass();
    if (statics == nullptr || name == nullptr) {
        return nullptr;
    }
    int32_t length = name->length();
    for (Class& record : statics->m_classes) {
        const char* candidate = record.m_name;
        bool matches = true;
        for (int32_t i = 0; i < length; ++i) {
            char16_t unit = name->m_chars[i];
            if (unit == u'.') {
                unit = u'_';
            }
            // The zero test keeps the comparison from running on into the next name, which follows
            // directly in the packed table.
            if (candidate[i] == '\0' || static_cast<unsigned char>(candidate[i]) != unit) {
                matches = false;
                break;
            }
        }
        if (matches) {
            return &record;
        }
    }
    return nullptr;
}

bool Class::isInstance(Class* self, Object* object) { return object != nullptr && instanceOf(object, self->m_classId); }

bool isSubclassOf(Class* record, Class* target) {
    if (record == nullptr || target == nullptr) {
        return false;
    }
    // A chain of distinct classes has at most kClassCount links, so the bound is reached only if
    // the superclass ids form a loop, and the answer is then false.
    for (int32_t steps = 0; steps <= kClassCount; ++steps) {
        if (record->m_classId == target->m_classId) {
            return true;
        }
        if (record->m_superClassId == kNoSuperclass) {
            return false;
        }
        Class* superclass = getClassById(record->m_superClassId);
        if (superclass == nullptr) {
            debugPrint("superClass not found");
            fatalError();
            return false;
        }
        record = superclass;
    }
    return false;
}

bool instanceOf(Object* object, int32_t classId) {
    if (object == nullptr) {
        return false;
    }
    // Interfaces are not on the superclass chain, so the object itself is asked first. The climb
    // through the records handles ordinary classes.
    if (callQueryInterface(object, classId) != nullptr) {
        return true;
    }
    return isSubclassOf(getClassById(object->m_classId), getClassById(classId));
}

void registerReferenceFields(Object* object, Object** const* fields, int32_t count) {
    StaticClass* statics = getStaticClass();
    if (statics == nullptr || object->m_classId >= kClassCount) {
        return;
    }
    // Indexes the records directly, which relies on fillClassRecords having put id n at position
    // n.
    Class& record = statics->m_classes[object->m_classId];
    if (record.m_referenceOffsets != nullptr) {
        return;
    }
    // At least one element is requested so that a class with count 0 also gets a non-null pointer
    // and counts as registered.
    auto* offsets = static_cast<int32_t*>(std::malloc(static_cast<std::size_t>(count > 0 ? count : 1) * sizeof(int32_t)));
    if (offsets == nullptr) {
        debugPrint("registerReferenceFields: malloc failed");
        fatalError();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Offsets are relative to the object's start, so one instance serves for the whole class.
        // On a 64-bit build a reference right after the header gets offset 16.
        offsets[i] = static_cast<int32_t>(reinterpret_cast<const char*>(fields[i]) - reinterpret_cast<const char*>(object));
    }
    record.m_referenceOffsets = offsets;
    record.m_referenceCount = count;
}

// ---------------------------------------------------------------------------------------------
// Creating objects
// ---------------------------------------------------------------------------------------------

Object* newObjectOfClass(int32_t size, const ObjectVirtualTable* table, int32_t classId) {
    Object* object = allocObject(size, 0);
    if (object == nullptr) {
        return nullptr;
    }
    // allocObject has already registered the object while its header is still zero, so nothing
    // that could start a collection belongs between that call and these writes.
    object->m_vtable = table;
    object->m_classId = static_cast<uint16_t>(classId);
    object->m_collectable = 1;
    object->m_marked = 1;
    return object;
}

// A later registration replaces an earlier one, and an id out of range is ignored without a
// report.
void registerInstanceFactory(int32_t classId, InstanceMaker maker) {
    if (classId >= 0 && classId < kClassCount) {
        instanceMakers()[static_cast<std::size_t>(classId)] = maker;
    }
}

Object* NewInstanceFactory(int32_t classId) {
    if (classId < 0 || classId >= kClassCount) {
        return nullptr;
    }
    InstanceMaker maker = instanceMakers()[static_cast<std::size_t>(classId)];
    return maker != nullptr ? maker() : nullptr;
}
