// System's static state: the discarding console streams and the properties table.
#include <cstring>

#include "runtime/application.h"
#include "runtime/java_io.h"
#include "runtime/java_lang.h"
#include "runtime/java_util.h"
#include "runtime/string.h"

namespace {

constexpr int32_t kPropertyKeyConstant = 186;
constexpr int32_t kPropertyValueConstant = 187;

}  // namespace

void java_lang_System::_clinit_() {
    RuntimeReferenceStatics& statics = getStaticClass()->m_references;
    java_io_ConsoleOutputStream* console = newObject<java_io_ConsoleOutputStream>();
    java_io_PrintStream* printer = newObject<java_io_PrintStream>();
    if (printer != nullptr) {
        java_io_PrintStream::_init_(printer, console);
    }
    // Both streams are the same object, so output to either goes to one console; both are null
    // when the printer could not be made.
    statics.java_lang_System_out = printer;
    statics.java_lang_System_err = printer;
    java_util_Hashtable* properties = java_util_Hashtable::make(11);
    statics.java_lang_System_properties = properties;
    if (properties != nullptr) {
        java_util_Hashtable::put(properties, StaticClass::getStringConstant(kPropertyKeyConstant),
                                 StaticClass::getStringConstant(kPropertyValueConstant));
    }
}

String* java_lang_System::getProperty(String* key) {
    if (key != nullptr && String::equalsText(key, "microedition.media.version")) {
        return String::fromCString("1.0");
    }
    java_util_Hashtable* properties = getStaticClass()->m_references.java_lang_System_properties;
    // Hashtable::get raises NullPointerException for a null key, so a null key skips the lookup
    // and ends in the default text below.
    Object* value = properties != nullptr && key != nullptr ? java_util_Hashtable::get(properties, key) : nullptr;
    if (value == nullptr) {
        // A missing property yields this text and not null, so a caller cannot detect absence with
        // a null test.
        return String::fromCString("PROPERTY VALUE EMPTY");
    }
    // The cast relies on the table holding only String values, as the single entry put in by
    // _clinit_ does.
    return static_cast<String*>(value);
}
