#include "tests/support/fixture_builder.h"

#include "game/script/actions.h"
#include "game/script/script.h"
#include "tests/support/sample_story.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#ifdef TIDEWATCH_FIXTURE_OGG
#include <vorbis/vorbisenc.h>
#endif

#ifdef TIDEWATCH_FIXTURE_PNG
#include <png.h>

#include <csetjmp>
#endif

ByteWriter& ByteWriter::u8(uint32_t value) {
    m_data.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::u16be(uint32_t value) { return u8(value >> 8).u8(value); }

ByteWriter& ByteWriter::u32be(uint32_t value) { return u16be(value >> 16).u16be(value); }

ByteWriter& ByteWriter::u64be(uint64_t value) {
    return u32be(static_cast<uint32_t>(value >> 32)).u32be(static_cast<uint32_t>(value));
}

ByteWriter& ByteWriter::u16le(uint32_t value) { return u8(value).u8(value >> 8); }

ByteWriter& ByteWriter::u32le(uint32_t value) { return u16le(value).u16le(value >> 16); }

ByteWriter& ByteWriter::bytes(const Bytes& more) {
    m_data.insert(m_data.end(), more.begin(), more.end());
    return *this;
}

ByteWriter& ByteWriter::text(const std::string& latin1) {
    m_data.insert(m_data.end(), latin1.begin(), latin1.end());
    return *this;
}

ByteWriter& ByteWriter::utf(const std::string& utf8) {
    Bytes encoded = modifiedUtf8(utf8);
    return u16be(static_cast<uint32_t>(encoded.size())).bytes(encoded);
}

Bytes modifiedUtf8(const std::string& utf8) {
    Bytes out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<uint8_t>(utf8[i]);
        uint32_t unit;
        std::size_t length;
        if (c < 0x80) {
            unit = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            unit = c & 0x1Fu;
            length = 2;
        } else {
            unit = c & 0x0Fu;
            length = 3;
        }
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            unit = (unit << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        if (unit >= 1 && unit <= 0x7F) {
            out.push_back(static_cast<uint8_t>(unit));
        } else if (unit <= 0x7FF) {
            out.push_back(static_cast<uint8_t>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<uint8_t>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

Bytes buildConstantsPool(const std::vector<std::string>& constants) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(constants.size()));
    for (const std::string& constant : constants) {
        writer.utf(constant);
    }
    return writer.data();
}

std::vector<std::string> defaultTestConstants() {
    std::vector<std::string> constants;
    for (int n = 0; n < 200; ++n) {
        constants.push_back("constant " + std::to_string(n));
    }
    constants[0] = "";
    constants[185] = "Array index out of range: ";
    constants[186] = "microedition.platform";
    constants[187] = "Tidewatch";
    constants[188] = "Float";
    constants[194] = "true";
    constants[195] = "false";
    return constants;
}

Bytes buildAppDescriptor(const std::vector<std::pair<std::string, std::string>>& properties) {
    ByteWriter writer;
    for (const auto& [key, value] : properties) {
        writer.text(key + ": " + value + "\r\n");
    }
    return writer.data();
}

Bytes buildArchive(const std::vector<ArchiveEntry>& entries) {
    std::size_t indexSize = 2;
    for (const ArchiveEntry& entry : entries) {
        indexSize += 2 + modifiedUtf8(entry.name).size() + 8;
    }
    ByteWriter writer;
    writer.u16be(static_cast<uint32_t>(entries.size()));
    std::size_t offset = indexSize;
    for (const ArchiveEntry& entry : entries) {
        writer.utf(entry.name).u32be(static_cast<uint32_t>(offset)).u32be(static_cast<uint32_t>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    for (const ArchiveEntry& entry : entries) {
        writer.bytes(entry.bytes);
    }
    return writer.data();
}

Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples) {
    return buildWav(channels, sampleRate, bitsPerSample, samples, static_cast<uint32_t>(samples.size()));
}

Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples,
               uint32_t declaredSampleBytes) {
    uint32_t blockAlign = channels * (bitsPerSample / 8u);
    ByteWriter writer;
    writer.text("RIFF").u32le(static_cast<uint32_t>(36 + samples.size())).text("WAVE");
    writer.text("fmt ").u32le(16).u16le(1).u16le(channels).u32le(sampleRate).u32le(sampleRate * blockAlign);
    writer.u16le(blockAlign).u16le(bitsPerSample);
    writer.text("data").u32le(declaredSampleBytes).bytes(samples);
    return writer.data();
}

Bytes pcm16(const std::vector<int16_t>& samples) {
    ByteWriter writer;
    for (int16_t sample : samples) {
        writer.u16le(static_cast<uint16_t>(sample));
    }
    return writer.data();
}

// Only the programs that make Ogg fixtures define TIDEWATCH_FIXTURE_OGG and link the encoder; the
// test host's library leaves it out, so other test programs need no libvorbis.
#ifdef TIDEWATCH_FIXTURE_OGG
Bytes buildOggVorbis(int channels, int sampleRate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    Bytes out;
    ogg_page page;
    auto appendPage = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage();
    }

    constexpr int kChunkFrames = 1024;
    int written = 0;
    bool ended = false;
    while (!ended) {
        int chunk = std::min(kChunkFrames, frames - written);
        if (chunk > 0) {
            float** buffers = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(written + i) / static_cast<float>(sampleRate));
                for (int channel = 0; channel < channels; ++channel) {
                    buffers[channel][i] = value;
                }
            }
            written += chunk;
        }
        vorbis_analysis_wrote(&dsp, chunk > 0 ? chunk : 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
#endif

// Only the programs that make PNG pictures define TIDEWATCH_FIXTURE_PNG and link libpng: the
// fixture builder's library, and the benchmark and fuzz target that build it themselves.
#ifdef TIDEWATCH_FIXTURE_PNG
namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

int pngChannels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

}  // namespace

Bytes buildPng(const PngPicture& picture) {
    // Rows as libpng takes them: 16-bit samples big-endian, smaller depths one byte per sample
    // (packed by libpng).
    const std::size_t rowSamples = static_cast<std::size_t>(picture.width) * pngChannels(picture.colorType);
    const std::size_t sampleBytes = picture.bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(picture.height, Bytes(rowSamples * sampleBytes));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < rowSamples; ++i) {
            const std::size_t at = y * rowSamples + i;
            const uint16_t sample = at < picture.samples.size() ? picture.samples[at] : 0;
            if (sampleBytes == 2) {
                rows[y][2 * i] = static_cast<uint8_t>(sample >> 8);
                rows[y][2 * i + 1] = static_cast<uint8_t>(sample);
            } else {
                rows[y][i] = static_cast<uint8_t>(sample);
            }
        }
    }
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows) {
        rowPointers.push_back(row.data());
    }
    std::vector<png_color> palette;
    for (uint32_t entry : picture.palette) {
        palette.push_back({static_cast<png_byte>(entry >> 16), static_cast<png_byte>(entry >> 8), static_cast<png_byte>(entry)});
    }
    std::vector<png_byte> alpha(picture.paletteAlpha.begin(), picture.paletteAlpha.end());

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!alpha.empty()) {
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    if (picture.bitDepth < 8) {
        png_set_packing(png);
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
#endif

Bytes pngChunk(const std::string& type, const Bytes& data) {
    // The CRC-32 of PNG (and zlib) over the type and the data.
    uint32_t crc = 0xFFFFFFFFu;
    auto add = [&crc](uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    };
    for (char c : type) {
        add(static_cast<uint8_t>(c));
    }
    for (uint8_t byte : data) {
        add(byte);
    }
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(data.size())).text(type).bytes(data).u32be(crc ^ 0xFFFFFFFFu);
    return writer.data();
}

Bytes buildRecordStoreIndex(int32_t lastRecordId, const std::vector<int32_t>& recordIds) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(lastRecordId)).u32be(static_cast<uint32_t>(recordIds.size()));
    for (int32_t id : recordIds) {
        writer.u32be(static_cast<uint32_t>(id));
    }
    return writer.data();
}

Bytes buildSaveRecord(const std::vector<int16_t>& sectionSizes, const std::map<int, Bytes>& written) {
    auto sizeOf = [&](std::size_t section) { return static_cast<std::size_t>(std::max<int16_t>(sectionSizes[section], 0)); };
    std::vector<std::size_t> offsets;
    std::size_t total = 0;
    for (std::size_t section = 0; section < sectionSizes.size(); ++section) {
        offsets.push_back(total);
        total += sizeOf(section);
    }
    Bytes record(total, 'B');
    const std::size_t headerSize = sectionSizes.empty() ? 0 : sizeOf(0);
    std::fill_n(record.begin(), headerSize, 0);
    for (const auto& [number, bytes] : written) {
        const auto section = static_cast<std::size_t>(number);
        if (number < 1 || section >= sectionSizes.size()) {
            continue;
        }
        if (section - 1 < headerSize) {
            record[section - 1] = 1;
        }
        std::copy_n(bytes.begin(), std::min(bytes.size(), sizeOf(section)), record.begin() + static_cast<std::ptrdiff_t>(offsets[section]));
    }
    return record;
}

std::vector<std::string> gameTestConstants() {
    std::vector<std::string> constants = defaultTestConstants();
    constants[137] = "/";
    constants[138] = kGameDataIndexName;
    constants[139] = "00";
    constants[140] = "pack";
    constants[141] = ".dat";
    return constants;
}

std::string gameDataPackName(int pack) {
    std::string digits = "00" + std::to_string(pack);
    return "pack" + digits.substr(digits.size() - 3) + ".dat";
}

uint32_t dataIndexWord(int pack, int index) {
    return (static_cast<uint32_t>(pack) & 0x7F) << 24 | (static_cast<uint32_t>(index) & 0xFFFFFF);
}

Bytes buildDataIndex(uint8_t packCount, const std::vector<uint32_t>& entryWords) {
    ByteWriter writer;
    writer.u8(packCount).u32be(static_cast<uint32_t>(entryWords.size()));
    for (uint32_t word : entryWords) {
        writer.u32be(word);
    }
    return writer.data();
}

Bytes buildDataPack(const std::vector<Bytes>& entries) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(entries.size()));
    for (const Bytes& entry : entries) {
        writer.u32be(static_cast<uint32_t>(entry.size())).bytes(entry);
    }
    return writer.data();
}

std::vector<ArchiveEntry> buildGameData(const std::vector<std::vector<Bytes>>& packs) {
    std::vector<uint32_t> words;
    std::vector<ArchiveEntry> resources;
    for (std::size_t pack = 0; pack < packs.size(); ++pack) {
        for (std::size_t index = 0; index < packs[pack].size(); ++index) {
            words.push_back(dataIndexWord(static_cast<int>(pack), static_cast<int>(index)));
        }
        resources.push_back({gameDataPackName(static_cast<int>(pack)), buildDataPack(packs[pack])});
    }
    resources.insert(resources.begin(), {kGameDataIndexName, buildDataIndex(static_cast<uint8_t>(packs.size()), words)});
    return resources;
}

