/*
 * Builds in memory the files the game reads, from single WAV, PNG and sprite images up to a
 * complete sample archive. Most builders chain calls on a ByteWriter, and the byte order changes
 * between formats: archive, index and table data are big-endian, while WAV, sprites, level records
 * and scripts are little-endian. For the sample game, SampleStory gathers numbered entries,
 * packs() sorts them into data packs, buildGameData adds the index and buildArchive wraps the
 * result. An entry's number is its position counted through the packs in order, so gaps are filled
 * with placeholders rather than left out.
 */
#include "tests/support/fixture_builder.h"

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

// Keeps only the low eight bits. The wider writers depend on this: they pass shifted values
// without masking, so u16be(0x1234) calls u8(0x12) and then u8(0x1234), which stores 0x34.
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

// Appends the bytes as they are, with neither a length nor a terminator; a format that needs a
// length writes it separately or uses utf.
ByteWriter& ByteWriter::text(const std::string& latin1) {
    m_data.insert(m_data.end(), latin1.begin(), latin1.end());
    return *this;
}

// The two-byte prefix counts encoded bytes, not characters, so the text has to be encoded before
// its length is known. The encoded form must stay within 65535 bytes, since the prefix keeps only
// the low 16 bits.
ByteWriter& ByteWriter::utf(const std::string& utf8) {
    Bytes encoded = modifiedUtf8(utf8);
    return u16be(static_cast<uint32_t>(encoded.size())).bytes(encoded);
}

// Decodes each character to a 16-bit unit and encodes it again as Java's modified UTF-8. Input
// must consist of sequences of one to three bytes, because any lead byte that is neither ASCII nor
// a two-byte lead is read as a three-byte one. The bytes C3 A9 give unit 0xE9 and come out as C3
// A9 again.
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
        // The second condition stops a sequence cut off by the end of the string from reading past
        // it; the outer loop then ends, because i moves on by the full length.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            unit = (unit << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        // Zero is kept out of the one-byte form and falls through to the two-byte one, so a NUL
        // becomes C0 80 and the encoded text never holds a zero byte.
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

// Layout: a 32-bit count, then the strings in order with their 16-bit lengths. A constant is found
// by its position, so the order of the vector is part of the data.
Bytes buildConstantsPool(const std::vector<std::string>& constants) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(constants.size()));
    for (const std::string& constant : constants) {
        writer.utf(constant);
    }
    return writer.data();
}

// Slots without a meaning here hold a text with their own number, so a lookup at a wrong index
// gives a string that names that index.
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

// Writes one "key: value" line per property, in the given order and ended by CR LF; keys and
// values are not escaped or folded.
Bytes buildAppDescriptor(const std::vector<std::pair<std::string, std::string>>& properties) {
    ByteWriter writer;
    for (const auto& [key, value] : properties) {
        writer.text(key + ": " + value + "\r\n");
    }
    return writer.data();
}

// Layout: a 16-bit entry count, an index of names with offset and size, then the contents back to
// back. Offsets count from the start of the archive, so the size of the whole index is needed
// before the first one can be written. A single entry "/a" of 3 bytes has an index of 2 + (2 + 2)
// + 8 = 14 bytes, and its offset is 14.
Bytes buildArchive(const std::vector<ArchiveEntry>& entries) {
    std::size_t indexSize = 2;
    for (const ArchiveEntry& entry : entries) {
        // The name counts with its encoded size, which can exceed its length in characters, plus 2
        // bytes for the length prefix and 8 for offset and size. This must match what the index
        // loop writes, or the offsets shift.
        indexSize += 2 + modifiedUtf8(entry.name).size() + 8;
    }
    ByteWriter writer;
    writer.u16be(static_cast<uint32_t>(entries.size()));
    std::size_t offset = indexSize;
    for (const ArchiveEntry& entry : entries) {
        writer.utf(entry.name).u32be(static_cast<uint32_t>(offset)).u32be(static_cast<uint32_t>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    // The contents must follow in the same order as the index loop, because the offsets were
    // summed up in that order.
    for (const ArchiveEntry& entry : entries) {
        writer.bytes(entry.bytes);
    }
    return writer.data();
}

Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples) {
    return buildWav(channels, sampleRate, bitsPerSample, samples, static_cast<uint32_t>(samples.size()));
}

// The size in the data chunk is the caller's, so a test can make a file that declares more or
// fewer sample bytes than it holds. The RIFF size still follows the bytes really present: 36 is 4
// for "WAVE", 24 for the whole format chunk and 8 for the data chunk's header.
Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples,
               uint32_t declaredSampleBytes) {
    // Bytes of one frame over all channels: stereo at 16 bits gives 2 * 2 = 4, and at 8000 Hz a
    // byte rate of 32000.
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
        // The cast keeps the two's complement bits, so -2 is stored as FE FF.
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
    // Sets up variable bit rate at quality 0.3. When the encoder refuses the channels or the rate,
    // only info has been set up so far, so it alone is cleared and the result is empty.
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
    // The serial number is a constant rather than a random one, so it stays the same each time the
    // fixture is built.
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
    // Flushing forces the header packets out even when they do not fill a page, so that the audio
    // starts on a fresh page, as the Vorbis mapping for Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage();
    }

    constexpr int kChunkFrames = 1024;
    int written = 0;
    bool ended = false;
    while (!ended) {
        // With 2500 frames the chunks are 1024, 1024 and 452, and the next turn finds 0 left. A
        // negative frame count gives a negative chunk, which the tests against zero below treat
        // like the end.
        int chunk = std::min(kChunkFrames, frames - written);
        if (chunk > 0) {
            float** buffers = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                // A 440 Hz sine at half of full scale. The phase comes from written + i, not from
                // i alone, so the wave runs on without a jump from one chunk to the next.
                float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(written + i) / static_cast<float>(sampleRate));
                for (int channel = 0; channel < channels; ++channel) {
                    buffers[channel][i] = value;
                }
            }
            written += chunk;
        }
        // Reporting zero frames tells the encoder that the input is over. It then marks its last
        // packet as the end of the stream, and without that mark the outer loop would not finish.
        vorbis_analysis_wrote(&dsp, chunk > 0 ? chunk : 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Pages are taken as soon as they are complete. The page that carries the
                // end-of-stream flag is the last one and ends all the loops.
                while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The encoder's state refers to the block's, the comment's and above all the info's data, so
    // the structures are cleared in the reverse of their set-up order, with info last.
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

// libpng's write callback. The io pointer is the address of the Bytes in buildPng, so the picture
// grows there piece by piece.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory output needs no flushing, but a callback has to be given: with a null one libpng falls
// back to its own stdio flush, which would take the io pointer for a FILE.
void flushNothing(png_structp) {}

int pngChannels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        // Grey and palette pictures both have a single sample per pixel.
        default:
            return 1;
    }
}

}  // namespace

