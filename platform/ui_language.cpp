/*
 * Turns the locale variables of the environment into a Windows language id. The first variable
 * that is set and not empty decides alone, even when its language has no row in the table. Its
 * value is cut into language and territory, and the table is searched from top to bottom.
 */
#include "platform/ui_language.h"

#include <cstdlib>

namespace {

struct LocaleLanguage {
    std::string_view language;
    std::string_view territory;  // empty: the language's default
    uint16_t languageId;
};

// The languages the system messages are written in; the default row of each language comes last.
constexpr LocaleLanguage localeLanguages[] = {
    {"cs", "", 0x0405},
    {"de", "CH", 0x0807}, {"de", "AT", 0x0C07}, {"de", "", 0x0407},
    {"en", "GB", 0x0809}, {"en", "", 0x0409},
    {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"es", "", 0x040A},
    {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C}, {"fr", "CH", 0x100C}, {"fr", "", 0x040C},
    {"pt", "PT", 0x0816}, {"pt", "", 0x0416},
};

}  // namespace

uint16_t languageIdFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t separator = locale.find('_');
    const std::string_view language = locale.substr(0, separator);
    // Without a '_' the territory is empty and matches just the default row: "de" passes the CH
    // and AT rows and gives 0x0407.
    const std::string_view territory = separator == std::string_view::npos ? "" : locale.substr(separator + 1);
    for (const LocaleLanguage& row : localeLanguages) {
        // An empty row territory accepts whatever is left, hence the order of the rows: "de_CH"
        // stops at 0x0807, "de_LU" runs on to 0x0407.
        if (row.language == language && (row.territory.empty() || row.territory == territory)) {
            return row.languageId;
        }
    }
    return EnglishUnitedStates;
}

uint16_t LocaleUserInterfaceLanguage::userDefaultLanguageId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty setting counts as unset.
        if (value != nullptr && *value != '\0') {
            return languageIdFromLocale(value);
        }
    }
    return EnglishUnitedStates;
}