Bytes buildTextPack(const std::vector<std::string>& texts) {
    ByteWriter writer;
    writer.u8(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) {
        if (text.size() < 255) {
            writer.u8(static_cast<uint32_t>(text.size()));
        } else {
            writer.u8(255).u16be(static_cast<uint32_t>(text.size()));
        }
        writer.text(text);
    }
    return writer.data();
}

void writeShortArray(ByteWriter& writer, const std::vector<int16_t>& values, int recordSize) {
    writer.u32be(static_cast<uint32_t>(values.size() / static_cast<std::size_t>(recordSize)));
    for (int16_t value : values) {
        writer.u16be(static_cast<uint16_t>(value));
    }
}

void writeShortArrays(ByteWriter& writer, const std::vector<std::vector<int16_t>>& arrays, int recordSize) {
    writer.u32be(static_cast<uint32_t>(arrays.size()));
    for (const std::vector<int16_t>& values : arrays) {
        writeShortArray(writer, values, recordSize);
    }
}

std::vector<int16_t> guiLayerShorts(const std::vector<GuiElementDefinition>& elements) {
    std::vector<int16_t> shorts;
    for (const GuiElementDefinition& element : elements) {
        shorts.insert(shorts.end(), {element.type, element.param, element.flags, element.x, element.y, element.width,
                                     element.height, element.parent});
    }
    return shorts;
}

Bytes buildGuiTables(const GuiTables& tables) {
    ByteWriter writer;
    writeShortArrays(writer, tables.softkeyPairs, 3);
    writeShortArrays(writer, tables.layers, 8);
    writeShortArray(writer, tables.menuTemplates, 14);
    writeShortArrays(writer, tables.listSources, 4);
    writeShortArray(writer, tables.softkeyTable, 3);
    return writer.data();
}

Bytes buildLocationTables(const LocationTables& tables) {
    ByteWriter writer;
    std::vector<int16_t> values;
    for (const std::vector<int16_t>& record : tables.records) {
        values.insert(values.end(), record.begin(), record.end());
    }
    writeShortArray(writer, values, 8);
    writeShortArrays(writer, tables.clueLists, 1);
    writeShortArrays(writer, tables.stageFlagLists, 1);
    return writer.data();
}

Bytes buildLevelRecords(const std::vector<std::vector<int16_t>>& records) {
    ByteWriter writer;
    for (const std::vector<int16_t>& record : records) {
        writer.u8(static_cast<uint8_t>(record.size()));
        for (int16_t word : record) {
            writer.u16le(static_cast<uint16_t>(word));
        }
    }
    return writer.data();
}

Bytes buildMapPiece(int8_t width, int8_t height, const std::vector<int16_t>& tiles) {
    ByteWriter writer;
    writer.u8(static_cast<uint8_t>(width)).u8(static_cast<uint8_t>(height)).u32be(0);
    for (int16_t tile : tiles) {
        writer.u16be(static_cast<uint16_t>(tile));
    }
    return writer.data();
}

// ---- Sprites and fonts

namespace {

// The bits of a packed-runs byte that hold the index: the smallest b with 2^b > colours - 1.
int packedRunIndexBits(int colourCount) {
    int bits = 0;
    while ((1 << bits) <= colourCount - 1) {
        ++bits;
    }
    return bits;
}

}  // namespace

Bytes encodeSpritePixels(uint16_t encoding, int colourCount, const std::vector<uint8_t>& pixels) {
    if (colourCount <= 0 || colourCount > 256) {
        colourCount = 256;
    }
    const std::size_t count = pixels.size();
    // The number of equal indices from position i on, at most longest.
    auto runAt = [&pixels, count](std::size_t i, std::size_t longest) {
        std::size_t run = 1;
        while (i + run < count && run < longest && pixels[i + run] == pixels[i]) {
            ++run;
        }
        return run;
    };
    Bytes out;
    auto pack = [&](unsigned bitsPerPixel) {
        const unsigned perByte = 8 / bitsPerPixel;
        const unsigned mask = (1u << bitsPerPixel) - 1;
        for (std::size_t i = 0; i < count; i += perByte) {
            unsigned byte = 0;
            for (unsigned k = 0; k < perByte; ++k) {
                const unsigned index = i + k < count ? pixels[i + k] & mask : 0;
                byte |= index << (8 - bitsPerPixel * (k + 1));
            }
            out.push_back(static_cast<uint8_t>(byte));
        }
    };
    switch (encoding) {
        case 0x1600:
            pack(4);
            break;
        case 0x0400:
            pack(2);
            break;
        case 0x0200:
            pack(1);
            break;
        case 0x64F0: {
            // The run length minus one above the index bits; with 8 index bits every byte is one pixel.
            const int bits = packedRunIndexBits(colourCount);
            const unsigned mask = (1u << bits) - 1;
            for (std::size_t i = 0; i < count;) {
                const std::size_t run = runAt(i, std::size_t{256} >> bits);
                out.push_back(static_cast<uint8_t>((run - 1) << bits | (pixels[i] & mask)));
                i += run;
            }
            break;
        }
        case 0x27F1:
            // Indices up to 127 stand for themselves; longer runs, and any index above 127, are a
            // count byte (128 + run) and the index.
            for (std::size_t i = 0; i < count;) {
                const std::size_t run = runAt(i, 127);
                if (pixels[i] <= 127 && run <= 2) {
                    out.insert(out.end(), run, pixels[i]);
                } else {
                    out.push_back(static_cast<uint8_t>(128 + run));
                    out.push_back(pixels[i]);
                }
                i += run;
            }
            break;
        case 0x56F2: {
            // Runs of three or more are a count and the index; the pixels between them go in literal
            // groups of up to 127 behind a byte 128 + their number.
            Bytes literal;
            auto flush = [&out, &literal] {
                if (!literal.empty()) {
                    out.push_back(static_cast<uint8_t>(128 + literal.size()));
                    out.insert(out.end(), literal.begin(), literal.end());
                    literal.clear();
                }
            };
            for (std::size_t i = 0; i < count;) {
                const std::size_t run = runAt(i, 127);
                if (run >= 3 || (run == 2 && literal.empty())) {
                    flush();
                    out.push_back(static_cast<uint8_t>(run));
                    out.push_back(pixels[i]);
                } else {
                    for (std::size_t k = 0; k < run; ++k) {
                        literal.push_back(pixels[i]);
                        if (literal.size() == 127) {
                            flush();
                        }
                    }
                }
                i += run;
            }
            flush();
            break;
        }
        default:
            out = pixels;
            break;
    }
    return out;
}