// Writes the picture through libpng into memory and returns empty bytes when libpng fails. The
// samples are one flat list, row by row with the channels interleaved.
Bytes buildPng(const PngPicture& picture) {
    // Rows as libpng takes them: 16-bit samples big-endian, smaller depths one byte per sample
    // (packed by libpng).
    const std::size_t rowSamples = static_cast<std::size_t>(picture.width) * pngChannels(picture.colorType);
    const std::size_t sampleBytes = picture.bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(picture.height, Bytes(rowSamples * sampleBytes));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < rowSamples; ++i) {
            const std::size_t at = y * rowSamples + i;
            // A sample list that is too short is filled up with zeros, so a test may give only the
            // pixels it cares about, or none.
            const uint16_t sample = at < picture.samples.size() ? picture.samples[at] : 0;
            if (sampleBytes == 2) {
                rows[y][2 * i] = static_cast<uint8_t>(sample >> 8);
                rows[y][2 * i + 1] = static_cast<uint8_t>(sample);
            } else {
                rows[y][i] = static_cast<uint8_t>(sample);
            }
        }
    }
    // These point into the buffers of rows, which therefore must not be resized or destroyed until
    // the image is written.
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows) {
        rowPointers.push_back(row.data());
    }
    std::vector<png_color> palette;
    for (uint32_t entry : picture.palette) {
        // Entries are 0xRRGGBB; the casts drop whatever is above the low 24 bits.
        palette.push_back({static_cast<png_byte>(entry >> 16), static_cast<png_byte>(entry >> 8), static_cast<png_byte>(entry)});
    }
    std::vector<png_byte> alpha(picture.paletteAlpha.begin(), picture.paletteAlpha.end());

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures at once, because info is also null when png could not be created. The
    // destroy call accepts the null pointers.
    if (info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero.
    // Such a jump runs no destructors, so containers must be created above this line, as rows,
    // palette and out are, and not between it and the end of writing.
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
    // Writes the chunks ahead of the image data, so the header, the palette and its alpha values
    // must have been set by now.
    png_write_info(png, info);
    // The rows hold one byte per sample, and this makes libpng pack them into 1, 2 or 4 bits. It
    // is set after png_write_info and before the rows; without it libpng would take the rows as
    // packed already.
    if (picture.bitDepth < 8) {
        png_set_packing(png);
    }
    // Takes the whole image at once, so the passes of an interlaced picture are handled inside
    // libpng.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
#endif

// Makes a single chunk without libpng, so tests can put chunks of any type and content into a
// picture. The length field counts the data alone, while the checksum covers type and data.
Bytes pngChunk(const std::string& type, const Bytes& data) {
    // The CRC-32 of PNG (and zlib) over the type and the data.
    uint32_t crc = 0xFFFFFFFFu;
    auto add = [&crc](uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction turns the lowest bit into a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out is 1.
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
    // The running value starts with all bits set and is inverted at the end, as the PNG checksum
    // demands; leaving out either step gives a checksum that readers reject.
    writer.u32be(static_cast<uint32_t>(data.size())).text(type).bytes(data).u32be(crc ^ 0xFFFFFFFFu);
    return writer.data();
}

// The last id is given separately from the list, so a store whose highest records have been
// deleted can be described too: last id 5 with the ids 1 and 3.
Bytes buildRecordStoreIndex(int32_t lastRecordId, const std::vector<int32_t>& recordIds) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(lastRecordId)).u32be(static_cast<uint32_t>(recordIds.size()));
    for (int32_t id : recordIds) {
        writer.u32be(static_cast<uint32_t>(id));
    }
    return writer.data();
}

// Lays the sections end to end. Section 0 is the header, with one byte per later section that is
// set to 1 when the section was written. Sizes {3, 2, 0, 1} with section 1 written as AA give 01
// 00 00 AA 42 42: the header, section 1 with one filler byte, and section 3 untouched.
Bytes buildSaveRecord(const std::vector<int16_t>& sectionSizes, const std::map<int, Bytes>& written) {
    // A negative size counts as zero, so the section takes no room and the sums cannot run
    // backwards.
    auto sizeOf = [&](std::size_t section) { return static_cast<std::size_t>(std::max<int16_t>(sectionSizes[section], 0)); };
    std::vector<std::size_t> offsets;
    std::size_t total = 0;
    for (std::size_t section = 0; section < sectionSizes.size(); ++section) {
        offsets.push_back(total);
        total += sizeOf(section);
    }
    // The filler is a visible non-zero value, so bytes that nobody wrote can be told from real
    // zeros. The header is then cleared, because a filler there would mark sections as written.
    Bytes record(total, 'B');
    const std::size_t headerSize = sectionSizes.empty() ? 0 : sizeOf(0);
    std::fill_n(record.begin(), headerSize, 0);
    for (const auto& [number, bytes] : written) {
        const auto section = static_cast<std::size_t>(number);
        // Section 0 cannot be supplied, since the header is worked out here; numbers past the last
        // section are ignored as well.
        if (number < 1 || section >= sectionSizes.size()) {
            continue;
        }
        // Section n is marked at header byte n - 1. A header too short for the section leaves it
        // unmarked, though its bytes are still copied.
        if (section - 1 < headerSize) {
            record[section - 1] = 1;
        }
        // Data longer than its section is cut off, so it cannot run into the next one; shorter
        // data leaves the filler behind it.
        std::copy_n(bytes.begin(), std::min(bytes.size(), sizeOf(section)), record.begin() + static_cast<std::ptrdiff_t>(offsets[section]));
    }
    return record;
}

