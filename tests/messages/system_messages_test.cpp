/*
 * Checks the lookup of the program's message texts by message id and language. The chosen language
 * is state shared by the whole process: loadSystemMessages sets it, getSystemMessage reads it, and
 * before the first load every id gives the text "NULL". The tests therefore load a language before
 * they look at texts, except for the first, which needs a process where nothing has been loaded.
 * Languages outside the table fall back to English, and ids outside the range give "NULL" in every
 * language tested.
 */
#include "messages/system_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui_language.h"

namespace {

// Each test runs in a process of its own under ctest; run together, this one must stay first.
TEST(SystemMessages, AnswerNullBeforeALanguageIsLoaded) {
    // Runs one step past both ends, so ids inside and outside the range are covered alike.
    for (int32_t id = -1; id <= SysMessageCount; ++id) {
        EXPECT_EQ(std::u16string(getSystemMessage(id)), u"NULL") << id;
    }
}

struct LanguageCase {
    uint16_t uiLanguage;
    int32_t id;
    const char16_t* text;
};

TEST(SystemMessages, ChooseTheTextsByThePrimaryLanguage) {
    // Regional variants share one set of texts: 0x0407 and 0x0807 both reduce to primary language
    // 7. The rows for 0x0410 and 0x0000 have no texts of their own and expect the English ones.
    const LanguageCase cases[] = {
        {0x0407, SysMessageInstalled, u"Das Spiel ist installiert.\nMöchtest du es jetzt starten?"},
        {0x0807, SysMessageKeepSavedData, u"Möchtest du deine gespeicherten Daten behalten?"},
        {0x0416, SysMessageLaunchFailed, u"Não foi possível iniciar o jogo.\nFavor iniciá-lo da pasta de jogos."},
        {0x0816, SysMessageQuitQuestion, u"Tenz a certeza que queres sair?"},
        {0x0410, SysMessageCaption, u"Notice"},
        {0x040C, SysMessageInstalled, u"Jeu installé.\nLancer le jeu?"},
        {0x0C0C, SysMessageKeepSavedData, u"Voulez-vous conserver les données sauvegardées?"},
        {0x0405, SysMessageCaption, u"Poznámka"},
        {0x0C0A, SysMessageQuitQuestion, u"¿Estas seguro que quieres salir?"},
        {0x0409, SysMessageNotEnoughMemory,
         u"Could not free the required memory to run the game.\nPlease try closing all running applications and "
         u"launch the game again."},
        {0x0000, SysMessageKeepSavedData, u"Do you want to keep your saved data?"},
    };
    for (const LanguageCase& languageCase : cases) {
        loadSystemMessages(primaryLanguageId(languageCase.uiLanguage));
        EXPECT_EQ(std::u16string(getSystemMessage(languageCase.id)), languageCase.text)
            << std::hex << languageCase.uiLanguage << " message " << languageCase.id;
    }
}

TEST(SystemMessages, GiveSixDistinctTextsPerLanguageAndNullOutOfRange) {
    for (int32_t language : {5, 7, 10, 12, 22, 9}) {
        loadSystemMessages(language);
        std::set<std::u16string> texts;
        for (int32_t id = 0; id < SysMessageCount; ++id) {
            texts.insert(getSystemMessage(id));
        }
        // The set drops duplicates, so six entries prove that no two ids share a text.
        EXPECT_EQ(texts.size(), 6u) << language;
        EXPECT_EQ(texts.count(u"NULL"), 0u) << language;
        // The first id past the end, then negative and extreme values. The lowest is written as a
        // subtraction because its magnitude does not fit a signed 32-bit literal.
        for (int32_t id : {6, -1, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
            EXPECT_EQ(std::u16string(getSystemMessage(id)), u"NULL") << language << " id " << id;
        }
    }
}

TEST(SystemMessages, ALaterLoadReplacesTheChoice) {
    // Two loads in a row, with no lookup between them, show that the last one wins.
    loadSystemMessages(12);
    loadSystemMessages(7);
    EXPECT_EQ(std::u16string(getSystemMessage(SysMessageCaption)), u"Hinweis");
    // The unmasked id is no primary language of the table.
    loadSystemMessages(0x0407);
    EXPECT_EQ(std::u16string(getSystemMessage(SysMessageCaption)), u"Notice");
}

}  // namespace
