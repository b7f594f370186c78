// The frame's big blits and PNG decoding, each read against the raw operation measured in the same
// run:
//   DrawRegionRot90 (the 800 x 480 game picture turned onto the 480 x 800 screen) / Memcpy768000,
//   target within 4x;
//   FillRectFullScreen (opaque) / Memset768000, target within 1.5x;
//   PngCreateImage (Image.createImage of an 800 x 480 PNG) / LibpngDecode (libpng's own decode of
//   the same file into rows), target within 1.3x.
#include <benchmark/benchmark.h>

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_host.h"
#include "device/lcdui.h"
#include "runtime/application.h"
#include "runtime/arrays.h"
#include "runtime/debug.h"
#include "runtime/object_manager.h"
#include "tests/support/fixture_builder.h"

namespace {

using lcdui::Image;
using lcdui::Graphics;


constexpr int32_t kScreenWidth = 480;
constexpr int32_t kScreenHeight = 800;
// 480 x 800 pixels of two bytes are 768000 bytes, the figure in the names of the Memcpy and Memset
// benchmarks.
constexpr std::size_t kScreenBytes = kScreenWidth * kScreenHeight * 2;

// The runtime on the program's heaps, and a screen image over native memory as over SDL's.
class LcduiScope {
public:
    // The buffer holds one 16-bit element per pixel, 384000 in all. The screen image gets a bare
    // pointer to it, so the vector must not be resized while the scope lives.
    LcduiScope() : m_backBuffer(kScreenBytes / 2) {
        std::memset(static_cast<void*>(&m_application), 0, sizeof m_application);
        Application::setInstance(&m_application);
        m_application.init();
        ScreenImage* screen = ScreenImage::create();
        ScreenImage::attachPixels(screen, kScreenWidth, kScreenHeight, m_backBuffer.data());
        m_application.m_screenImage = screen;
        auto* graphics = newObject<Graphics>();
        Graphics::_init_(graphics, screen);
        m_application.m_screenGraphics = graphics;
    }
    // This body runs before the members are destroyed, so the application closes while the pixels
    // under its screen image still exist.
    ~LcduiScope() {
        m_application.close();
        Application::setInstance(nullptr);
    }
    Graphics* screenGraphics() { return static_cast<Graphics*>(m_application.m_screenGraphics); }

    // Public because PngCreateImage borrows one of its fields as a root.
    Application m_application;
    std::vector<int16_t> m_backBuffer;
};

// A game-like picture: gradients with some noise, so that it compresses as pictures do.
Bytes gamePicturePng() {
    PngPicture picture;
    picture.width = 800;
    picture.height = 480;
    // The fixed seed makes each call return the same picture, so LibpngDecode and PngCreateImage
    // decode identical files.
    uint32_t noise = 1;
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // The top four bits of the generator add 0 to 15 to the red ramp; its low bits would
            // repeat after a few steps. The mask wraps the sum: at x = 799 the ramp is 254, and
            // noise of 15 gives 269, stored as 13.
            picture.samples.push_back(static_cast<uint16_t>((x * 255 / 800 + (noise >> 28)) & 0xFF));
            picture.samples.push_back(static_cast<uint16_t>(y * 255 / 480));
            picture.samples.push_back(static_cast<uint16_t>(((x + y) >> 2) & 0xFF));
        }
    }
    return buildPng(picture);
}