// Adds the strings for data file names to the default pool. Slots 139 to 141 hold the same pieces
// from which gameDataPackName puts a name together, so the two have to change together.
std::vector<std::string> gameTestConstants() {
    std::vector<std::string> constants = defaultTestConstants();
    constants[137] = "/";
    constants[138] = kGameDataIndexName;
    constants[139] = "00";
    constants[140] = "pack";
    constants[141] = ".dat";
    return constants;
}

// Pads the number to three digits by keeping the last three characters: 7 gives "007" and
// "pack007.dat", 16 goes through "0016" to "016". Pack numbers must stay below 1000.
std::string gameDataPackName(int pack) {
    std::string digits = "00" + std::to_string(pack);
    return "pack" + digits.substr(digits.size() - 3) + ".dat";
}

// The pack number sits in bits 24 to 30 and the index within the pack in the low 24 bits, with the
// top bit left clear. Pack 8, index 3 gives 0x08000003. A pack number of 128 or more would wrap.
uint32_t dataIndexWord(int pack, int index) {
    return (static_cast<uint32_t>(pack) & 0x7F) << 24 | (static_cast<uint32_t>(index) & 0xFFFFFF);
}

// Layout: the number of packs in one byte, a 32-bit entry count, then one word per entry, made by
// dataIndexWord.
Bytes buildDataIndex(uint8_t packCount, const std::vector<uint32_t>& entryWords) {
    ByteWriter writer;
    writer.u8(packCount).u32be(static_cast<uint32_t>(entryWords.size()));
    for (uint32_t word : entryWords) {
        writer.u32be(word);
    }
    return writer.data();
}

// Layout: a 32-bit count, then each entry behind its own 32-bit size. An empty entry still takes
// its four size bytes, so the entries after it keep their index.
Bytes buildDataPack(const std::vector<Bytes>& entries) {
    ByteWriter writer;
    writer.u32be(static_cast<uint32_t>(entries.size()));
    for (const Bytes& entry : entries) {
        writer.u32be(static_cast<uint32_t>(entry.size())).bytes(entry);
    }
    return writer.data();
}

// Entries are numbered through the packs in order. Packs {a, b}, {} and {c} give the words
// 0x00000000, 0x00000001 and 0x02000000, so entry 2 is the first of pack 2. A pack without entries
// adds no words but still gets its file, which keeps the pack numbers in step with the file names.
std::vector<ArchiveEntry> buildGameData(const std::vector<std::vector<Bytes>>& packs) {
    std::vector<uint32_t> words;
    std::vector<ArchiveEntry> resources;
    for (std::size_t pack = 0; pack < packs.size(); ++pack) {
        for (std::size_t index = 0; index < packs[pack].size(); ++index) {
            words.push_back(dataIndexWord(static_cast<int>(pack), static_cast<int>(index)));
        }
        resources.push_back({gameDataPackName(static_cast<int>(pack)), buildDataPack(packs[pack])});
    }
    // The index can only be built once the words of all packs are known, and is then put in front
    // of the packs.
    resources.insert(resources.begin(), {kGameDataIndexName, buildDataIndex(static_cast<uint8_t>(packs.size()), words)});
    return resources;
}

// The number of texts is one byte, so a pack holds at most 255. The texts are stored as raw bytes,
// not as modified UTF-8.
Bytes buildTextPack(const std::vector<std::string>& texts) {
    ByteWriter writer;
    writer.u8(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) {
        // The byte 255 announces a 16-bit length, so a text of exactly 255 bytes needs the long
        // form too. A length of 300 is written as FF 01 2C.
        if (text.size() < 255) {
            writer.u8(static_cast<uint32_t>(text.size()));
        } else {
            writer.u8(255).u16be(static_cast<uint32_t>(text.size()));
        }
        writer.text(text);
    }
    return writer.data();
}

// The count is in records, not in values: 16 values with a record size of 8 give a count of 2. The
// number of values must be a multiple of recordSize, because leftover values would be written
// without being counted and would be read as the next table.
void writeShortArray(ByteWriter& writer, const std::vector<int16_t>& values, int recordSize) {
    writer.u32be(static_cast<uint32_t>(values.size() / static_cast<std::size_t>(recordSize)));
    for (int16_t value : values) {
        writer.u16be(static_cast<uint16_t>(value));
    }
}

// Each inner array has its own count, so the arrays may differ in length and may be empty.
void writeShortArrays(ByteWriter& writer, const std::vector<std::vector<int16_t>>& arrays, int recordSize) {
    writer.u32be(static_cast<uint32_t>(arrays.size()));
    for (const std::vector<int16_t>& values : arrays) {
        writeShortArray(writer, values, recordSize);
    }
}

