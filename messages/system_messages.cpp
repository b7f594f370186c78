/*
 * Keeps the message-box texts in a constant table and one file-wide pointer to the row in use.
 * Loading turns a language id into a row number and points at that row; a lookup then indexes the
 * row by message id. Nothing is copied, so a text already handed out stays unchanged when another
 * language is loaded.
 */
#include "messages/system_messages.h"

namespace {

using MessageSet = const char16_t* const[SysMessageCount];

// One row per language, in SysMessage order; "\n" breaks the line inside the message box.
constexpr MessageSet messageTable[] = {
    {  // Czech
        u"Hra nainstalována.\nChceš ji spustit?",
        u"Nepodarilo se spustit hru.\nSpust ji z adresáre her.",
        u"Poznámka",
        u"Chceš doopravdy skoncit?",
        u"Uvolnení potrebné pameti se nezdarilo.\nZkus zavrít všechny aplikace a spustit hru znovu.",
        u"Chceš zachovat svá uložená data?",
    },
    {  // German
        u"Das Spiel ist installiert.\nMöchtest du es jetzt starten?",
        u"Spiel konnte nicht gestartet werden.\nVersuche, es vom Spiele-Ordner aus zu starten.",
        u"Hinweis",
        u"Wirklich beenden?",
        u"Es gibt nicht genügend freien Speicherplatz für das Spiel.\nBeende bitte alle Anwendungen und starte das Spiel erneut.",
        u"Möchtest du deine gespeicherten Daten behalten?",
    },
    {  // Spanish
        u"Juego instalado.\n¿Quieres ejecutarlo ahora?",
        u"No se pudo ejecutar el juego.\nPor favor ejecutalo desde la carpeta Juegos o Games.",
        u"Advertencia",
        u"¿Estas seguro que quieres salir?",
        u"No se ha podido liberar el espacio de memoria requerido para ejecutar el juego.\nPor favor, intenta cerrar todas las aplicaciones y vuelve a abrir el juego.",
        u"¿Quieres conservar tus datos guardados?",
    },
    {  // French
        u"Jeu installé.\nLancer le jeu?",
        u"Impossible de lancer le jeu.\nVeuillez le lancer à partir du dossier Jeux.",
        u"Avertissement",
        u"Etes-vous sûr de vouloir quitter?",
        u"Impossible de libérer la mémoire requise pour lancer le jeu.\nFermez toutes les applications en cours et relancez le jeu.",
        u"Voulez-vous conserver les données sauvegardées?",
    },
    {  // Portuguese
        u"Jogo instalado.\nDeseja iniciá-lo?",
        u"Não foi possível iniciar o jogo.\nFavor iniciá-lo da pasta de jogos.",
        u"Aviso",
        u"Tenz a certeza que queres sair?",
        u"Não foi possivel obter a memória requerida para que o jogo funcione.\nPor favor, tenta fechar todas as aplicações e inicia o jogo de novo.",
        u"Queres manter os teus dados guardados?",
    },
    {  // English
        u"Game installed.\nDo you want to launch it?",
        u"Could not launch the game.\nPlease launch it from Games folder.",
        u"Notice",
        u"Are you sure you want to quit?",
        u"Could not free the required memory to run the game.\nPlease try closing all running applications and launch the game again.",
        u"Do you want to keep your saved data?",
    },
};

// The values index messageTable, so their order must match its rows: French is 3 and its texts are
// the fourth row. The compiler does not check this, so a new language needs its row and its name
// at the same position.
enum LanguageRow { Czech, German, Spanish, French, Portuguese, English };

// Null until the first load. The type does not carry the row's length, so the lookup has to check
// the id itself.
const char16_t* const* currentSystemMessages = nullptr;

// Expects the id already masked: 0x0407 matches no case and would give English, while 0x0407 &
// 0x3FF is 7, German.
LanguageRow rowOfLanguage(int32_t languageId) {
    switch (languageId) {
        case 5: return Czech;
        case 7: return German;
        case 10: return Spanish;
        case 12: return French;
        case 22: return Portuguese;
        // Gives zero, negative and unlisted ids a real row too, so the caller can index the table
        // unchecked.
        default: return English;
    }
}

}  // namespace

void loadSystemMessages(int32_t languageId) { currentSystemMessages = messageTable[rowOfLanguage(languageId)]; }

const char16_t* getSystemMessage(int32_t id) {
    // Compared unsigned, so negative ids fall out of range too.
    if (currentSystemMessages == nullptr || static_cast<uint32_t>(id) >= static_cast<uint32_t>(SysMessageCount)) {
        // A real string rather than a null pointer, so callers can show the result without testing
        // it.
        return u"NULL";
    }
    return currentSystemMessages[id];
}
