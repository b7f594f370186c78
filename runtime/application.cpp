#include "runtime/application.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"
#include "runtime/string.h"
#include "runtime/virtual_memory_manager.h"

namespace {

Application* currentApplication = nullptr;
bool stressEnabled = false;

void registerRuntimeInstanceFactories() {
    registerInstanceFactory(ClassId::String, makeInstance<String>);
}

}  // namespace

Application* Application::getInstance() { return currentApplication; }

void Application::setInstance(Application* application) { currentApplication = application; }

bool collectionStressEnabled() { return stressEnabled; }

void setCollectionStress(bool enabled) { stressEnabled = enabled; }

RuntimeHooks& runtimeHooks() {
    static RuntimeHooks hooks;
    return hooks;
}

StaticClass* getStaticClass() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_staticClass : nullptr;
}

ObjectManager* getObjectManager() {
    Application* application = Application::getInstance();
    return application != nullptr ? application->m_objectManager : nullptr;
}

String* StaticClass::getStringConstant(int32_t n) {
    return static_cast<String*>((*getStaticClass()->m_stringConstants)[n]);
}

void StaticClass::staticInit() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    fillClassRecords(m_classes);
}

void Application::init(int32_t objectHeapSize, int32_t bufferHeapSize) {
    const char* stress = std::getenv("TIDEWATCH_GC_STRESS");
    setCollectionStress(stress != nullptr && stress[0] != '\0' && std::strcmp(stress, "0") != 0);

    debugPrint("new MemoryManagers");
    m_objectHeap = new VirtualMemoryManager();
    m_objectHeap->init(objectHeapSize, false);
    m_bufferHeap = new VirtualMemoryManager();
    m_bufferHeap->init(bufferHeapSize, true);

    debugPrint("new ObjectManager");
    m_objectManager = new ObjectManager(this);
    m_objectHeap->m_collector = m_objectManager;
    m_bufferHeap->m_collector = m_objectManager;

    debugPrint("new StaticClass");
    m_staticClass = static_cast<StaticClass*>(std::calloc(1, sizeof(StaticClass)));

    m_callDepth = 0;
    std::memset(m_callNames, 0, sizeof m_callNames);
    m_pendingException = nullptr;
    m_pendingLabel = 0;
    m_stringBuffer = nullptr;

    registerRuntimeInstanceFactories();

    debugPrint("Application::init");
    if (m_staticClass != nullptr) {
        m_staticClass->staticInit();
    }
    m_paintCount = 0;
}

void Application::close() {
    debugPrint("Application::close");
    m_screenImage = nullptr;
    m_screenGraphics = nullptr;
    m_midlet = nullptr;
    m_stringBuffer = nullptr;
    m_currentDisplayable = nullptr;

    // Every object goes first, while the statics and Class records its destroy slot may read are
    // still there; then the records themselves.
    if (m_objectManager != nullptr) {
        m_objectManager->gc(ObjectManager::kGcFreeEverything);
        m_objectHeap->m_collector = nullptr;
        m_bufferHeap->m_collector = nullptr;
        delete m_objectManager;
        m_objectManager = nullptr;
    }
    if (m_staticClass != nullptr) {
        m_staticClass->m_stringConstants = nullptr;
        freeClassRecordOffsets(m_staticClass->m_classes);
        std::free(m_staticClass);
        m_staticClass = nullptr;
    }
    m_pendingException = nullptr;
    if (m_objectHeap != nullptr) {
        m_objectHeap->destroy();
        delete m_objectHeap;
        m_objectHeap = nullptr;
    }
    if (m_bufferHeap != nullptr) {
        m_bufferHeap->destroy();
        delete m_bufferHeap;
        m_bufferHeap = nullptr;
    }
}