uint32_t spritePaletteColour(uint16_t paletteFormat, uint32_t argb) {
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    switch (paletteFormat) {
        case 0x4444:
            return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case 0x5515:
            return (a >= 0x80 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 0x6505: {
            if (a < 0x80) {
                return 0xF81F;
            }
            const uint32_t value = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
            return value == 0xF81F ? 0xF81E : value;
        }
        default:
            return argb;
    }
}

Bytes buildSprite(const SpriteDefinition& sprite) {
    ByteWriter writer;
    writer.u32le(0).u16le(0);  // the header
    writer.u16le(static_cast<uint32_t>(sprite.modules.size()));
    for (const SpriteModule& module : sprite.modules) {
        writer.u8(module.width).u8(module.height);
    }
    writer.u16le(static_cast<uint32_t>(sprite.elements.size()));
    for (const SpriteFrameElement& element : sprite.elements) {
        writer.u8(element.index).u8(static_cast<uint8_t>(element.dx)).u8(static_cast<uint8_t>(element.dy)).u8(element.flags);
    }
    writer.u16le(static_cast<uint32_t>(sprite.frames.size()));
    for (const SpriteRange& frame : sprite.frames) {
        writer.u8(frame.count).u8(0).u16le(static_cast<uint16_t>(frame.first));
    }
    for (std::size_t i = 0; i < sprite.frames.size(); ++i) {
        writer.u32le(0);  // the frame extra block
    }
    writer.u16le(static_cast<uint32_t>(sprite.steps.size()));
    for (const SpriteAnimStep& step : sprite.steps) {
        writer.u8(step.frame).u8(step.duration).u8(static_cast<uint8_t>(step.dx)).u8(static_cast<uint8_t>(step.dy)).u8(step.flags);
    }
    writer.u16le(static_cast<uint32_t>(sprite.animations.size()));
    for (const SpriteRange& animation : sprite.animations) {
        writer.u8(animation.count).u8(0).u16le(static_cast<uint16_t>(animation.first));
    }
    if (sprite.modules.empty()) {
        return writer.data();
    }

    const std::size_t countByte = sprite.colourCount >= 0 ? static_cast<std::size_t>(sprite.colourCount) & 0xFF
                                  : sprite.palettes.empty() ? 0
                                                            : sprite.palettes[0].size() & 0xFF;
    const std::size_t colours = countByte == 0 ? 256 : countByte;
    writer.u16le(sprite.paletteFormat);
    writer.u8(sprite.paletteCountByte >= 0 ? static_cast<uint32_t>(sprite.paletteCountByte) : static_cast<uint32_t>(sprite.palettes.size()));
    writer.u8(static_cast<uint32_t>(countByte));
    for (const std::vector<uint32_t>& palette : sprite.palettes) {
        for (std::size_t i = 0; i < colours; ++i) {
            const uint32_t colour = i < palette.size() ? palette[i] : 0;
            if (sprite.paletteFormat == 0x8888) {
                writer.u32le(colour);
            } else {
                writer.u16le(colour);
            }
        }
    }
    writer.u16le(sprite.encoding);
    for (const SpriteModule& module : sprite.modules) {
        const Bytes bytes = module.encoded ? *module.encoded
                                           : encodeSpritePixels(sprite.encoding, static_cast<int>(colours), module.pixels);
        writer.u16le(static_cast<uint32_t>(bytes.size())).bytes(bytes);
    }
    return writer.data();
}

namespace {

// The built-in face for characters 33 to 126: per glyph eight rows of five dots (rows 0 to 6 the
// body, row 7 the descenders), the top row in the high byte, the leftmost dot in bit 4.
constexpr uint64_t kFace[94] = {
    0x0404040404000400, 0x0A0A000000000000, 0x0A0A1F0A1F0A0A00, 0x040F140E051E0400, 0x1819020408130300,  // ! " # $ %
    0x0C12140815120D00, 0x0404080000000000, 0x0204080808040200, 0x0804020202040800, 0x0004150E15040000,  // & ' ( ) *
    0x0004041F04040000, 0x0000000000040408, 0x0000001F00000000, 0x0000000000181800, 0x0001020408100000,  // + , - . /
    0x0E11131519110E00, 0x040C040404040E00, 0x0E11010204081F00, 0x1F02040201110E00, 0x02060A121F020200,  // 0 1 2 3 4
    0x1F101E0101110E00, 0x0608101E11110E00, 0x1F01020408080800, 0x0E11110E11110E00, 0x0E11110F01020C00,  // 5 6 7 8 9
    0x0018180018180000, 0x0018180018081000, 0x0204081008040200, 0x00001F001F000000, 0x0804020102040800,  // : ; < = >
    0x0E11010204000400, 0x0E11010D15150E00, 0x0E11111F11111100, 0x1E11111E11111E00, 0x0E11101010110E00,  // ? @ A B C
    0x1C12111111121C00, 0x1F10101E10101F00, 0x1F10101E10101000, 0x0E11101711110F00, 0x1111111F11111100,  // D E F G H
    0x1C08080808081C00, 0x0702020202120C00, 0x1112141814121100, 0x1010101010101F00, 0x111B151511111100,  // I J K L M
    0x1111191513111100, 0x0E11111111110E00, 0x1E11111E10101000, 0x0E11111115120D00, 0x1E11111E14121100,  // N O P Q R
    0x0F10100E01011E00, 0x1F04040404040400, 0x1111111111110E00, 0x11111111110A0400, 0x1111111515150A00,  // S T U V W
    0x11110A040A111100, 0x11110A0404040400, 0x1F01020408101F00, 0x1C10101010101C00, 0x0010080402010000,  // X Y Z [ backslash
    0x1C04040404041C00, 0x040A110000000000, 0x0000000000001F00, 0x0804000000000000, 0x00000E010F110F00,  // ] ^ _ ` a
    0x1010161911111E00, 0x00000E1010110E00, 0x01010D1311110F00, 0x00000E111F100E00, 0x0609081C08080800,  // b c d e f
    0x00000F11110F010E, 0x1010161911111100, 0x0800180808081C00, 0x020006020202120C, 0x1010121418141200,  // g h i j k
    0x1808080808081C00, 0x00001A1515111100, 0x0000161911111100, 0x00000E1111110E00, 0x00001E11111E1010,  // l m n o p
    0x00000F11110F0101, 0x0000161910101000, 0x00000F100E011E00, 0x08081C0808090600, 0x0000111111130D00,  // q r s t u
    0x00001111110A0400, 0x0000111115150A00, 0x0000110A040A1100, 0x00001111110F010E, 0x00001F0204081F00,  // v w x y z
    0x0204040804040200, 0x0404040404040400, 0x0804040204040800, 0x0000081502000000,  // { | } ~
};

// A dot row of a printable character's glyph (nothing for other characters).
unsigned faceRow(unsigned char c, int row) {
    if (c < 33 || c > 126 || row < 0 || row > 7) {
        return 0;
    }
    return static_cast<unsigned>(kFace[c - 33] >> (8 * (7 - row))) & 0x1F;
}

// How a glyph of the face becomes a module: scale x scale pixels per dot, the first `rows` dot
// rows, ink in index `ink`; with shadowOffset > 0 a copy in index `shadow` lies that many pixels
// right and down behind the ink; `spacing` empty columns follow.
struct GlyphStyle {
    int scale = 1;
    int rows = 8;
    uint8_t ink = 1;
    uint8_t shadow = 0;
    int shadowOffset = 0;
    int spacing = 0;
};

// A glyph as a module: the columns that have dots, from the left, in the given style.
SpriteModule glyphModule(unsigned char c, const GlyphStyle& style) {
    unsigned columns = 0;
    for (int row = 0; row < 8; ++row) {
        columns |= faceRow(c, row);
    }
    int first = 0;
    int last = -1;
    for (int column = 0; column < 5; ++column) {
        if ((columns >> (4 - column) & 1) != 0) {
            first = last < 0 ? column : first;
            last = column;
        }
    }
    const int inkWidth = (last - first + 1) * style.scale;
    const int inkHeight = style.rows * style.scale;
    auto inkAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= inkWidth || y >= inkHeight) {
            return false;
        }
        return (faceRow(c, y / style.scale) >> (4 - first - x / style.scale) & 1) != 0;
    };
    SpriteModule module;
    const int width = inkWidth + style.shadowOffset + style.spacing;
    const int height = inkHeight + style.shadowOffset;
    module.width = static_cast<uint8_t>(width);
    module.height = static_cast<uint8_t>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool shadow = style.shadowOffset > 0 && inkAt(x - style.shadowOffset, y - style.shadowOffset);
            module.pixels.push_back(inkAt(x, y) ? style.ink : shadow ? style.shadow : 0);
        }
    }
    return module;
}

// A word of the face's letters as one module, `gap` pixels between letters: the way words are
// painted into a picture's frames (the softkeys' buttons) where the game draws no text.
SpriteModule wordModule(const std::string& word, const GlyphStyle& style, int gap) {
    std::vector<SpriteModule> letters;
    int width = 0;
    int height = 0;
    for (char c : word) {
        letters.push_back(glyphModule(static_cast<unsigned char>(c), style));
        width += (letters.size() > 1 ? gap : 0) + letters.back().width;
        height = std::max(height, static_cast<int>(letters.back().height));
    }
    SpriteModule module;
    module.width = static_cast<uint8_t>(width);
    module.height = static_cast<uint8_t>(height);
    module.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    int left = 0;
    for (const SpriteModule& letter : letters) {
        for (int y = 0; y < letter.height; ++y) {
            for (int x = 0; x < letter.width; ++x) {
                module.pixels[static_cast<std::size_t>(y * width + left + x)] =
                    letter.pixels[static_cast<std::size_t>(y * letter.width + x)];
            }
        }
        left += letter.width + gap;
    }
    return module;
}

bool sameElements(const std::vector<SpriteFrameElement>& a, const std::vector<SpriteFrameElement>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SpriteFrameElement& x, const SpriteFrameElement& y) {
        return x.index == y.index && x.dx == y.dx && x.dy == y.dy && x.flags == y.flags;
    });
}

// A sprite's frames by their elements, written as one element table. The first frames are set in
// place; frames added after them are stored once however often they are added.
class FrameTable {
public:
    explicit FrameTable(std::size_t placed) : m_frames(placed) {}

    void set(std::size_t frame, std::vector<SpriteFrameElement> elements) { m_frames[frame] = std::move(elements); }

    uint8_t add(const std::vector<SpriteFrameElement>& elements) {
        for (std::size_t frame = 0; frame < m_frames.size(); ++frame) {
            if (sameElements(m_frames[frame], elements)) {
                return static_cast<uint8_t>(frame);
            }
        }
        m_frames.push_back(elements);
        return static_cast<uint8_t>(m_frames.size() - 1);
    }

    void writeTo(SpriteDefinition& sprite) const {
        for (const std::vector<SpriteFrameElement>& elements : m_frames) {
            sprite.frames.push_back({static_cast<uint8_t>(elements.size()), static_cast<int16_t>(sprite.elements.size())});
            sprite.elements.insert(sprite.elements.end(), elements.begin(), elements.end());
        }
    }

private:
    std::vector<std::vector<SpriteFrameElement>> m_frames;
};

// A word of the face's letters set left to right from x 0 with `gap` pixels between them; each
// distinct letter becomes one module of the sprite.
struct PlacedLetter {
    uint8_t module = 0;
    int x = 0;
};
struct PlacedWord {
    std::vector<PlacedLetter> letters;
    int width = 0;
    int height = 0;
};

PlacedWord placeWord(SpriteDefinition& sprite, const std::string& word, const GlyphStyle& style, int gap) {
    PlacedWord placed;
    std::string letterOfModule;
    for (char c : word) {
        std::size_t module = letterOfModule.find(c);
        if (module == std::string::npos) {
            module = sprite.modules.size();
            letterOfModule.resize(module + 1, ' ');
            letterOfModule[module] = c;
            sprite.modules.push_back(glyphModule(static_cast<unsigned char>(c), style));
        }
        const SpriteModule& glyph = sprite.modules[module];
        if (!placed.letters.empty()) {
            placed.width += gap;
        }
        placed.letters.push_back({static_cast<uint8_t>(module), placed.width});
        placed.width += glyph.width;
        placed.height = std::max(placed.height, static_cast<int>(glyph.height));
    }
    return placed;
}

// The word as two nested frames, so that every offset fits a signed byte: the second half starts at
// the last letter within reach of the origin. The letter `raised` (-1 none) sits `lift` pixels higher.
// Gives the two elements that place the halves.
std::vector<SpriteFrameElement> wordElements(FrameTable& frames, const PlacedWord& word, int raised, int lift) {
    std::size_t split = 0;
    for (std::size_t i = 0; i < word.letters.size(); ++i) {
        split = word.letters[i].x <= 127 ? i : split;
    }
    auto half = [&](std::size_t from, std::size_t to, int originX) {
        std::vector<SpriteFrameElement> elements;
        for (std::size_t i = from; i < to; ++i) {
            const int dy = static_cast<int>(i) == raised ? -lift : 0;
            elements.push_back({word.letters[i].module, static_cast<int8_t>(word.letters[i].x - originX), static_cast<int8_t>(dy), 0});
        }
        return frames.add(elements);
    };
    const int secondX = word.letters[split].x;
    return {{half(0, split, 0), 0, 0, 0x10}, {half(split, word.letters.size(), secondX), static_cast<int8_t>(secondX), 0, 0x10}};
}

// Entry 47: the maker's logo. Frame 0 is the whole logo with its top left corner at the origin (the
// game centres it by its size): the word in dark slate with a grey shadow over an orange bar. The
// animation shows it still, lets a hop run through the letters one by one (frames 1 to 7) and ends
// still.
Bytes buildMakerLogo() {
    SpriteDefinition sprite;
    sprite.encoding = 0x64F0;
    sprite.palettes = {{0x00000000, 0xFF1F3A5F, 0xFFB8C4CE, 0xFFE67E22}};
    // Light letters with a mid-blue shadow, readable on the harbour's dark blue.
    const GlyphStyle style{4, 7, 3, 4, 2, 0};
    const PlacedWord word = placeWord(sprite, "QUORVEX", style, 6);

    SpriteModule bar;
    bar.width = static_cast<uint8_t>(std::min(120, word.width));
    bar.height = 3;
    bar.pixels.assign(static_cast<std::size_t>(bar.width) * bar.height, 3);
    const auto barModule = static_cast<uint8_t>(sprite.modules.size());
    sprite.modules.push_back(bar);

    const std::size_t frameCount = word.letters.size() + 1;
    FrameTable frames(frameCount);
    for (std::size_t frame = 0; frame < frameCount; ++frame) {
        std::vector<SpriteFrameElement> elements = wordElements(frames, word, static_cast<int>(frame) - 1, 4);
        elements.push_back({barModule, static_cast<int8_t>((word.width - bar.width) / 2), static_cast<int8_t>(word.height + 4), 0});
        frames.set(frame, elements);
    }
    frames.writeTo(sprite);

    sprite.steps.push_back({0, 6});
    for (std::size_t frame = 1; frame < frameCount; ++frame) {
        sprite.steps.push_back({static_cast<uint8_t>(frame), 2});
    }
    sprite.steps.push_back({0, 12});
    sprite.animations = {{static_cast<uint8_t>(sprite.steps.size()), 0}};
    return buildSprite(sprite);
}