// Flattens the elements to eight values each, which is the record size buildGuiTables uses for
// layers; adding a field here means changing it there.
std::vector<int16_t> guiLayerShorts(const std::vector<GuiElementDefinition>& elements) {
    std::vector<int16_t> shorts;
    for (const GuiElementDefinition& element : elements) {
        shorts.insert(shorts.end(), {element.type, element.param, element.flags, element.x, element.y, element.width,
                                     element.height, element.parent});
    }
    return shorts;
}

// The tables follow each other without names or offsets, so their order and record sizes are the
// format itself.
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
        // The records are joined before they are counted in eights, so each must have exactly
        // eight values; a shorter one would move the fields of all records after it.
        values.insert(values.end(), record.begin(), record.end());
    }
    writeShortArray(writer, values, 8);
    writeShortArrays(writer, tables.clueLists, 1);
    writeShortArrays(writer, tables.stageFlagLists, 1);
    return writer.data();
}

// The leading byte counts words, not bytes, which limits a record to 255 words. The words are
// little-endian here, unlike those of writeShortArray.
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
    // Four zero bytes separate the size from the tiles. The tile list is written as given and
    // should hold width * height values.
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
    // For 16 colours the highest index is 15 and the result is 4; for 17 it is 5, for 256 it is 8,
    // and a single colour needs no bits at all.
    int bits = 0;
    while ((1 << bits) <= colourCount - 1) {
        ++bits;
    }
    return bits;
}

}  // namespace

// Turns palette indices, one per pixel, into the byte stream of the chosen encoding. The module's
// rows are treated as one long list, so runs and packed bytes may cross from one row to the next.
Bytes encodeSpritePixels(uint16_t encoding, int colourCount, const std::vector<uint8_t>& pixels) {
    // A count outside 1 to 256 means 256 colours. The count matters only for the packed runs,
    // where it decides how many bits the index takes.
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
    // Packs several pixels into a byte with the leftmost in the highest bits and fills the last
    // byte with zeros. At 4 bits the indices 1, 2, 3 become 12 30. Index bits that do not fit are
    // dropped.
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
                // The longest run is what the bits above the index can hold. With 4 index bits
                // that is 16 pixels, and five pixels of index 3 become (5 - 1) << 4 | 3 = 0x43.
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
                // The limit of 127 keeps the count byte, 128 + run, within 255.
                const std::size_t run = runAt(i, 127);
                // Two equal low indices cost two bytes either way and go out as themselves. Three
                // pixels of index 5 become 131, 5, while a single index 200 has to be written as
                // 129, 200, because alone it would look like a count.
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
            // Writes the collected literals behind their count and starts a new group. It has to
            // run before a run is written, or the pixels would come out in the wrong order.
            auto flush = [&out, &literal] {
                if (!literal.empty()) {
                    out.push_back(static_cast<uint8_t>(128 + literal.size()));
                    out.insert(out.end(), literal.begin(), literal.end());
                    literal.clear();
                }
            };
            for (std::size_t i = 0; i < count;) {
                const std::size_t run = runAt(i, 127);
                // A pair is worth a run only when no literal group is open: it then takes two
                // bytes instead of three. Within an open group it just joins as two more literals.
                // The pixels 7, 7, 7, 1, 2 become 03 07 82 01 02.
                if (run >= 3 || (run == 2 && literal.empty())) {
                    flush();
                    out.push_back(static_cast<uint8_t>(run));
                    out.push_back(pixels[i]);
                } else {
                    for (std::size_t k = 0; k < run; ++k) {
                        literal.push_back(pixels[i]);
                        // A full group goes out at once, because its count byte of 128 + 127 = 255
                        // cannot grow further.
                        if (literal.size() == 127) {
                            flush();
                        }
                    }
                }
                i += run;
            }
            // Pixels at the end that formed no run are still waiting in the group.
            flush();
            break;
        }
        default:
            // Any other encoding value passes the indices through, one byte each.
            out = pixels;
            break;
    }
    return out;
}

// Converts an ARGB colour to the palette format by cutting off the low bits of each channel,
// without rounding.
uint32_t spritePaletteColour(uint16_t paletteFormat, uint32_t argb) {
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    switch (paletteFormat) {
        case 0x4444:
            return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case 0x5515:
            // One bit of alpha: from 0x80 on the colour counts as opaque. Opaque red, 0xFFFF0000,
            // becomes 0xFC00.
            return (a >= 0x80 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 0x6505: {
            if (a < 0x80) {
                return 0xF81F;
            }
            const uint32_t value = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
            // This format has no alpha bits and uses 0xF81F for transparent pixels. An opaque
            // colour that lands on the same value, such as 0xFFFF00FF, is moved by one step of
            // blue to 0xF81E so that it stays visible.
            return value == 0xF81F ? 0xF81E : value;
        }
        default:
            return argb;
    }
}

// Writes the blocks in the order modules, elements, frames, frame extras, steps, animations,
// palettes, encoding and pixel data. Indices and ranges are not checked, so a test can also
// describe a sprite that refers to something it does not hold.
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
        // A frame is a range of elements: their number and the position of the first. Animations
        // below refer to the steps in the same way.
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
    // A sprite without modules has no pixels to colour, so its file ends after the animations,
    // without palettes or an encoding.
    if (sprite.modules.empty()) {
        return writer.data();
    }

    // An explicit colour count wins over the size of the first palette. Only its low byte is
    // stored, so 256 colours are written as 0, and the next line turns a 0 back into 256.
    const std::size_t countByte = sprite.colourCount >= 0 ? static_cast<std::size_t>(sprite.colourCount) & 0xFF
                                  : sprite.palettes.empty() ? 0
                                                            : sprite.palettes[0].size() & 0xFF;
    const std::size_t colours = countByte == 0 ? 256 : countByte;
    writer.u16le(sprite.paletteFormat);
    // The stored number of palettes can be set apart from the palettes that follow, for files
    // whose count does not match their content.
    writer.u8(sprite.paletteCountByte >= 0 ? static_cast<uint32_t>(sprite.paletteCountByte) : static_cast<uint32_t>(sprite.palettes.size()));
    writer.u8(static_cast<uint32_t>(countByte));
    for (const std::vector<uint32_t>& palette : sprite.palettes) {
        for (std::size_t i = 0; i < colours; ++i) {
            // Each palette takes exactly the declared number of colours: a short one is filled
            // with zeros and a longer one is cut, since there are no lengths between palettes.
            const uint32_t colour = i < palette.size() ? palette[i] : 0;
            if (sprite.paletteFormat == 0x8888) {
                writer.u32le(colour);
            } else {
                // The colour is not converted here and only its low 16 bits are kept, so it must
                // be packed already, for example by spritePaletteColour.
                writer.u16le(colour);
            }
        }
    }
    writer.u16le(sprite.encoding);
    for (const SpriteModule& module : sprite.modules) {
        // Bytes encoded beforehand replace the pixels, so a test can supply data that the encoder
        // would not produce.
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
    // Row 0 is the top byte and so needs a shift of 56. The first row of A is 0x0E, which lights
    // columns 1 to 3 of the five.
    return static_cast<unsigned>(kFace[c - 33] >> (8 * (7 - row))) & 0x1F;
}

bool sameElements(const std::vector<SpriteFrameElement>& a, const std::vector<SpriteFrameElement>& b) {
    // Giving both end iterators makes lists of different length unequal instead of reading past
    // the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SpriteFrameElement& x, const SpriteFrameElement& y) {
        return x.index == y.index && x.dx == y.dx && x.dy == y.dy && x.flags == y.flags;
    });
}

}  // namespace

