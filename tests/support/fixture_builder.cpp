#include "tests/support/fixture_builder.h"

#include <algorithm>
#include <cmath>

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

Bytes buildGuiTables(const GuiTables& tables) {
    ByteWriter writer;
    writeShortArrays(writer, tables.softkeyPairs, 3);
    writeShortArrays(writer, tables.layers, 8);
    writeShortArray(writer, tables.menuTemplates, 14);
    writeShortArrays(writer, tables.listSources, 4);
    writeShortArray(writer, tables.softkeyTable, 3);
    return writer.data();
}

Bytes buildSampleArchive() {
    constexpr int kGuiTablesEntry = 53;
    constexpr int kLastTableEntry = 58;
    auto shortArraysEntry = [](const std::vector<std::vector<int16_t>>& arrays, int recordSize) {
        ByteWriter writer;
        writeShortArrays(writer, arrays, recordSize);
        return writer.data();
    };

    std::vector<Bytes> texts(kGuiTablesEntry, buildTextPack({}));
    texts[0] = buildTextPack({"Tidewatch", "A sample archive: the game's own data is not part of the source."});

    GuiTables gui;
    gui.softkeyPairs.assign(27, {-1, -1, 0});
    gui.layers.assign(27, {});
    gui.listSources.assign(4, {});
    gui.softkeyTable = {0x0000, 0, 0};

    std::vector<Bytes> tables(kLastTableEntry - kGuiTablesEntry + 1);
    tables[0] = buildGuiTables(gui);  // 53
    ByteWriter caseTables;            // 55: flag tables, case objects, two lists of object lists
    writeShortArrays(caseTables, {{0, 0}}, 2);
    writeShortArray(caseTables, std::vector<int16_t>(12, 0), 12);
    writeShortArrays(caseTables, {}, 1);
    writeShortArrays(caseTables, {}, 1);
    tables[2] = caseTables.data();
    ByteWriter objectRecords;  // 56
    writeShortArray(objectRecords, {0, 0x0000, -1, -1, 0, 0}, 6);
    tables[3] = objectRecords.data();
    tables[4] = shortArraysEntry({{-1, 0, 0x0000, 0x0001}}, 4);  // 57: topic lists
    tables[5] = shortArraysEntry({{0x0000}, {0x0001}}, 1);        // 58: loading tips

    std::vector<ArchiveEntry> entries = {
        {"constants.bin", buildConstantsPool(sampleArchiveConstants())},
        {"app.jad", buildAppDescriptor({{"MIDlet-Name", "Tidewatch"}, {"MIDlet-Version", "1.0"}})},
    };
    std::vector<std::vector<Bytes>> packs = {texts, tables};
    for (std::vector<Bytes>& pack : sampleSoundPacks()) {
        packs.push_back(std::move(pack));
    }
    for (ArchiveEntry& entry : buildGameData(packs)) {
        entries.push_back(std::move(entry));
    }
    return buildArchive(entries);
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
    constants[61] = "tidewatch";
    return constants;
}
