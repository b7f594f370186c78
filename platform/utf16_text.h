// Zero-terminated UTF-16 text in fixed buffers, the way the Windows CE calls take paths and
// message texts. wchar_t is 32 bits on Linux, so the units are char16_t, and every copy is bounded
// by the buffer it writes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Units before the terminating zero, looking at no more than `limit` units; `limit` when there is
// no zero among them. A null text has length 0.
size_t boundedTextLength(const char16_t* text, size_t limit);

// The text held in a buffer, up to its terminating zero (the whole buffer when it has none).
std::u16string_view textInBuffer(std::span<const char16_t> buffer);

// Copies the zero-terminated `text` with its terminator into `buffer`. When it does not fit, or
// `text` is null, the buffer is left as it was and the answer is false.
bool copyText(std::span<char16_t> buffer, const char16_t* text);

// Appends `text` to the zero-terminated contents of `buffer`; false, with the buffer left as it
// was, when the result and its terminator do not fit.
bool appendText(std::span<char16_t> buffer, std::u16string_view text);

// Conversions for the host's UTF-8 names and terminal; nothing when the input is not valid
// (unpaired surrogates, malformed or overlong UTF-8).
std::optional<std::string> utf8FromUtf16(std::u16string_view text);
std::optional<std::u16string> utf16FromUtf8(std::string_view text);