// Draws a character from the built-in face, trimmed to the columns it uses, so letters get their
// own widths. The shadow adds its offset on the right and at the bottom, and the spacing adds
// blank columns on the right.
SpriteModule glyphModule(unsigned char c, const GlyphStyle& style) {
    unsigned columns = 0;
    for (int row = 0; row < 8; ++row) {
        // Collects the columns lit in any of the eight rows, even when style.rows draws fewer, so
        // the width of a letter does not depend on that setting.
        columns |= faceRow(c, row);
    }
    int first = 0;
    // A character without dots leaves last at -1 and first at 0, so the ink is 0 wide and only
    // shadow offset and spacing remain.
    int last = -1;
    for (int column = 0; column < 5; ++column) {
        if ((columns >> (4 - column) & 1) != 0) {
            first = last < 0 ? column : first;
            last = column;
        }
    }
    // An exclamation mark uses column 2 alone, so first and last are both 2 and at scale 2 its ink
    // is 2 pixels wide; a shadow offset of 1 and a spacing of 1 make the module 4 wide.
    const int inkWidth = (last - first + 1) * style.scale;
    const int inkHeight = style.rows * style.scale;
    auto inkAt = [&](int x, int y) {
        // The shadow asks for points left of and above the glyph. These must be refused before the
        // division, because -1 / 2 is 0 and would hit the first column.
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
            // Ink covers the shadow, and the shadow covers the background, which is index 0.
            module.pixels.push_back(inkAt(x, y) ? style.ink : shadow ? style.shadow : 0);
        }
    }
    return module;
}

// Joins the letters into one picture, aligned at the top. The total width and height must not
// exceed 255, as the module stores each in one byte.
SpriteModule wordModule(const std::string& word, const GlyphStyle& style, int gap) {
    std::vector<SpriteModule> letters;
    int width = 0;
    int height = 0;
    for (char c : word) {
        letters.push_back(glyphModule(static_cast<unsigned char>(c), style));
        // The gap goes between letters only, so it is added from the second letter on.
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
                // Copies blank pixels too, so with a negative gap a letter erases what it overlaps
                // of the one before.
                module.pixels[static_cast<std::size_t>(y * width + left + x)] =
                    letter.pixels[static_cast<std::size_t>(y * letter.width + x)];
            }
        }
        left += letter.width + gap;
    }
    return module;
}

// Returns the number of an equal frame if there is one, so repeated pictures share an entry.
// Numbers are one byte, which allows at most 256 frames.
uint8_t FrameTable::add(const std::vector<SpriteFrameElement>& elements) {
    for (std::size_t frame = 0; frame < m_frames.size(); ++frame) {
        if (sameElements(m_frames[frame], elements)) {
            return static_cast<uint8_t>(frame);
        }
    }
    m_frames.push_back(elements);
    return static_cast<uint8_t>(m_frames.size() - 1);
}

void FrameTable::writeTo(SpriteDefinition& sprite) const {
    for (const std::vector<SpriteFrameElement>& elements : m_frames) {
        // The first element is the sprite's current element count, so the range has to be recorded
        // before the elements are appended. The table's frame numbers hold in the sprite only if
        // it had no frames before.
        sprite.frames.push_back({static_cast<uint8_t>(elements.size()), static_cast<int16_t>(sprite.elements.size())});
        sprite.elements.insert(sprite.elements.end(), elements.begin(), elements.end());
    }
}