// Entry 48: the title logo. Frames 0 to 3 are the word in navy with a pale blue shadow over a band
// of water whose waves stand a quarter period further on in each frame (four wave modules); the
// animation rolls the waves three times round and ends on the last frame.
Bytes buildTitleLogo() {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = {{0x00000000, 0xFF17324D, 0xFF9CC3E0, 0xFFE3F4FF, 0xFF2E86C1, 0xFF1B5E8C}};
    // Light letters with a mid-blue shadow, readable on the harbour's dark blue.
    const GlyphStyle style{4, 7, 3, 4, 2, 0};
    const PlacedWord word = placeWord(sprite, "TIDEWATCH", style, 6);

    constexpr int kWaveWidth = 112;
    constexpr int kWaveHeight = 16;
    constexpr int kPeriod = 28;  // four whole waves per module, so that copies join up
    constexpr int kPhases = 4;
    const auto firstWave = static_cast<uint8_t>(sprite.modules.size());
    for (int phase = 0; phase < kPhases; ++phase) {
        SpriteModule wave;
        wave.width = kWaveWidth;
        wave.height = kWaveHeight;
        for (int y = 0; y < kWaveHeight; ++y) {
            for (int x = 0; x < kWaveWidth; ++x) {
                const double angle = 2.0 * 3.14159265358979 * (x + phase * kPeriod / kPhases) / kPeriod;
                const long surface = 5 + std::lround(3.0 * std::sin(angle));
                const uint8_t index = y < surface - 1 ? 0 : y <= surface ? 3 : y < 12 ? 4 : 5;
                wave.pixels.push_back(index);
            }
        }
        sprite.modules.push_back(wave);
    }

    FrameTable frames(kPhases);
    const int bandX = (word.width - 2 * kWaveWidth) / 2;
    const int bandY = word.height + 4;
    for (int phase = 0; phase < kPhases; ++phase) {
        std::vector<SpriteFrameElement> elements = wordElements(frames, word, -1, 0);
        const auto wave = static_cast<uint8_t>(firstWave + phase);
        elements.push_back({wave, static_cast<int8_t>(bandX), static_cast<int8_t>(bandY), 0});
        elements.push_back({wave, static_cast<int8_t>(bandX + kWaveWidth), static_cast<int8_t>(bandY), 0});
        frames.set(static_cast<std::size_t>(phase), elements);
    }
    frames.writeTo(sprite);

    for (int step = 0; step < 3 * kPhases; ++step) {
        sprite.steps.push_back({static_cast<uint8_t>(step % kPhases), 3});
    }
    sprite.animations = {{static_cast<uint8_t>(sprite.steps.size()), 0}};
    return buildSprite(sprite);
}

// ---- The sample's pictures: flat shapes in a few palette colours.

}  // namespace

SpriteModule filledBox(int width, int height, int fill, int border) {
    return shapeModule(width, height, [=](int x, int y) {
        return x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ? border : fill;
    });
}

SpriteModule arrowModule(int width, int height, bool up, int ink) {
    return shapeModule(width, height, [=](int x, int y) {
        const int row = up ? y : height - 1 - y;
        const int half = (row + 1) * width / (2 * height);
        return std::abs(2 * x + 1 - width) <= 2 * half ? ink : 0;
    });
}

SpriteModule ringModule(int size, int thickness, int ink) {
    return shapeModule(size, size, [=](int x, int y) {
        const int dx = 2 * x + 1 - size;
        const int dy = 2 * y + 1 - size;
        const int distance = dx * dx + dy * dy;
        const int outer = size * size;
        const int inner = (size - 2 * thickness) * (size - 2 * thickness);
        return distance <= outer && distance >= inner ? ink : 0;
    });
}

Bytes shapeSprite(std::vector<uint32_t> palette, std::vector<SpriteModule> modules,
                  const std::vector<std::vector<SpriteFrameElement>>& frames,
                  const std::vector<std::vector<std::pair<int, int>>>& animations) {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = {std::move(palette)};
    sprite.modules = std::move(modules);
    FrameTable table(frames.size());
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        table.set(frame, frames[frame]);
    }
    table.writeTo(sprite);
    for (const std::vector<std::pair<int, int>>& steps : animations) {
        sprite.animations.push_back({static_cast<uint8_t>(steps.size()), static_cast<int16_t>(sprite.steps.size())});
        for (auto [frame, duration] : steps) {
            sprite.steps.push_back({static_cast<uint8_t>(frame), static_cast<uint8_t>(duration)});
        }
    }
    return buildSprite(sprite);
}

namespace {

// A band of a wide button: a border along the top and bottom, and on the sides asked for.
SpriteModule buttonBand(int width, int height, int fill, int border, bool left, bool right) {
    return shapeModule(width, height, [=](int x, int y) {
        const bool edge = y < 3 || y >= height - 3 || (left && x < 3) || (right && x >= width - 3);
        return edge ? border : fill;
    });
}

// Interface sprite 0: frames 11 and 12 the plain and highlighted wide buttons (358 x 60), made of
// two nested halves since an element's offset reaches 127 at most; frames 13 to 20 the softkey
// buttons, each look followed by its pressed look, drawn 12 pixels left of and 4 below the point the
// game paints them at so that they sit on the softkey bar's panels; animations 0 and 1 the HUD's
// buttons (frames 21 and 22); frames 4 and 10 the HUD bar's case-file button and its pressed look.
Bytes buildButtonSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF1B3A5C, 0xFF9CC3E0, 0xFF2E86C1,
                                           0xFFFFE066, 0xFF17324D, 0xFFFFFFFF};
    std::vector<SpriteModule> modules;
    for (auto [fill, border] : {std::pair{1, 2}, std::pair{3, 4}}) {
        modules.push_back(buttonBand(120, 60, fill, border, true, false));
        modules.push_back(buttonBand(120, 60, fill, border, false, false));
        modules.push_back(buttonBand(120, 60, fill, border, false, true));
    }
    modules.push_back(buttonBand(88, 60, 5, 2, true, true));
    // The softkey's button (module 7) and its pressed look (8): light blue when pressed.
    constexpr int kSoftkeyWidth = 92;
    constexpr int kSoftkeyHeight = 74;
    modules.push_back(buttonBand(kSoftkeyWidth, kSoftkeyHeight, 5, 2, true, true));
    modules.push_back(buttonBand(kSoftkeyWidth, kSoftkeyHeight, 2, 4, true, true));
    // The HUD bar's case-file button: a folder with its tab, yellow, and light blue while pressed.
    for (int fill : {4, 2}) {
        modules.push_back(shapeModule(56, 44, [fill](int x, int y) {
            if (y < 6) {
                return x < 22 ? (y < 2 || x < 2 || x >= 20 ? 5 : fill) : 0;
            }
            return x < 2 || y < 8 || x >= 54 || y >= 42 ? 5 : fill;
        }));
    }
    constexpr uint8_t kNested = 0x10;
    std::vector<std::vector<SpriteFrameElement>> frames(23);
    for (uint8_t look = 0; look < 2; ++look) {
        const auto first = static_cast<uint8_t>(3 * look);
        frames[2u * look] = {{first, 0, 0, 0}, {static_cast<uint8_t>(first + 1), 120, 0, 0}};
        frames[2u * look + 1] = {{static_cast<uint8_t>(first + 1), 0, 0, 0}, {static_cast<uint8_t>(first + 2), 119, 0, 0}};
        frames[11u + look] = {{static_cast<uint8_t>(2 * look), 0, 0, kNested},
                              {static_cast<uint8_t>(2 * look + 1), 119, 0, kNested}};
    }
    // The softkeys' panels are 12 pixels left of where the game paints their buttons, and 4 lower.
    // The game picks a button by the softkey's entry, so each look carries the one word its entries
    // mean (sampleSoftkeyWords()): white on the button, navy on the pressed look.
    constexpr int8_t kSoftkeyPanelDx = -12;
    constexpr int8_t kSoftkeyPanelDy = 4;
    for (std::size_t frame = 13; frame <= 20; ++frame) {
        const bool pressed = frame % 2 == 0;
        const std::string word = sampleSoftkeyWord(static_cast<int>(frame));
        const auto wordIndex = static_cast<uint8_t>(modules.size());
        modules.push_back(wordModule(word, GlyphStyle{3, 7, static_cast<uint8_t>(pressed ? 5 : 6), 0, 0, 0}, 3));
        const SpriteModule& label = modules.back();
        frames[frame] = {{static_cast<uint8_t>(pressed ? 8 : 7), kSoftkeyPanelDx, kSoftkeyPanelDy, 0},
                         {wordIndex, static_cast<int8_t>(kSoftkeyPanelDx + (kSoftkeyWidth - label.width) / 2),
                          static_cast<int8_t>(kSoftkeyPanelDy + (kSoftkeyHeight - label.height) / 2), 0}};
    }
    // The HUD bar's right button, the case file (frame 4, pressed 10).
    frames[4] = {{9, 0, 0, 0}};
    frames[10] = {{10, 0, 0, 0}};
    frames[21] = {{6, 0, 0, 0}};
    frames[22] = {{6, 0, 0, 0}};
    return shapeSprite(palette, modules, frames, {{{21, 1}}, {{22, 1}}});
}

// Interface sprite 11, the loading screen's progress bar: animation 0 fills it in ten steps, a
// segment more each step (the element's offsets reach 127 at most, so the bar is 130 wide).
Bytes buildProgressSprite() {
    constexpr int kSegments = 10;
    constexpr int kSegmentWidth = 13;
    const std::vector<uint32_t> palette = {0x00000000, 0xFF80C8FF};
    std::vector<SpriteModule> modules = {filledBox(kSegmentWidth - 1, 16, 1, 1)};
    std::vector<std::vector<SpriteFrameElement>> frames(kSegments);
    std::vector<std::pair<int, int>> steps;
    for (int step = 0; step < kSegments; ++step) {
        for (int segment = 0; segment <= step; ++segment) {
            frames[static_cast<std::size_t>(step)].push_back({0, static_cast<int8_t>(segment * kSegmentWidth), 0, 0});
        }
        steps.emplace_back(step, 1);
    }
    return shapeSprite(palette, modules, frames, {steps});
}

