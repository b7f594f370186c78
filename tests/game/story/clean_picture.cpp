#include "tests/game/story/clean_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/screens/screens.h"
#include "game/states.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/java_lang.h"
#include "runtime/virtual_memory_manager.h"
#include "tests/game/game_statics.h"
#include "tests/support/kept_state.h"

namespace {

using Picture = std::vector<uint16_t>;  // 800 x 480 RGB565, row by row

struct Check {
    bool armed = false;
    bool redrawing = false;
    bool taken = false;
    Picture redrawn;
    Game::StateObserver previousObserver = nullptr;
};
Check check;

// ---- the program state, kept and put back

// Objects whose contents are not put back: a String never changes; a StringBuffer's characters and
// a stream's buffers are blocks it owns by pointer, which may have moved while the redraw allocated;
// paint touches none of them.
bool keptAsTheyAre(const Object* object) {
    const int32_t id = object->m_classId;
    return id == ClassId::Class || id == ClassId::String || id == ClassId::StringBuffer ||
           id == ClassId::com_samsung_util_AudioClip ||
           (id >= ClassId::java_io_ByteArrayInputStream && id <= ClassId::java_io_PrintStream);
}

struct KeptState {
    std::vector<keptstate::Bytes> records;
    RuntimeReferenceStatics runtimeReferences{};
    Application roots{};
    std::vector<Object*> objects;  // held by the caller's array while the state is kept
    std::vector<keptstate::Bytes> contents;
};

// Copies the state; answers the array that keeps the objects alive (the caller holds it on its
// stack, where the collector's scan finds it, until the state is put back).
ObjectArray* keepState(KeptState& kept) {
    kept.objects = keptstate::reachableObjects();
    // Every object found is reachable, so this allocation's collection keeps them; heap 0 does not
    // move them.
    ObjectArray* held = newObjectArray(0, static_cast<int32_t>(kept.objects.size()));
    if (held == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
        (*held)[static_cast<int32_t>(i)] = kept.objects[i];
    }
    // Pixels of an image that cannot be drawn into never change: not copied.
    std::unordered_set<Object*> left = keptstate::imagePixels(kept.objects, false);
    for (Object* object : kept.objects) {
        if (keptAsTheyAre(object)) {
            left.insert(object);
        }
    }
    kept.contents = keptstate::copyContents(kept.objects, left);
    kept.records = keptstate::copyStaticsRecords();
    Application* application = Application::getInstance();
    kept.runtimeReferences = application->m_staticClass->m_references;
    kept.roots.m_pendingException = application->m_pendingException;
    kept.roots.m_pendingLabel = application->m_pendingLabel;
    kept.roots.m_callDepth = application->m_callDepth;
    kept.roots.m_paintCount = application->m_paintCount;
    return held;
}

void putStateBack(const KeptState& kept) {
    Application* application = Application::getInstance();
    application->m_pendingException = kept.roots.m_pendingException;
    application->m_pendingLabel = kept.roots.m_pendingLabel;
    application->m_callDepth = kept.roots.m_callDepth;
    application->m_paintCount = kept.roots.m_paintCount;
    application->m_staticClass->m_references = kept.runtimeReferences;
    keptstate::putStaticsRecordsBack(kept.records);
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
        keptstate::putContentsBack(kept.objects[i], kept.contents[i]);
    }
}

// ---- the pictures

Picture backBufferPicture() {
    Picture picture(static_cast<std::size_t>(kGameWidth) * kGameHeight, 0);
    Game* game = statics.references.instance;
    javax_microedition_lcdui_Image* image = game != nullptr ? game->backBuffer : nullptr;
    if (image == nullptr || image->m_pixels == nullptr || image->m_width < kGameWidth ||
        image->m_height < kGameHeight) {
        return picture;
    }
    const auto* bytes = static_cast<const uint8_t*>(image->m_pixels->m_data);
    for (int32_t y = 0; y < kGameHeight; ++y) {
        std::memcpy(&picture[static_cast<std::size_t>(y) * kGameWidth], bytes + static_cast<std::size_t>(y) * image->m_stride,
                    kGameWidth * sizeof(uint16_t));
    }
    return picture;
}

// True while a focus view or a tool view is on the stack: the tile cache then holds the view's own
// picture of the scene, drawn once as it opened, not the scrolling cache of the background. And in
// the picture comparison: it stripes each cell in the cache once, as it compares it, and the
// stripes stay for the rest of the round.
bool tileCacheIsAViewsPicture() {
    for (int32_t level = 0; level <= statics.stateLevel; ++level) {
        const int32_t id = (*statics.references.stateStack)[level] & ~kStateActivated;
        if (id == STATE_FOCUS_VIEW || id == STATE_TOOL_VIEW || id == STATE_PICTURE_COMPARISON) {
            return true;
        }
    }
    return statics.focusLayer != -1;
}