// Adds the letters of a word to the sprite as separate modules and works out where each stands. A
// repeated letter shares its module: with two modules present, "ABA" uses modules 2, 3 and 2.
PlacedWord placeWord(SpriteDefinition& sprite, const std::string& word, const GlyphStyle& style, int gap) {
    PlacedWord placed;
    std::string letterOfModule;
    for (char c : word) {
        std::size_t module = letterOfModule.find(c);
        if (module == std::string::npos) {
            module = sprite.modules.size();
            // The string is indexed by module number, so the positions of modules added before
            // this word are padded with blanks.
            letterOfModule.resize(module + 1, ' ');
            letterOfModule[module] = c;
            sprite.modules.push_back(glyphModule(static_cast<unsigned char>(c), style));
        }
        // Taken only after the new module is in the vector, since adding one may move all of them
        // and leave an older reference dangling.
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

// Splits a word into two frames, because an element's offset is a signed byte and reaches only
// 127. The result is two elements that place these frames side by side. The word must have at
// least one letter.
std::vector<SpriteFrameElement> wordElements(FrameTable& frames, const PlacedWord& word, int raised, int lift) {
    std::size_t split = 0;
    for (std::size_t i = 0; i < word.letters.size(); ++i) {
        // Ends at the last letter that starts within reach. Letters at 0, 60, 120 and 180 give a
        // split of 2: the first frame holds two letters, and the second starts at 120 with offsets
        // 0 and 60.
        split = word.letters[i].x <= 127 ? i : split;
    }
    auto half = [&](std::size_t from, std::size_t to, int originX) {
        std::vector<SpriteFrameElement> elements;
        for (std::size_t i = from; i < to; ++i) {
            // Moves one letter up by the given lift; an index that matches no letter, such as -1,
            // leaves the word level.
            const int dy = static_cast<int>(i) == raised ? -lift : 0;
            elements.push_back({word.letters[i].module, static_cast<int8_t>(word.letters[i].x - originX), static_cast<int8_t>(dy), 0});
        }
        return frames.add(elements);
    };
    const int secondX = word.letters[split].x;
    // With flag 0x10 the element's index is a frame number, as returned by the table, and not a
    // module. A word of one letter has an empty first frame.
    return {{half(0, split, 0), 0, 0, 0x10}, {half(split, word.letters.size(), secondX), static_cast<int8_t>(secondX), 0, 0x10}};
}


// ---- The sample's pictures: flat shapes in a few palette colours.

SpriteModule filledBox(int width, int height, int fill, int border) {
    return shapeModule(width, height, [=](int x, int y) {
        // The border is two pixels wide on each side, so a box of four pixels or less in either
        // direction is all border.
        return x < 2 || y < 2 || x >= width - 2 || y >= height - 2 ? border : fill;
    });
}

SpriteModule arrowModule(int width, int height, bool up, int ink) {
    return shapeModule(width, height, [=](int x, int y) {
        // Rows are counted from the tip, so the downward arrow is the upward one mirrored.
        const int row = up ? y : height - 1 - y;
        const int half = (row + 1) * width / (2 * height);
        // Distances are doubled so that the centre of an even width needs no fractions. At 8 by 4
        // the tip row has half = 1 and lights columns 3 and 4, and the last row has half = 4 and
        // lights all eight.
        return std::abs(2 * x + 1 - width) <= 2 * half ? ink : 0;
    });
}

SpriteModule ringModule(int size, int thickness, int ink) {
    return shapeModule(size, size, [=](int x, int y) {
        // Works in half pixels measured from the centre, so the doubled radius is just size. For
        // size 8 and thickness 2 the bounds are 64 and 16: the corner at 98 lies outside and the
        // centre pixels at 2 lie in the hole.
        const int dx = 2 * x + 1 - size;
        const int dy = 2 * y + 1 - size;
        const int distance = dx * dx + dy * dy;
        const int outer = size * size;
        const int inner = (size - 2 * thickness) * (size - 2 * thickness);
        return distance <= outer && distance >= inner ? ink : 0;
    });
}

// Makes a sprite from ready modules, with animations given as pairs of frame number and duration.
Bytes shapeSprite(std::vector<uint32_t> palette, std::vector<SpriteModule> modules,
                  const std::vector<std::vector<SpriteFrameElement>>& frames,
                  const std::vector<std::vector<std::pair<int, int>>>& animations) {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = {std::move(palette)};
    sprite.modules = std::move(modules);
    FrameTable table(frames.size());
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        // Frames are placed by number instead of through add, which would merge equal frames and
        // shift the numbers the animations use.
        table.set(frame, frames[frame]);
    }
    table.writeTo(sprite);
    for (const std::vector<std::pair<int, int>>& steps : animations) {
        // The range starts at the current number of steps, so it is recorded before the
        // animation's steps are appended.
        sprite.animations.push_back({static_cast<uint8_t>(steps.size()), static_cast<int16_t>(sprite.steps.size())});
        for (auto [frame, duration] : steps) {
            sprite.steps.push_back({static_cast<uint8_t>(frame), static_cast<uint8_t>(duration)});
        }
    }
    return buildSprite(sprite);
}

// Makes a font as a sprite with a single frame, in which element n stands for character 32 + n.
// The frame's element count is one byte, so there can be at most 255 characters.
Bytes buildFont(const FontDefinition& font) {
    const int scale = std::max(1, font.scale);
    SpriteDefinition sprite;
    sprite.encoding = font.encoding;
    // The space is made by hand: glyphModule would find no dots and return a module no wider than
    // the spacing.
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
        // Each ink gives a palette of its own with index 0 transparent and index 1 in the ink, so
        // the same glyphs serve all colours.
        sprite.palettes.push_back({0x00000000, ink});
    }
    return buildSprite(sprite);
}

// ---- The sample story

void SampleStory::put(int entry, Bytes bytes) {
    // emplace leaves an existing entry alone and reports it, so an entry used twice stops the test
    // instead of silently replacing the first one.
    if (!entries.emplace(entry, std::move(bytes)).second) {
        throw std::logic_error("sample story: entry " + std::to_string(entry) + " is given twice");
    }
}