// A triangle pointing left (or right), centred in its box.
SpriteModule sideArrowModule(int width, int height, bool left, int ink) {
    return shapeModule(width, height, [=](int x, int y) {
        const int column = left ? x : width - 1 - x;
        const int half = (column + 1) * height / (2 * width);
        return std::abs(2 * y + 1 - height) <= 2 * half ? ink : 0;
    });
}

// Interface sprite 5, the markers: animations 0 to 35, the menu's arrows among them (26 and 27 up,
// 28 and 29 down, the second of each pair the pressed look), frames 9 and 10 panel tails, 14 a pip
// and animation 15 a flash. The row brackets (animations 3 and 4 left, 0 and 1 right) are small
// arrows pointing out, as they stand beside the best scores' difficulty, where a tap changes it; the
// page arrows (22 and 23 left, 24 and 25 right, the second the pressed look) are larger ones that the
// case file sets into its previous- and next-page buttons; the text's scroll arrows (32 and 33 up,
// 34 and 35 down) small arrows in the text's arrow column; the list arrows (11 and 12 up, 13 and 14
// down) the menu's arrows; frames 8 and 24 the row markers of lists with icons.
Bytes buildMarkerSprite() {
    constexpr int kDownArrowDrop = 4;
    const std::vector<uint32_t> palette = {0x00000000, 0xFF80C8FF, 0xFFFFE066, 0xFFFFFFFF, 0xFFFF9933};
    std::vector<SpriteModule> modules = {arrowModule(40, 20, true, 1), arrowModule(40, 20, false, 1),
                                         arrowModule(40, 20, true, 2), arrowModule(40, 20, false, 2),
                                         filledBox(10, 10, 3, 3), arrowModule(16, 12, false, 3),
                                         filledBox(10, 10, 4, 2)};
    // Modules 7 to 10: the page arrows, left and right, light blue and yellow (pressed); 11 and 12
    // the brackets; 13 and 14 the text's scroll arrows.
    for (int ink : {1, 2}) {
        modules.push_back(sideArrowModule(16, 23, true, ink));
        modules.push_back(sideArrowModule(16, 23, false, ink));
    }
    modules.push_back(sideArrowModule(10, 16, true, 3));
    modules.push_back(sideArrowModule(10, 16, false, 3));
    modules.push_back(arrowModule(20, 12, true, 3));
    modules.push_back(arrowModule(20, 12, false, 3));
    // Module 15: the row marker a list with icons paints at each row's top left, before its text.
    modules.push_back(sideArrowModule(7, 10, false, 3));
    std::vector<std::vector<SpriteFrameElement>> frames(29, {{4, -5, -5, 0}});
    // The row markers, inside the icon column (21 pixels, 32 for the wide icons) and level with the
    // row's first line.
    frames[8] = {{15, 6, 2, 0}};
    frames[24] = {{15, 12, 2, 0}};
    // The list arrows (animations 11 to 14: up, up pressed, down, down pressed) hang below their
    // point like the menu's down arrows.
    frames[25] = {{0, -20, 0, 0}};
    frames[26] = {{2, -20, 0, 0}};
    frames[27] = {{1, -20, 0, 0}};
    frames[28] = {{3, -20, 0, 0}};
    frames[0] = {{0, -20, -10, 0}};
    frames[1] = {{2, -20, -10, 0}};
    // The down arrows hang below their point, as the lists place them: clear of the last row above.
    frames[2] = {{1, -20, kDownArrowDrop, 0}};
    frames[3] = {{3, -20, kDownArrowDrop, 0}};
    frames[9] = {{5, -8, 0, 0}};
    frames[10] = {{5, -8, 0, 2}};
    frames[15] = {{6, -5, -5, 0}};
    // The page arrows hang from their point (the top of the 23 pixels the case file centres), inside
    // the buttons the case file takes taps in.
    frames[16] = {{7, -8, 0, 0}};
    frames[17] = {{9, -8, 0, 0}};
    frames[18] = {{8, -12, 0, 0}};
    frames[19] = {{10, -12, 0, 0}};
    frames[20] = {{11, -5, -2, 0}};
    frames[21] = {{12, -5, -2, 0}};
    frames[22] = {{13, -5, 0, 0}};
    frames[23] = {{14, -5, 0, 0}};
    std::vector<std::vector<std::pair<int, int>>> animations(36, {{14, 1}});
    animations[26] = {{0, 1}};
    animations[27] = {{1, 1}};
    animations[28] = {{2, 1}};
    animations[29] = {{3, 1}};
    animations[15] = {{15, 2}, {14, 2}};
    animations[3] = {{20, 1}};
    animations[4] = {{20, 1}};
    animations[0] = {{21, 1}};
    animations[1] = {{21, 1}};
    for (int arrow = 0; arrow < 4; ++arrow) {
        animations[static_cast<std::size_t>(22 + arrow)] = {{16 + arrow, 1}};
    }
    for (int arrow = 0; arrow < 4; ++arrow) {
        animations[static_cast<std::size_t>(11 + arrow)] = {{25 + arrow, 1}};
    }
    animations[32] = {{22, 1}};
    animations[33] = {{22, 1}};
    animations[34] = {{23, 1}};
    animations[35] = {{23, 1}};
    return shapeSprite(palette, modules, frames, animations);
}

// Interface sprite 2, the scene cursor: a ring in every one of its 17 animations, and sprite 10,
// the clue marker: a pulsing dot in its three.
Bytes buildCursorSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFFE066, 0xFF17324D};
    // Frame 0 the cursor's ring; frame 1 the small square the selection's four corner marks show
    // (animations 6 to 9), unlike the cursor and too small to hide what they frame; frame 2 the
    // dialogue's "go on" sign (animation 12), a small arrow that the box's code places 61 and 35
    // pixels in from its bottom right corner and the frame moves into the corner, under the text.
    std::vector<std::vector<SpriteFrameElement>> frames = {
        {{1, -14, -14, 0}, {0, -12, -12, 0}}, {{2, -4, -4, 0}}, {{3, 43, 24, 0}}};
    std::vector<std::vector<std::pair<int, int>>> animations(17, {{0, 1}});
    for (int corner = 6; corner <= 9; ++corner) {
        animations[static_cast<std::size_t>(corner)] = {{1, 1}};
    }
    animations[12] = {{2, 1}};
    return shapeSprite(palette, {ringModule(24, 3, 1), ringModule(28, 2, 2), filledBox(8, 8, 1, 2),
                                 arrowModule(12, 8, false, 1)},
                       frames, animations);
}

Bytes buildClueMarkerSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFF9933};
    std::vector<std::vector<SpriteFrameElement>> frames = {{{0, -6, -6, 0}}, {{1, -4, -4, 0}}};
    return shapeSprite(palette, {ringModule(12, 6, 1), ringModule(8, 4, 1)}, frames,
                       std::vector<std::vector<std::pair<int, int>>>(3, {{0, 4}, {1, 4}}));
}

// The harbour office's tileset (entry 173): 32 x 32 tiles, frame n tile n: 0 sky, 1 wall, 2 window,
// 3 door, 4 roof, 5 quay stones, 6 water, 7 crates.
constexpr int kTile = 32;
Bytes buildHarbourTiles() {
    const std::vector<uint32_t> palette = {0xFF000000, 0xFF9CC3E0, 0xFFC9A36B, 0xFF8A6A3F, 0xFF2E4A66,
                                           0xFFFFE8A0, 0xFF6B3B2A, 0xFF9E2F2F, 0xFF8C8C8C, 0xFF5E5E5E,
                                           0xFF2E86C1, 0xFF1B5E8C, 0xFFB07A3C};
    std::vector<SpriteModule> modules = {
        shapeModule(kTile, kTile, [](int, int) { return 1; }),
        shapeModule(kTile, kTile, [](int x, int y) { return y % 8 == 7 || (x + (y / 8) * 16) % 32 == 0 ? 3 : 2; }),
        shapeModule(kTile, kTile, [](int x, int y) {
            const bool pane = x >= 6 && x < 26 && y >= 6 && y < 26;
            return pane ? (x == 15 || x == 16 || y == 15 || y == 16 ? 3 : 5) : 2;
        }),
        shapeModule(kTile, kTile, [](int x, int y) { return x < 3 || x >= 29 ? 3 : (x == 24 && y > 14 && y < 18 ? 5 : 6); }),
        shapeModule(kTile, kTile, [](int, int y) { return y % 6 < 2 ? 6 : 7; }),
        shapeModule(kTile, kTile, [](int x, int y) { return y % 16 == 15 || (x + (y / 16) * 12) % 24 == 0 ? 9 : 8; }),
        shapeModule(kTile, kTile, [](int x, int y) { return (y % 8 == 2 && (x / 4) % 3 == 0) ? 1 : (y < 16 ? 10 : 11); }),
        shapeModule(kTile, kTile, [](int x, int y) { return x < 2 || y < 2 || x == y || x + y == 31 ? 3 : 12; }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames;
    for (uint8_t tile = 0; tile < modules.size(); ++tile) {
        frames.push_back({{tile, 0, 0, 0}});
    }
    return shapeSprite(palette, modules, frames, {});
}

// The harbour front (entry 185), 40 x 10 tiles: sky, the office from column 12 to 27 with its roof,
// windows and door, the quay with crates, and the water.
Bytes buildHarbourMap() {
    constexpr int kColumns = 40;
    constexpr int kRows = 10;
    std::vector<int16_t> tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool office = column >= 12 && column <= 27;
            int16_t tile = 0;
            if (row == 1 && office) {
                tile = 4;
            } else if (row >= 2 && row <= 6 && office) {
                const bool door = (column == 19 || column == 20) && row >= 4;
                const bool window = row % 2 == 0 && column % 3 == 1 && !door;
                tile = door ? 3 : window ? 2 : 1;
            } else if (row == 6 && (column == 4 || column == 5 || column == 33)) {
                tile = 7;
            } else if (row == 7) {
                tile = 5;
            } else if (row >= 8) {
                tile = 6;
            }
            tiles.push_back(tile);
        }
    }
    return buildMapPiece(kColumns, kRows, tiles);
}

// The harbour clerk (entry 153), standing with his feet at the sprite's point: animation 0 still,
// animation 1 walking.
Bytes buildClerkSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF17324D, 0xFFF2C9A0, 0xFF2E2E2E, 0xFFFFFFFF};
    std::vector<SpriteModule> modules = {
        shapeModule(24, 40, [](int x, int y) { return y < 30 ? (x >= 10 && x <= 13 && y < 12 ? 4 : 1) : (x < 10 || x > 13 ? 3 : 0); }),
        ringModule(16, 8, 2),
        shapeModule(24, 40, [](int x, int y) { return y < 30 ? (x >= 10 && x <= 13 && y < 12 ? 4 : 1) : ((x < 6 || (x > 9 && x < 14) || x > 17) ? 3 : 0); }),
    };
    std::vector<std::vector<SpriteFrameElement>> frames = {{{0, -12, -40, 0}, {1, -8, -56, 0}},
                                                           {{2, -12, -40, 0}, {1, -8, -57, 0}}};
    return shapeSprite(palette, modules, frames, {{{0, 1}}, {{0, 4}, {1, 4}}});
}

}  // namespace

