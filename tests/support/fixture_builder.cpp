#include "tests/support/fixture_builder.h"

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