// Puts a text at a fixed place and returns its reference, with the pack in the high byte and the
// index in the low one: pack 3, index 5 gives 0x0305. The index must therefore stay below 256.
int16_t SampleStory::text(int pack, int index, const std::string& value) {
    std::vector<std::string>& texts = textPacks[pack];
    if (texts.size() <= static_cast<std::size_t>(index)) {
        texts.resize(static_cast<std::size_t>(index) + 1);
    }
    std::string& slot = texts[static_cast<std::size_t>(index)];
    // Giving the same text again is allowed, but a different one is an error. An empty slot counts
    // as free, which includes those that the resize has just made.
    if (!slot.empty() && slot != value) {
        throw std::logic_error("sample story: text " + std::to_string(index) + " of pack " + std::to_string(pack) +
                               " is already \"" + slot + "\"");
    }
    slot = value;
    return static_cast<int16_t>(pack << 8 | index);
}

int16_t SampleStory::addText(int pack, const std::string& value) {
    // The next free index is the pack's present size, so the number depends on what was added
    // before.
    return text(pack, static_cast<int>(textPacks[pack].size()), value);
}

void SampleStory::setLocation(int location, const std::vector<int16_t>& record) {
    // The table is not extended here: a location it has no record for makes at() throw.
    locations.records.at(static_cast<std::size_t>(location)) = record;
}

namespace {

// Sets record `index` of a table of `size`-value records, filling the records before it with `fill`.
void setRecord(std::vector<int16_t>& table, int size, int index, const std::vector<int16_t>& values, int16_t fill) {
    const std::size_t at = static_cast<std::size_t>(index) * static_cast<std::size_t>(size);
    // Grows the table to the end of this record. With records of 6 values, index 2 starts at 12
    // and the table grows to 18, and records 0 and 1 hold the fill until they are set.
    if (table.size() < at + static_cast<std::size_t>(size)) {
        table.resize(at + static_cast<std::size_t>(size), fill);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
        // Values that are missing become the fill, and values beyond the record size are ignored,
        // so the next record is not touched.
        table[at + i] = i < values.size() ? values[i] : fill;
    }
}

}  // namespace