Bytes buildFont(const FontDefinition& font) {
    const int scale = std::max(1, font.scale);
    SpriteDefinition sprite;
    sprite.encoding = font.encoding;
    SpriteModule space;
    space.width = static_cast<uint8_t>(3 * scale);
    space.height = static_cast<uint8_t>(8 * scale);
    space.pixels.assign(static_cast<std::size_t>(space.width) * space.height, 0);
    sprite.modules.push_back(space);
    const GlyphStyle style{scale, 8, 1, 0, 0, scale};
    for (int c = 33; c <= font.lastCharacter; ++c) {
        sprite.modules.push_back(glyphModule(static_cast<unsigned char>(c), style));
    }
    for (std::size_t module = 0; module < sprite.modules.size(); ++module) {
        sprite.elements.push_back({static_cast<uint8_t>(module), 0, 0, 0});
    }
    sprite.frames = {{static_cast<uint8_t>(sprite.elements.size()), 0}};
    for (uint32_t ink : font.inkColours) {
        sprite.palettes.push_back({0x00000000, ink});
    }
    return buildSprite(sprite);
}

// ---- The sample story

void SampleStory::put(int entry, Bytes bytes) {
    if (!entries.emplace(entry, std::move(bytes)).second) {
        throw std::logic_error("sample story: entry " + std::to_string(entry) + " is given twice");
    }
}

int16_t SampleStory::text(int pack, int index, const std::string& value) {
    std::vector<std::string>& texts = textPacks[pack];
    if (texts.size() <= static_cast<std::size_t>(index)) {
        texts.resize(static_cast<std::size_t>(index) + 1);
    }
    std::string& slot = texts[static_cast<std::size_t>(index)];
    if (!slot.empty() && slot != value) {
        throw std::logic_error("sample story: text " + std::to_string(index) + " of pack " + std::to_string(pack) +
                               " is already \"" + slot + "\"");
    }
    slot = value;
    return static_cast<int16_t>(pack << 8 | index);
}

int16_t SampleStory::addText(int pack, const std::string& value) {
    return text(pack, static_cast<int>(textPacks[pack].size()), value);
}

void SampleStory::setLocation(int location, const std::vector<int16_t>& record) {
    locations.records.at(static_cast<std::size_t>(location)) = record;
}

namespace {

// Sets record `index` of a table of `size`-value records, filling the records before it with `fill`.
void setRecord(std::vector<int16_t>& table, int size, int index, const std::vector<int16_t>& values, int16_t fill) {
    const std::size_t at = static_cast<std::size_t>(index) * static_cast<std::size_t>(size);
    if (table.size() < at + static_cast<std::size_t>(size)) {
        table.resize(at + static_cast<std::size_t>(size), fill);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
        table[at + i] = i < values.size() ? values[i] : fill;
    }
}

}  // namespace

void SampleStory::setMenuTemplate(int index, const std::vector<int16_t>& values) {
    const std::size_t at = static_cast<std::size_t>(index) * 14;
    for (std::size_t i = at; i < at + 14 && i < gui.menuTemplates.size(); ++i) {
        if (gui.menuTemplates[i] != -1) {
            throw std::logic_error("sample story: menu template " + std::to_string(index) + " is given twice");
        }
    }
    setRecord(gui.menuTemplates, 14, index, values, -1);
}

void SampleStory::setListSource(int index, const std::vector<int16_t>& items) {
    std::vector<std::vector<int16_t>>& sources = gui.listSources;
    if (sources.size() <= static_cast<std::size_t>(index)) {
        sources.resize(static_cast<std::size_t>(index) + 1);
    }
    if (!sources[static_cast<std::size_t>(index)].empty()) {
        throw std::logic_error("sample story: list source " + std::to_string(index) + " is given twice");
    }
    sources[static_cast<std::size_t>(index)] = items;
}

void SampleStory::setCaseObject(int index, const std::vector<int16_t>& words) {
    setRecord(caseObjects, 12, index, words, 0);
}

void SampleStory::setObjectRecord(int index, const std::vector<int16_t>& words) {
    setRecord(objectRecords, 6, index, words, 0);
}

void SampleStory::setFlagTable(int table, const std::vector<int16_t>& pairs) {
    if (flagTables.size() <= static_cast<std::size_t>(table)) {
        flagTables.resize(static_cast<std::size_t>(table) + 1);
    }
    flagTables[static_cast<std::size_t>(table)] = pairs;
}

std::vector<std::vector<Bytes>> SampleStory::packs() const {
    constexpr int kTextEntries = 53;   // entries 0 to 52 are text packs unless given otherwise
    constexpr int kFirstPicture = 124;
    constexpr int kLastPicture = 190;
    std::map<int, Bytes> all = entries;
    auto add = [&all](int entry, Bytes bytes) {
        if (!all.emplace(entry, std::move(bytes)).second) {
            throw std::logic_error("sample story: entry " + std::to_string(entry) + " is given twice");
        }
    };
    for (const auto& [entry, texts] : textPacks) {
        add(entry, buildTextPack(texts));
    }
    ByteWriter slots;
    writeShortArray(slots, uiSprites, 1);
    add(49, slots.data());
    add(53, buildGuiTables(gui));
    add(54, buildLocationTables(locations));
    ByteWriter caseTables;
    writeShortArrays(caseTables, flagTables, 2);
    writeShortArray(caseTables, caseObjects, 12);
    writeShortArrays(caseTables, {}, 1);
    writeShortArrays(caseTables, objectLists, 1);
    add(55, caseTables.data());
    ByteWriter records;
    writeShortArray(records, objectRecords, 6);
    add(56, records.data());
    ByteWriter topics;
    writeShortArrays(topics, topicLists, 4);
    add(57, topics.data());
    ByteWriter tipTable;
    writeShortArrays(tipTable, tips, 1);
    add(58, tipTable.data());
    // Entry 59: the saved game's section sizes, as the story's tables need them. Sections 11 to 28
    // (one per location) the game sizes itself.
    std::size_t flagValues = 0;
    for (const std::vector<int16_t>& table : flagTables) {
        flagValues += table.size();
    }
    std::vector<int16_t> sectionSizes(32, 0);
    sectionSizes[0] = 31;                                                 // which sections hold data
    sectionSizes[1] = 2;                                                  // the game's flags word
    sectionSizes[2] = 2;                                                  // the current location
    sectionSizes[3] = (17 + 4 + 3 * 4) * 2;                               // statistics and scores
    sectionSizes[4] = 3;                                                  // progress flags
    sectionSizes[5] = static_cast<int16_t>(locations.records.size());     // map states
    sectionSizes[6] = static_cast<int16_t>(locations.records.size());
    sectionSizes[7] = static_cast<int16_t>(objectRecords.size() / 6);    // object states
    sectionSizes[8] = 67 + 67 * 2 + 36 * 2;                               // case objects
    sectionSizes[9] = static_cast<int16_t>(flagValues * 2);               // flag levels
    ByteWriter sections;
    writeShortArray(sections, sectionSizes, 1);
    add(59, sections.data());
    for (const auto& [entry, list] : actors) {
        add(entry, buildLevelRecords(list));
    }
    for (const auto& [entry, definitions] : scripts) {
        add(entry, buildScripts(definitions));
    }

    int lastEntry = kLastPicture;
    if (!all.empty()) {
        lastEntry = std::max(lastEntry, all.rbegin()->first);
    }
    auto range = [&all](int first, int last) {
        std::vector<Bytes> pack;
        for (int entry = first; entry <= last; ++entry) {
            auto found = all.find(entry);
            if (found != all.end()) {
                pack.push_back(found->second);
            } else {
                pack.push_back(entry < kTextEntries ? buildTextPack({}) : Bytes{});
            }
        }
        return pack;
    };
    // The start-up reads data packs 1 to 4 and 7 as whole text packs, the interrogation rooms load
    // text pack 44 on their own, the scroller reads pack 6 whole for its text pack 45, and the sounds
    // come from pack 16: the text packs the start-up keeps (17 to 43, and 46) are in packs 1, 2 and 7,
    // 44 and 45 have packs 5 and 6 to themselves, the logos, fonts, tables, scenes and scripts follow
    // in pack 8, and packs 3, 4 and 9 to 15 are empty.
    std::vector<std::vector<Bytes>> packs(18);
    packs[0] = range(0, 16);
    packs[1] = range(17, 21);
    packs[2] = range(22, 43);
    packs[5] = range(44, 44);
    packs[6] = range(45, 45);
    packs[7] = range(46, 46);
    packs[8] = range(47, 101);
    std::vector<std::vector<Bytes>> sounds = sampleSoundPacks();
    packs[16] = std::move(sounds.back());
    for (int entry = 102; entry < kFirstPicture; ++entry) {
        if (all.count(entry) != 0) {
            throw std::logic_error("sample story: entry " + std::to_string(entry) + " is a sound");
        }
    }
    packs[17] = range(kFirstPicture, lastEntry);
    return packs;
}

Bytes sampleGameEntry(int entry) {
    int first = 0;
    for (const std::vector<Bytes>& pack : sampleGamePacks()) {
        if (entry < first + static_cast<int>(pack.size())) {
            return pack[static_cast<std::size_t>(entry - first)];
        }
        first += static_cast<int>(pack.size());
    }
    return {};
}

std::vector<std::vector<Bytes>> sampleGamePacks() {
    SampleStory story;
    addSampleFrame(story);
    addHarbourOffice(story);
    addSampleMenus(story);
    addSampleTalk(story);
    addSampleCasework(story);
    addSampleEndgame(story);
    return story.packs();
}

std::vector<uint32_t> sampleFontInks(int font) {
    // Seven palettes each, as the game names up to palette 6 (the bar's label). The game draws an
    // answered question in palette 4 of the first font on its light bar, so that one is dark (and a
    // text that starts with "^4" is dark there and light blue in the second font's bars); palette 2
    // is dark in the second font only, for the case file's tabs.
    if (font == 0) {
        return {0xFFFFFFFF, 0xFFFFEE88, 0xFFB4B4B4, 0xFFFF9933, 0xFF1A2E6B, 0xFF8BE28B, 0xFFFF8FB0};
    }
    return {0xFFFFFFFF, 0xFFFFEE88, 0xFF2B2B2B, 0xFFFF9933, 0xFFD0ECFF, 0xFF8BE28B, 0xFFFF8FB0};
}