void Memcpy768000(benchmark::State& state) {
    // Both vectors are written when they are built, so the loop measures the copy and not the
    // first touch of the memory.
    std::vector<uint8_t> from(kScreenBytes, 1);
    std::vector<uint8_t> to(kScreenBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kScreenBytes);
        // Exposes the buffer to the optimizer, and ClobberMemory then counts as a read of it.
        // Without the pair the compiler could drop copies whose result is not used.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(Memcpy768000);

void DrawRegionRot90(benchmark::State& state) {
    LcduiScope scope;
    // Turned by 90 degrees, 800 x 480 covers the 480 x 800 screen exactly, so each iteration
    // writes all 768000 bytes. Creating and filling the picture stays outside the timed loop.
    Image* picture = Image::createImage(800, 480);
    Graphics* g = Image::getGraphics(picture);
    Graphics::setColor(g, 0x336699);
    Graphics::fillRect(g, 0, 0, 800, 480);
    Graphics* screen = scope.screenGraphics();
    for (auto _ : state) {
        Graphics::drawRegion(screen, picture, 0, 0, 800, 480, Graphics::TRANS_ROT90, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    // Counts the bytes written to the screen, the same number as in Memcpy768000, so the two
    // throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(DrawRegionRot90);

void Memset768000(benchmark::State& state) {
    std::vector<uint8_t> to(kScreenBytes);
    for (auto _ : state) {
        std::memset(to.data(), 0x5A, kScreenBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(Memset768000);

void FillRectFullScreen(benchmark::State& state) {
    LcduiScope scope;
    Graphics* screen = scope.screenGraphics();
    // Set once, so that the loop times the fill alone.
    Graphics::setColor(screen, 0x123456);
    for (auto _ : state) {
        Graphics::fillRect(screen, 0, 0, kScreenWidth, kScreenHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScreenBytes));
}
BENCHMARK(FillRectFullScreen);

// The read position in a file held elsewhere. The offset never passes the data's size, which the
// subtraction in readFromMemory relies on.
struct MemoryReader {
    const Bytes* data;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep buffer, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, which could overflow. With 100
    // bytes and offset 90, a request for 20 exceeds the remaining 10. png_error does not return:
    // it jumps to the setjmp in decodeWithLibpng, so nothing is copied.
    if (count > reader->data->size() - reader->offset) {
        png_error(png, "end of data");
    }
    std::memcpy(buffer, reader->data->data() + reader->offset, count);
    reader->offset += count;
}

// libpng's own decode of the file into rows, with the same transformations the device asks for.
bool decodeWithLibpng(const Bytes& file, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows) {
    MemoryReader reader{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in a later call comes back here with a nonzero value. The jump skips
    // destructors, so no local object that owns memory may be created below; the two vectors
    // belong to the caller for that reason too.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Has to follow the transformations and precede png_get_rowbytes, which then gives the size of
    // the converted row. For three 8-bit samples a pixel that is 800 * 3 = 2400 bytes.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const uint32_t height = png_get_image_height(png, info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    // The pointers are set again on each call because the resize above may have moved the pixels.
    for (uint32_t y = 0; y < height; ++y) {
        rows[y] = pixels.data() + y * rowBytes;
    }
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void LibpngDecode(benchmark::State& state) {
    const Bytes file = gamePicturePng();
    // Kept across iterations, so that after the first decode the resizes find enough capacity and
    // allocate nothing.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        if (!decodeWithLibpng(file, pixels, rows)) {
            state.SkipWithError("libpng could not decode the picture");
            // SkipWithError only marks the run as failed; leaving the loop is up to the benchmark.
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(LibpngDecode)->Unit(benchmark::kMillisecond);

void PngCreateImage(benchmark::State& state) {
    LcduiScope scope;
    const Bytes file = gamePicturePng();
    ByteArray* data = newByteArray(static_cast<int32_t>(file.size()));
    std::memcpy(data->m_data, file.data(), file.size());
    // Held by a root, so that the collections the images cause keep it.
    scope.m_application.m_midlet = data;
    for (auto _ : state) {
        // No image is kept past its iteration, so the time includes the collections that reclaim
        // earlier ones.
        Image* image = Image::createImage(data, 0, data->length);
        if (image == nullptr) {
            state.SkipWithError("createImage failed");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    // The slot was only borrowed, so it is emptied before the scope's destructor closes the
    // application.
    scope.m_application.m_midlet = nullptr;
}
BENCHMARK(PngCreateImage)->Unit(benchmark::kMillisecond);

}  // namespace
