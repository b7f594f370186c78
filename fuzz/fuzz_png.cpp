// Arbitrary PNG data through Image.createImage(byte[], int, int); a decoded image is read back and
// drawn. The seeds are small valid pictures of every colour type, and the mutator repairs the chunk
// CRCs of most mutants, so that libpng reads on into the image data instead of stopping at the
// first checksum.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/lcdui.h"
#include "fuzz/fuzz_host.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr FuzzRuntime kRuntime{};

using lcdui::Graphics;
using lcdui::Image;

// Rewrites the CRC of every whole chunk.
void repairChecksums(uint8_t* data, std::size_t size) {
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::size_t length =
            static_cast<std::size_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        if (length > size - at - 12) {
            return;
        }
        const Bytes chunk = pngChunk(std::string(data + at + 4, data + at + 8), Bytes(data + at + 8, data + at + 8 + length));
        std::memcpy(data + at, chunk.data(), chunk.size());
        at += chunk.size();
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) {
        repairChecksums(data, size);
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    runInput(kRuntime, [data, size] {
        ByteArray* bytes = newByteArray(static_cast<int32_t>(size));
        if (bytes == nullptr || (size > 0 && bytes->m_data == nullptr)) {
            return;
        }
        if (size > 0) {
            std::memcpy(bytes->m_data, data, size);
        }
        Image* image = Image::createImage(bytes, 0, static_cast<int32_t>(size));
        if (image == nullptr) {
            return;
        }
        IntArray* argb = newIntArray(16);
        Image::getRGB(image, argb, 0, 4, 0, 0, std::min(image->m_width, 4), std::min(image->m_height, 4));
        Image* target = Image::createImage(16, 16);
        Graphics::drawImage(Image::getGraphics(target), image, 8, 8, Graphics::HCENTER | Graphics::VCENTER);
    });
    return 0;
}
