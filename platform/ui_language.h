// The user's UI language as a Windows language id (primary language in the low 10 bits, the
// sublanguage above them), as GetUserDefaultUILanguage answers it on the device.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr uint16_t EnglishUnitedStates = 0x0409;

// The primary language of a language id: 0x0407 and 0x0807 are both German (7).
constexpr int32_t primaryLanguageId(uint16_t languageId) { return languageId & 0x3FF; }

class UserInterfaceLanguage {
public:
    virtual ~UserInterfaceLanguage() = default;
    virtual uint16_t userDefaultLanguageId() = 0;
};

// Linux: the locale of messages, LC_ALL before LC_MESSAGES before LANG, as the C library orders
// them; no locale, "C" or "POSIX" is English (United States).
class LocaleUserInterfaceLanguage final : public UserInterfaceLanguage {
public:
    uint16_t userDefaultLanguageId() override;
};

class FakeUserInterfaceLanguage final : public UserInterfaceLanguage {
public:
    explicit FakeUserInterfaceLanguage(uint16_t languageId) : m_languageId(languageId) {}
    uint16_t userDefaultLanguageId() override { return m_languageId; }

private:
    uint16_t m_languageId;
};

// The language id of a locale name such as "de_CH.UTF-8" or "pt_BR@variant". Languages the
// program has no texts for are English (United States); a territory without its own id takes the
// language's default one.
uint16_t languageIdFromLocale(std::string_view locale);