// A colour no picture of the sample uses: what a full redraw leaves in it was never drawn.
constexpr uint16_t kNeverDrawn = 0xF81F;

void fillPixels(javax_microedition_lcdui_Image* image) {
    if (image == nullptr || image->m_pixels == nullptr || image->m_pixelType > 2) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(image->m_pixels->m_data);
    for (int32_t y = 0; y < image->m_height; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(bytes + static_cast<std::size_t>(y) * image->m_stride);
        std::fill(row, row + image->m_width, kNeverDrawn);
    }
}

void invalidateEverything() {
    if (!tileCacheIsAViewsPicture()) {
        // The cache's contents go too, not only its scroll position: a part of it that no tile
        // covers would otherwise show the same old pixels in both pictures.
        fillPixels(statics.references.tileCache);
        Game::resetTileScroll();
    }

    IntArray* modes = statics.references.guiRedrawMode;
    IntArray* dirty = statics.references.guiDirty;
    for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
        if (modes != nullptr && layer < modes->length) {
            (*modes)[layer] |= GUI_REDRAW_FULL;
        }
        if (dirty != nullptr && layer < dirty->length) {
            (*dirty)[layer] = -1;
        }
    }
    statics.softkeyBarDirty = 1;
    statics.redrawBits |= kRedrawEverything;
}

// The top state painted whole from the current state, which is then put back as it was.
bool takeFullRedraw() {
    KeptState kept;
    ObjectArray* volatile held = keepState(kept);
    if (held == nullptr) {
        return false;
    }
    invalidateEverything();
    check.redrawing = true;
    Game::sendStateMessage(statics.stateLevel, MSG_PAINT);
    check.redrawing = false;
    check.redrawn = backBufferPicture();
    putStateBack(kept);
    held = nullptr;
    return true;
}

void observe(int32_t id, int32_t level, int32_t message) {
    if (check.previousObserver != nullptr) {
        check.previousObserver(id, level, message);
    }
    if (!check.armed || check.redrawing || message != MSG_PAINT || level != statics.stateLevel ||
        statics.underlayPaintDepth != 0) {
        return;
    }
    check.taken = takeFullRedraw();
}

struct Box {
    int32_t left = kGameWidth;
    int32_t top = kGameHeight;
    int32_t right = -1;
    int32_t bottom = -1;
    void add(int32_t x, int32_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

}  // namespace

void cleanpicture::install() {
    check = Check{};
    check.previousObserver = Game::stateObserver;
    Game::stateObserver = observe;
}

void cleanpicture::uninstall() {
    Game::stateObserver = check.previousObserver;
    check = Check{};
}

void cleanpicture::savePicture(const std::vector<uint16_t>& picture, const std::string& name) {
    const char* folder = std::getenv("TIDEWATCH_SCREEN_DUMPS");
    if (folder == nullptr) {
        return;
    }
    std::string file = std::string(folder) + "/" + name + ".ppm";
    for (char& c : file) {
        c = c == ' ' ? '-' : c;
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "P6 %d %d 255\n", kGameWidth, kGameHeight);
    for (const uint16_t p : picture) {
        const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                      static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                      static_cast<unsigned char>((p & 31) << 3)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
}

void cleanpicture::arm() { check.armed = true; }

void cleanpicture::disarm() {
    check.armed = false;
    check.taken = false;
    check.redrawn.clear();
}

bool cleanpicture::taken() { return check.taken; }

std::string cleanpicture::difference(const std::string& stopName) {
    if (!check.taken && !takeFullRedraw()) {
        disarm();
        return stopName + ": no full redraw could be taken";
    }
    const Picture incremental = backBufferPicture();
    const Picture redrawn = check.redrawn;
    disarm();
    Box box;
    int32_t count = 0;
    for (int32_t y = 0; y < kGameHeight; ++y) {
        for (int32_t x = 0; x < kGameWidth; ++x) {
            const auto at = static_cast<std::size_t>(y) * kGameWidth + static_cast<std::size_t>(x);
            if (incremental[at] != redrawn[at]) {
                box.add(x, y);
                ++count;
            }
        }
    }
    if (count == 0) {
        return "";
    }
    cleanpicture::savePicture(incremental, stopName + "-incremental");
    cleanpicture::savePicture(redrawn, stopName + "-redrawn");
    char text[160];
    std::snprintf(text, sizeof text, ": %d pixels differ from a full redraw, within x %d..%d, y %d..%d", count,
                  box.left, box.right, box.top, box.bottom);
    return stopName + text;
}