std::string sampleSoftkeyWord(int frame) {
    switch (frame) {
        case 13: case 14: return "Menu";  // the right softkey of entries 8 to 10
        case 15: case 16: return "Done";  // the left softkey of any entry but 14
        case 17: case 18:                 // the right softkey of the other entries
        case 19: case 20: return "Back";  // the left softkey of entry 14
        default: return "";
    }
}

namespace {

// The loading screen's words and tips, in text pack 17, which is loaded from the start on and never
// dropped, so that every place's loading screen can show them (a place's own pack is loaded with it).
constexpr int kLoadingTexts = 17;
constexpr int kFirstLoadingText = 0x20;

}  // namespace

void addSampleFrame(SampleStory& story) {
    // Text pack 17, kept from the start on: the sound question's two answers (texts 4 and 9), the
    // main menu's items and the title page's lines.
    const std::vector<std::string> kept = {"", "", "", "", "Sound off", "", "", "", "", "Sound on", "Continue",
                                           "New game", "Options", "Extras", "Help", "About", "Quit",
                                           "Tap to begin", "A small harbour story"};
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (!kept[index].empty()) {
            story.text(17, static_cast<int>(index), kept[index]);
        }
    }
    // Text pack 21: the start-up question (text 0), the loading text (3) and the notice (0x17).
    story.text(21, 0, "Play with sound?");
    story.text(21, 3, "Loading");
    story.text(21, 0x17, "Tidewatch is a sample story. Nothing in it is real.");
    // Entry 49: the data entries of the interface sprites, slot by slot. Slots the sample draws
    // nothing in share the markers.
    constexpr int16_t kButtons = 124;
    constexpr int16_t kMarkers = 125;
    constexpr int16_t kCursor = 126;
    constexpr int16_t kClueMarker = 127;
    constexpr int16_t kProgressBar = 146;
    story.uiSprites.assign(13, kMarkers);
    story.uiSprites[0] = kButtons;
    story.uiSprites[2] = kCursor;
    story.uiSprites[10] = kClueMarker;
    story.uiSprites[11] = kProgressBar;
    // Entry 50: the menu's picture, the title logo.
    story.put(50, buildTitleLogo());
    // The start-up logos and the two text fonts (white, yellow, grey, orange, blue, green and pink
    // ink).
    story.put(47, buildMakerLogo());
    story.put(48, buildTitleLogo());
    story.put(51, buildFont({1, sampleFontInks(0), 0x64F0}));
    story.put(52, buildFont({2, sampleFontInks(1), 0x27F1}));
    story.put(kButtons, buildButtonSprite());
    story.put(kMarkers, buildMarkerSprite());
    story.put(kCursor, buildCursorSprite());
    story.put(kClueMarker, buildClueMarkerSprite());
    story.put(kProgressBar, buildProgressSprite());

    GuiTables& gui = story.gui;
    gui.softkeyPairs.assign(27, {-1, -1, 0});
    gui.layers.assign(27, {});
    // A few layers, drawn with the sample's fonts and texts: the HUD bar (10) with the bar label
    // (text 0, in the second font: the game gives the label its seventh ink, which only that font has)
    // and its hidden buttons (the right one, the case file, drawn on a panel), the softkey bar's two
    // slots (11), the top bar (12) with its title (element 4) and hidden counters, and the loading screen (14) with the progress bar.
    constexpr int16_t kHidden = 0x1000;
    gui.layers[10] = guiLayerShorts({
        {10, 0x124, 0x248, 0, 388, 800, 92, -1},
        {15, -1, kHidden, 141, 390, 100, 72, 0},
        {5, -1, kHidden, 558, 390, 100, 72, 0},
        {19, 4, static_cast<int16_t>(kHidden | 0xA00), 558, 390, 100, 72, 2},
        {15, -1, kHidden, 141, 390, 100, 72, 0},
        {15, -1, kHidden, 250, 400, 40, 60, 0},
        {15, -1, kHidden, 300, 400, 200, 60, 0},
        {0, 0x0000, 0xA05, 300, 400, 200, 60, 0},
    });
    // The softkey bar's slots draw nothing of their own: a softkey's button frame covers its slot, and
    // an empty slot shows what lies under it.
    gui.layers[11] = guiLayerShorts({{15, -1, 0, 4, 401, 92, 74, -1}, {15, -1, 0, 704, 401, 92, 74, -1}});
    gui.layers[12] = guiLayerShorts({
        {13, 0x123, 0x369, 0, 0, 800, 64, -1},
        {15, -1, kHidden, 0, 0, 0, 0, -1},
        {3, 0, static_cast<int16_t>(kHidden | 0x900), 700, 20, 80, 24, 0},
    });
    // The top bar's later elements (3 to 14: the location HUD's counters and marks) draw nothing yet,
    // but for element 4, the title the screen sets there: the location's, or the name of the place the
    // stylus or the keys picked in it.
    constexpr int kTitleElement = 4;
    for (int element = 3; element <= 14; ++element) {
        const std::vector<int16_t> shorts = element == kTitleElement
                                                ? guiLayerShorts({{0, -1, 0xA11, 0, 0, 800, 64, 0}})
                                                : guiLayerShorts({{15, -1, kHidden, 0, 0, 0, 0, -1}});
        gui.layers[12].insert(gui.layers[12].end(), shorts.begin(), shorts.end());
    }
    // The loading screen: the location's name over the band, the tip's picture (its bottom right
    // corner at the element's point), title, subtitle and text, the progress bar in its frame with
    // "Loading" beside it while the program runs, then "Tap to continue" with a line under it at the
    // bottom. A hidden element is cleared by drawing its parent over its place, so "Loading" keeps
    // clear of the cue, and the bar's frame, drawn over the bar, has no parent.
    gui.layers[14] = guiLayerShorts({
        {9, 0x000, 1, 0, 0, 800, 480, -1},
        {10, 0x036, 0x258, 0, 160, 800, 120, 0},
        {0, story.text(kLoadingTexts, kFirstLoadingText, "Tidewatch"), 0xA01, 0, 40, 800, 60, 0},
        {27, -1, 0, 760, 380, 1, 1, 0},
        {26, 0, 0, 335, 400, 130, 16, 0},
        {9, 0xDDD, 2, 332, 397, 136, 22, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, -1, 0xA04, 100, 290, 600, 30, 0},
        {0, -1, 0x240, 100, 320, 600, 30, 0},
        {0, -1, 0x240, 100, 350, 600, 30, 0},
        {0, -1, 0xA11, 0, 160, 800, 120, 1},
        {0, story.text(kLoadingTexts, kFirstLoadingText + 2, "Tap to continue"),
         static_cast<int16_t>(kHidden | 0xA01), 0, 425, 800, 30, 0},
        {9, 0xFFF, static_cast<int16_t>(kHidden | 1), 330, 457, 140, 2, 0},
        {0, story.text(kLoadingTexts, kFirstLoadingText + 1, "Loading"), 0x801, 480, 397, 120, 22, 0},
    });
    // The title page (7): the title logo (the menu's picture, icon sprite 4) over the harbour blue,
    // a line of story and the prompt.
    gui.layers[7] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {23, 0, 0x200, 0, 120, 800, 120, 0},
        {0, 0x1112, 0xA04, 0, 270, 800, 40, 0},
        {0, 0x1111, 0xA01, 0, 400, 800, 40, 0},
    });
    // The main menu (8): the same backdrop and picture, the buttons of list 0 (rows from y 247),
    // their arrows (the down arrow's bottom on the element's bottom edge, below the third row, in the
    // menu's down-arrow zone from y 427), and the selection rectangle as element 7.
    gui.layers[8] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {23, 0, 0x200, 0, 40, 800, 120, 0},
        {4, -1, 16, 200, 250, 400, 177, 0},
        {7, -1, 0, 400, 217, 0, 238, 0},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 200, 247, 400, 60, -1},
    });
    // List source 0, the main menu: continue (while a game is saved), new game, options, the
    // extras (never offered in the sample), help, about and quit.
    gui.listSources.assign(4, {});
    story.setListSource(0, {1, 0x110A, ACTION_CONTINUE_GAME, 0,
                            4, 0x110B, ACTION_CHOOSE_NEW_GAME_MODE, 0,
                            4, 0x110C, ACTION_OPEN_OPTIONS_PAGE, 0,
                            1, 0x110D, ACTION_CLOSE, 0,
                            4, 0x110E, ACTION_NONE, 0,
                            4, 0x110F, ACTION_NONE, 0,
                            4, 0x1110, ACTION_QUIT, 0});
    // Softkey entry 0, which the game gives both keys of the sound question and the left key of a
    // dialogue or a focus view, has no label: its keys do nothing there and show no button.
    gui.softkeyTable = {-1, ACTION_NONE, 0};

    // Eighteen locations, none visited until a chapter fills its record: an empty scene and no
    // scripts (entry 61).
    for (int location = 0; location < 18; ++location) {
        story.locations.records.push_back({0, 0, -1, 61, 61, 0x0000, 0, -1});
        story.locations.clueLists.push_back({});
    }
    story.locations.stageFlagLists = {{}};
    story.setFlagTable(0, {0, 0});
}