void SampleStory::setMenuTemplate(int index, const std::vector<int16_t>& values) {
    const std::size_t at = static_cast<std::size_t>(index) * 14;
    for (std::size_t i = at; i < at + 14 && i < gui.menuTemplates.size(); ++i) {
        // Records that were only filled up hold nothing but -1, so any other value shows that the
        // template was set before.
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
    // An empty list marks a source that has not been set, as the resize leaves it.
    if (!sources[static_cast<std::size_t>(index)].empty()) {
        throw std::logic_error("sample story: list source " + std::to_string(index) + " is given twice");
    }
    sources[static_cast<std::size_t>(index)] = items;
}

void SampleStory::setCaseObject(int index, const std::vector<int16_t>& words) {
    // A second call for the same index replaces the whole record without an error, unlike the menu
    // templates and list sources.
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

// Turns the gathered tables into numbered entries and spreads them over 18 data packs. An entry
// number claimed twice is an error, whether it comes from put or from one of the tables.
std::vector<std::vector<Bytes>> SampleStory::packs() const {
    constexpr int kTextEntries = 53;   // entries 0 to 52 are text packs unless given otherwise
    constexpr int kFirstPicture = 124;
    constexpr int kLastPicture = 190;
    // Works on a copy, because the method is const and may be called again on the same story.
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
    // An empty table still writes its count of zero, which keeps the object lists after it in
    // their place.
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
    // Sections without a size below stay at zero and take no room in the record.
    std::vector<int16_t> sectionSizes(32, 0);
    // One byte for each of the sections 1 to 31, the header layout that buildSaveRecord expects.
    sectionSizes[0] = 31;                                                 // which sections hold data
    sectionSizes[1] = 2;                                                  // the game's flags word
    sectionSizes[2] = 2;                                                  // the current location
    sectionSizes[3] = (17 + 4 + 3 * 4) * 2;                               // statistics and scores
    sectionSizes[4] = 3;                                                  // progress flags
    sectionSizes[5] = static_cast<int16_t>(locations.records.size());     // map states
    sectionSizes[6] = static_cast<int16_t>(locations.records.size());
    // A record has 6 words, and each object gets one byte of state.
    sectionSizes[7] = static_cast<int16_t>(objectRecords.size() / 6);    // object states
    sectionSizes[8] = 67 + 67 * 2 + 36 * 2;                               // case objects
    // Two bytes for each value in the flag tables: tables of 4 and 6 values need 20 bytes.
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
        // The map is sorted by number, so its last key is the highest entry, and the last pack
        // grows when that lies beyond the usual pictures.
        lastEntry = std::max(lastEntry, all.rbegin()->first);
    }
    auto range = [&all](int first, int last) {
        std::vector<Bytes> pack;
        for (int entry = first; entry <= last; ++entry) {
            auto found = all.find(entry);
            if (found != all.end()) {
                pack.push_back(found->second);
            } else {
                // A gap must still take up a place, or the entries behind it would get lower
                // numbers. Among the text entries the placeholder is a valid pack with no texts,
                // elsewhere it has no bytes.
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
    // The ranges must join without gaps or overlaps, because buildGameData numbers the entries by
    // counting through the packs. Packs 0 to 8 cover entries 0 to 101, pack 16 has 102 to 123 and
    // pack 17 goes on from 124.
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
        // The ranges above leave these numbers out, so an entry given here would vanish without
        // notice; the exception makes it visible.
        if (all.count(entry) != 0) {
            throw std::logic_error("sample story: entry " + std::to_string(entry) + " is a sound");
        }
    }
    packs[17] = range(kFirstPicture, lastEntry);
    return packs;
}

// Finds an entry by counting through the packs and returns empty bytes past the last one. The
// whole story is built anew on each call, so a test that needs many entries does better to keep
// the packs.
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

// Collects the parts of the story in one object. Texts added without a fixed index are numbered in
// the order of these calls.
SampleStory sampleStory() {
    SampleStory story;
    addSampleFrame(story);
    addHarbourOffice(story);
    addSampleMenus(story);
    addSampleTalk(story);
    addSampleCasework(story);
    addSampleEndgame(story);
    return story;
}

std::vector<std::vector<Bytes>> sampleGamePacks() { return sampleStory().packs(); }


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

// The result starts at pack 2, so element i is pack i + 2 and the last of its 15 elements is pack
// 16. The 43 empty entries in the first one put the sounds at 102, provided that 59 entries come
// before it.
std::vector<std::vector<Bytes>> sampleSoundPacks() {
    constexpr int kFirstSound = 102;
    constexpr int kLastSound = 123;
    constexpr int kSoundPack = 16;
    constexpr uint32_t kRate = 8000;
    // A square wave of the given period and length, quiet enough for a sample.
    auto tone = [](int period, int frames) {
        std::vector<int16_t> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            // The sign changes after each period samples, so a full wave takes twice as many: a
            // period of 10 at 8000 Hz sounds at 400 Hz.
            samples[static_cast<std::size_t>(i)] = static_cast<int16_t>((i / period) % 2 == 0 ? 2000 : -2000);
        }
        return buildWav(1, kRate, 16, pcm16(samples));
    };
    std::vector<std::vector<Bytes>> packs(kSoundPack - 1);
    packs[0].assign(kFirstSound - 59, Bytes{});  // pack 2: entries 59..101
    for (int id = kFirstSound; id <= kLastSound; ++id) {
        // Two entries are short clicks of 400 frames, 50 ms. The others last half a second, and
        // their period grows with the id from 10 to 31, so each has a pitch of its own.
        const bool click = id == 115 || id == 116;
        packs.back().push_back(tone(click ? 4 : 10 + (id - kFirstSound), click ? 400 : 4000));
    }
    return packs;
}

std::vector<std::string> sampleArchiveConstants() {
    // Starts from the pool for the game's tests, so the strings for data file names keep their
    // slots and only the ones listed here change.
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
    // Operand sizes in bytes, indexed by the distance from the first command's opcode.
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
        // Opcodes above the last command have no known size, which -1 tells the caller; 0 means a
        // known absence of operands.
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

// Writes the operands as little-endian words and fills them up with zeros to the opcode's size.
// Two words for an opcode of 5 bytes get one zero byte more. Surplus words are kept, so a command
// that is too long can be made as well.
ScriptCommand scriptCommand(int16_t opcode, const std::vector<int16_t>& words) {
    ByteWriter writer;
    for (int16_t word : words) {
        writer.u16le(static_cast<uint16_t>(word));
    }
    Bytes operands = writer.data();
    const int size = scriptOperandBytes(opcode);
    // The sign is checked first, because -1 converted to an unsigned size would ask for an
    // enormous buffer.
    if (size >= 0 && operands.size() < static_cast<std::size_t>(size)) {
        operands.resize(static_cast<std::size_t>(size), 0);
    }
    return ScriptCommand{opcode, operands};
}

// Writes scripts, tracks, keyframes and commands nested, each level behind its count. Numbers of
// scripts, tracks and commands are single bytes, while a track can have up to 65535 keyframes.
Bytes buildScripts(const std::vector<ScriptDefinition>& scripts) {
    ByteWriter writer;
    writer.u8(static_cast<uint8_t>(scripts.size()));
    for (const ScriptDefinition& script : scripts) {
        writer.u16le(script.id).u8(static_cast<uint8_t>(script.tracks.size())).u16le(0);
        for (const ScriptTrack& track : script.tracks) {
            writer.u8(static_cast<uint8_t>(track.type)).u8(static_cast<uint8_t>(track.smooth));
            // Only tracks of type 2 carry an actor id; the field is left out for the others, not
            // written as zero.
            if (track.type == 2) {
                writer.u16le(track.actorId);
            }
            writer.u16le(static_cast<uint16_t>(track.keyframes.size()));
            for (const ScriptKeyframe& keyframe : track.keyframes) {
                writer.u16le(static_cast<uint16_t>(keyframe.time)).u8(static_cast<uint8_t>(keyframe.commands.size()));
                for (const ScriptCommand& command : keyframe.commands) {
                    // No length stands before the operands, so a reader has to know it from the
                    // opcode. This is why scriptCommand fills short operands up.
                    writer.u16le(static_cast<uint16_t>(command.opcode)).bytes(command.operands);
                }
            }
        }
    }
    return writer.data();
}

// ---- Scene views

std::vector<int16_t> actorRecord(int16_t type, int16_t id, int16_t state, const std::vector<int16_t>& extraWords) {
    // The common head of seven words. Words 2 to 5 start at zero for the caller to fill in, and
    // the extra words begin at word 7.
    std::vector<int16_t> words = {type, id, 0, 0, 0, 0, state};
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    return words;
}

// An actor record of type 10 with 18 words. The extra words begin at word 7, so width and height
// are words 10 and 11 and the bar text is word 17; inserting a value would shift all that follow.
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

// An actor record of type 0 with the fixed id 1 and 20 words, the last being the music. The right
// softkey comes before the left one, the reverse of the two buttons ahead of them.
std::vector<int16_t> backgroundRecord(const BackgroundRecord& background) {
    std::vector<int16_t> words =
        actorRecord(0, 1, background.state,
                    {0, background.tileWidth, background.tileHeight, 0, background.cameraX, background.cameraY,
                     background.hint, background.title, background.leftButton, background.rightButton,
                     background.rightSoftkey, background.leftSoftkey, background.music});
    words[4] = background.layerMask;
    return words;
}
