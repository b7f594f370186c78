/*
 * Measures, copies and appends zero-terminated UTF-16 in fixed buffers, and converts between
 * UTF-16 and UTF-8. The buffer functions share one bounded length count and check the room before
 * they write, so a refused call changes nothing. The converters go through one code point at a
 * time and give up the whole text at the first invalid sequence.
 */
#include "platform/utf16_text.h"

#include <algorithm>
#include <cstdint>

size_t boundedTextLength(const char16_t* text, size_t limit) {
    if (text == nullptr) {
        return 0;
    }
    size_t length = 0;
    // The limit is tested first, so text[limit] is not read.
    while (length < limit && text[length] != 0) {
        ++length;
    }
    return length;
}

std::u16string_view textInBuffer(std::span<const char16_t> buffer) {
    return {buffer.data(), boundedTextLength(buffer.data(), buffer.size())};
}

bool copyText(std::span<char16_t> buffer, const char16_t* text) {
    if (text == nullptr) {
        return false;
    }
    // Reading one unit past the capacity is enough to know the text does not fit.
    const size_t length = boundedTextLength(text, buffer.size());
    // A length equal to the buffer size means no zero was found in that many units, which leaves
    // no place for the terminator. An empty buffer is refused here too.
    if (length >= buffer.size()) {
        return false;
    }
    std::copy_n(text, length, buffer.begin());
    buffer[length] = 0;
    return true;
}

bool appendText(std::span<char16_t> buffer, std::u16string_view text) {
    const size_t length = boundedTextLength(buffer.data(), buffer.size());
    // The first test refuses contents without a terminator and keeps the subtraction from
    // wrapping. With 5 units in a buffer of 8, 2 more fit beside the terminator and 3 do not.
    if (length >= buffer.size() || text.size() >= buffer.size() - length) {
        return false;
    }
    std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
    buffer[length + text.size()] = 0;
    return true;
}

std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        uint32_t code = text[index];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (index + 1 >= text.size() || text[index + 1] < 0xDC00 || text[index + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The increment also steps over the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++index] - 0xDC00u);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

std::optional<std::u16string> utf16FromUtf8(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        size_t extra = 0;
        uint32_t code = 0;
        // The lowest code that needs this many bytes; anything below it is an overlong form, such
        // as C0 80 for zero.
        uint32_t smallest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        // The index is below the size, so the difference is at least 1 and the loop below stays
        // inside the text.
        if (extra >= text.size() - index) {
            return std::nullopt;
        }
        for (size_t follow = 1; follow <= extra; ++follow) {
            const auto unit = static_cast<unsigned char>(text[index + follow]);
            if ((unit & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6) | (unit & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return std::nullopt;
        }
        if (code >= 0x10000) {
            // The reverse of the pairing above: 0x1F600 less 0x10000 is 0xF600, which splits into
            // 0x3D and 0x200, giving D83D DE00.
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
        index += extra + 1;
    }
    return result;
}