void addHarbourOffice(SampleStory& story) {
    // Text pack 0, the Harbour Office's: its name and the door (texts 3 to 8 are no longer used: the
    // loading screen's words and tips are in pack 17, which every place has loaded).
    const std::vector<std::string> texts = {"Tidewatch", "A sample archive: the game's own data is not part of the source.",
                                            "Harbour Office", "", "", "", "", "", "", "Office door",
                                            "The door of the harbour office", "The clerk has opened the office."};
    for (const std::string& value : texts) {
        story.addText(0, value);
    }
    // Location 9, the first of a new game: the Harbour Office, whose actors are entry 60, whose
    // script entry 62, and whose name the loading screen shows.
    story.setLocation(9, {1, 0, 0x0002, 60, 62, 0x0000, 0, -1});
    // Menu template 0, the notification a raised flag opens: its text (given when it opens) in a
    // shaded, centred box, and no list. No icon: a popup's icon is a sprite instance of draw layer 2,
    // which the game animates but never draws, so it would only leave an empty column beside the text.
    story.setMenuTemplate(0, {-1, -1, 0x85, -1, 1 | 2 | 4, 0x0A04, 0, 200, 120, 400, 200, -1, -1, -1});
    // The notifications' titles, kept from the start: a raised flag's (0x2805).
    story.text(40, 5, "Case note");
    // Flag table 1: eight flags of (level, text); flag 7 (0x107) the clerk's, whose text tells of it.
    std::vector<int16_t> harbourFlags(16, 0);
    harbourFlags[15] = 0x000B;
    story.setFlagTable(1, harbourFlags);
    story.setCaseObject(0, {});
    story.setObjectRecord(0, {0, 0x0000, -1, -1, 0, 0});
    story.topicLists = {{-1, 0, 0x0000, 0x0001}};
    // Two loading tips: title, subtitle, the picture (the title logo, entry 48), then pairs of
    // picture animation and tip text.
    const int16_t tipTitle = story.text(kLoadingTexts, kFirstLoadingText + 3, "Tip");
    const int16_t tipSubtitle = story.text(kLoadingTexts, kFirstLoadingText + 4, "Finding your way");
    story.tips = {{tipTitle, tipSubtitle, 48, 0,
                   story.text(kLoadingTexts, kFirstLoadingText + 5, "Click a place in the scene to use it.")},
                  {tipTitle, tipSubtitle, 48, 0,
                   story.text(kLoadingTexts, kFirstLoadingText + 6,
                              "Hold the stylus on a place: the bar at the top names it.")}};

    // Entry 60: the Harbour Office. The harbour front as its background (actor type 0: map 185 on
    // tileset 173, 32-pixel tiles), the clerk by the door (type 11, sprite 153) and the office door
    // as a hotspot.
    BackgroundRecord harbour;
    harbour.tileWidth = kTile;
    harbour.tileHeight = kTile;
    harbour.cameraX = 400;
    harbour.cameraY = 162;
    harbour.title = 0x0002;
    // The view glides after the cursor (0x40) across the harbour, and the cursor is drawn (0x400).
    harbour.hint = 0x442;
    // Shown, on the scene's first layer, which the location view paints.
    harbour.layerMask = 1;
    harbour.state = 0x4;
    HotspotRecord door;
    door.id = 20;
    door.x = 19 * kTile;
    door.y = 4 * kTile;
    door.width = 2 * kTile;
    door.height = 3 * kTile;
    door.name = 0x0009;
    door.barText = 0x000A;
    // The clerk, shown on the same layer.
    std::vector<int16_t> clerk = actorRecord(11, 100, 0x4, {0, 0, 0, 0, 0, 2});
    clerk[2] = 17 * kTile;
    clerk[3] = 7 * kTile;
    clerk[4] = 1;
    // A trigger (type 31) that runs script 1 while its condition holds.
    const std::vector<int16_t> trigger = actorRecord(31, 200, 0x2, {0, 0, 0, 0, 0, 0, 0, 1, 1});
    story.actors[60] = {backgroundRecord(harbour), clerk, hotspotRecord(door), trigger};
    // Entry 62, the Harbour Office's script 1, run once on arrival while flag 0x107 is at level 0: a
    // cut-scene between caption bars in which the clerk walks 100 pixels to the door, stands there two
    // seconds, and the flag rises to level 1, which tells of it in a notification.
    ScriptTrack walk{2, 1, 100, {{0, {scriptCommand(OP_ACTOR_MOVE_21, {17 * kTile, 7 * kTile})}},
                                {8, {scriptCommand(OP_ACTOR_MOVE_21, {17 * kTile + 100, 7 * kTile})}}}};
    // The first keyframe holds the trigger's conditions and nothing else.
    ScriptTrack commands{3, 0, 0, {{0, {scriptCommand(OP_TRIGGER_FLAG_LEVEL, {0, 0x107, 0})}},
                                   {1, {scriptCommand(OP_BEGIN_CUT_SCENE),
                                        scriptCommand(OP_SHOW_CAPTION_BARS, {4, 0})}},
                                   {8, {scriptCommand(OP_WAIT, {WAIT_TIMER, 2000})}},
                                   {9, {scriptCommand(OP_CLOSE_CAPTION_BARS, {4}),
                                        scriptCommand(OP_RAISE_CASE_FLAG, {0x107, 0, 1})}},
                                   {10, {scriptCommand(OP_END_CUT_SCENE)}}}};
    story.scripts[62] = {{1, {walk, commands}}};
    story.put(153, buildClerkSprite());
    story.put(173, buildHarbourTiles());
    story.put(185, buildHarbourMap());
}

Bytes buildSampleArchive() { return buildArchive(sampleArchiveEntries()); }

std::vector<ArchiveEntry> sampleArchiveEntries() {
    std::vector<ArchiveEntry> entries = {
        {"constants.bin", buildConstantsPool(sampleArchiveConstants())},
        {"app.jad", buildAppDescriptor({{"MIDlet-Name", "Tidewatch"}, {"MIDlet-Version", "1.0"}})},
    };
    for (ArchiveEntry& entry : buildGameData(sampleGamePacks())) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::vector<Bytes>> sampleSoundPacks() {
    constexpr int kFirstSound = 102;
    constexpr int kLastSound = 123;
    constexpr int kSoundPack = 16;
    constexpr uint32_t kRate = 8000;
    // A square wave of the given period and length, quiet enough for a sample.
    auto tone = [](int period, int frames) {
        std::vector<int16_t> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            samples[static_cast<std::size_t>(i)] = static_cast<int16_t>((i / period) % 2 == 0 ? 2000 : -2000);
        }
        return buildWav(1, kRate, 16, pcm16(samples));
    };
    std::vector<std::vector<Bytes>> packs(kSoundPack - 1);
    packs[0].assign(kFirstSound - 59, Bytes{});  // pack 2: entries 59..101
    for (int id = kFirstSound; id <= kLastSound; ++id) {
        const bool click = id == 115 || id == 116;
        packs.back().push_back(tone(click ? 4 : 10 + (id - kFirstSound), click ? 400 : 4000));
    }
    return packs;
}

std::vector<std::string> sampleArchiveConstants() {
    std::vector<std::string> constants = gameTestConstants();
    constants[1] = "audio/midi";
    constants[2] = "audio/x-wav";
    constants[3] = "audio/amr";
    constants[4] = "audio/mpeg";
    // The record stores' file names: "rms_" marks them as saved data, which the setup library keeps
    // on removal when asked to.
    constants[6] = "~";
    constants[7] = "rms_";
    constants[8] = ".db";
    constants[10] = "_";
    constants[61] = "tidewatch";
    // The property whose value the credits show as the version.
    constants[114] = "MIDlet-Version";
    return constants;
}

// ---- Event scripts

int scriptOperandBytes(int opcode) {
    static const int kCommandSizes[63] = {
        4, 4, 6, 4, 4, 4, 4, 4, 4, 4,   // 100..109
        4, 2, 4, 2, 6, 2, 2, 2, 2, 4,   // 110..119
        0, 0, 4, 2, 4, 0, 4, 10, 0, 0,  // 120..129
        2, 2, 4, 4, 4, 0, 6, 0, 8, 4,   // 130..139
        0, 4, 6, 4, 6, 6, 4, 0, 0, 10,  // 140..149
        4, 0, 0, 0, 4, 6, 0, 4, 0, 18,  // 150..159
        0, 0, 0,                        // 160..162
    };
    if (opcode >= kFirstScriptCommand) {
        return opcode <= kLastScriptCommand ? kCommandSizes[opcode - kFirstScriptCommand] : -1;
    }
    switch (opcode) {
        case OP_CAMERA_SCROLL_TO: case OP_CAMERA_CENTRE_ON: case OP_ACTOR_MOVE_21: case OP_TRACK_UNUSED_23:
        case OP_TRACK_UNUSED_24: case OP_ACTOR_MOVE_31: case OP_ACTOR_MOVE_41: case OP_TRACK_UNUSED_43:
        case OP_TRACK_UNUSED_44: case OP_TRACK_UNUSED_34: case OP_TRACK_UNUSED_38:
            return 4;
        case OP_CAMERA_LOOK_AT_ACTOR:
            return 5;
        case OP_ACTOR_ANIMATION_22: case OP_ACTOR_ANIMATION_32: case OP_ACTOR_ANIMATION_42:
            return 1;
        case OP_TRACK_UNUSED_35: case OP_TRACK_UNUSED_39:
            return 6;
        case OP_TRACK_UNUSED_36:
            return 8;
        case OP_TRACK_UNUSED_37:
            return 2;
        default:
            return 0;
    }
}

ScriptCommand scriptCommand(int16_t opcode, const std::vector<int16_t>& words) {
    ByteWriter writer;
    for (int16_t word : words) {
        writer.u16le(static_cast<uint16_t>(word));
    }
    Bytes operands = writer.data();
    const int size = scriptOperandBytes(opcode);
    if (size >= 0 && operands.size() < static_cast<std::size_t>(size)) {
        operands.resize(static_cast<std::size_t>(size), 0);
    }
    return ScriptCommand{opcode, operands};
}

Bytes buildScripts(const std::vector<ScriptDefinition>& scripts) {
    ByteWriter writer;
    writer.u8(static_cast<uint8_t>(scripts.size()));
    for (const ScriptDefinition& script : scripts) {
        writer.u16le(script.id).u8(static_cast<uint8_t>(script.tracks.size())).u16le(0);
        for (const ScriptTrack& track : script.tracks) {
            writer.u8(static_cast<uint8_t>(track.type)).u8(static_cast<uint8_t>(track.smooth));
            if (track.type == 2) {
                writer.u16le(track.actorId);
            }
            writer.u16le(static_cast<uint16_t>(track.keyframes.size()));
            for (const ScriptKeyframe& keyframe : track.keyframes) {
                writer.u16le(static_cast<uint16_t>(keyframe.time)).u8(static_cast<uint8_t>(keyframe.commands.size()));
                for (const ScriptCommand& command : keyframe.commands) {
                    writer.u16le(static_cast<uint16_t>(command.opcode)).bytes(command.operands);
                }
            }
        }
    }
    return writer.data();
}

// ---- Scene views

std::vector<int16_t> actorRecord(int16_t type, int16_t id, int16_t state, const std::vector<int16_t>& extraWords) {
    std::vector<int16_t> words = {type, id, 0, 0, 0, 0, state};
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    return words;
}

std::vector<int16_t> hotspotRecord(const HotspotRecord& hotspot) {
    std::vector<int16_t> words = actorRecord(
        10, hotspot.id, hotspot.state,
        {0, 0, 0, hotspot.width, hotspot.height, hotspot.layer, 0, hotspot.focusScript, hotspot.script, hotspot.name,
         hotspot.barText});
    words[2] = hotspot.x;
    words[3] = hotspot.y;
    words[4] = 1;
    words[5] = hotspot.clueMarker;
    return words;
}

std::vector<int16_t> backgroundRecord(const BackgroundRecord& background) {
    std::vector<int16_t> words =
        actorRecord(0, 1, background.state,
                    {0, background.tileWidth, background.tileHeight, 0, background.cameraX, background.cameraY,
                     background.hint, background.title, background.leftButton, background.rightButton,
                     background.rightSoftkey, background.leftSoftkey, background.music});
    words[4] = background.layerMask;
    return words;
}
