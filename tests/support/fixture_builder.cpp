#include "tests/support/fixture_builder.h"

#include <algorithm>
#include <cmath>

#ifdef TIDEWATCH_FIXTURE_OGG
#include <vorbis/vorbisenc.h>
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
