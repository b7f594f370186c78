// The one place tests build their data: byte writers in both byte orders, modified UTF-8, the
// string-constant pool, and the resource archive. Every fixture is made in code from the formats.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    ByteWriter& u8(uint32_t value);
    ByteWriter& u16be(uint32_t value);
    ByteWriter& u32be(uint32_t value);
    ByteWriter& u64be(uint64_t value);
    ByteWriter& u16le(uint32_t value);
    ByteWriter& u32le(uint32_t value);
    ByteWriter& bytes(const Bytes& more);
    ByteWriter& text(const std::string& latin1);
    // An unsigned 16-bit byte length, then the text in modified UTF-8 (the text given as UTF-8).
    ByteWriter& utf(const std::string& utf8);

    const Bytes& data() const { return m_data; }
    std::size_t size() const { return m_data.size(); }

private:
    Bytes m_data;
};

// Modified UTF-8 of a text given as UTF-8 (U+0000 as C0 80), without the length.
Bytes modifiedUtf8(const std::string& utf8);

// "/constants.bin": a big-endian count, then every constant as readUTF reads it.
Bytes buildConstantsPool(const std::vector<std::string>& constants);

// The constants the runtime's own classes name by number, with recognisable texts; every other
// number n up to the pool's size holds "constant n".
std::vector<std::string> defaultTestConstants();

// "data.bar": a 16-bit entry count, the index records (name, offset, size) and the entries' bytes.
struct ArchiveEntry {
    std::string name;
    Bytes bytes;
};
Bytes buildArchive(const std::vector<ArchiveEntry>& entries);

// "app.jad": one "key: value" line per property, each ended by CR LF.
Bytes buildAppDescriptor(const std::vector<std::pair<std::string, std::string>>& properties);

// A canonical 44-byte PCM WAV header ("RIFF", "WAVE", "fmt ", "data") followed by the samples. The
// sample byte count at offset 40 is declaredSampleBytes when one is given, else the real count.
Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples);
Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples,
               uint32_t declaredSampleBytes);

// 16-bit samples as little-endian bytes.
Bytes pcm16(const std::vector<int16_t>& samples);

// An Ogg Vorbis stream of `frames` frames of a 440 Hz tone, encoded with libvorbisenc. Only in
// programs that compile this builder with TIDEWATCH_FIXTURE_OGG and link the encoder statically with
// its symbols hidden (tests/device/CMakeLists.txt shows how): libvorbis shares function names with
// Tremor, which the players decode with.
Bytes buildOggVorbis(int channels, int sampleRate, int frames);
