// The few texts shown outside the game itself, in native message boxes: six messages in six
// languages, chosen once from the user's UI language. The game program and the setup library each
// compile this one table in.
#pragma once

#include <cstdint>

enum SysMessage : int32_t {
    SysMessageInstalled = 0,        // installation done, offer to launch
    SysMessageLaunchFailed = 1,
    SysMessageCaption = 2,          // a short caption word ("Notice")
    SysMessageQuitQuestion = 3,
    SysMessageNotEnoughMemory = 4,
    SysMessageKeepSavedData = 5,
};

inline constexpr int32_t SysMessageCount = 6;

// Chooses the texts of a primary language id (the UI language AND 0x3FF): 5 Czech, 7 German,
// 10 Spanish, 12 French, 22 Portuguese, any other value English. A later call replaces the choice.
void loadSystemMessages(int32_t languageId);

// The chosen text of a message (UTF-16, zero-terminated), or "NULL" when the id is out of range or
// no language has been loaded yet.
const char16_t* getSystemMessage(int32_t id);
