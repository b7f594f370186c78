// The game with the GUI data the actions and the popup menu use: menu templates, list sources whose
// items run actions, and the layers the popup, the option pages and the HUD change, each with enough
// elements, over the screens' fixture.
#pragma once

#include <string>
#include <vector>

#include "game/screens/popup_menu.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"

// Texts of pack 0 (TextId n is text n).
inline constexpr int16_t kTitleText = 1;
inline constexpr int16_t kItemA = 2;
inline constexpr int16_t kItemB = 3;
inline constexpr int16_t kItemC = 4;
inline constexpr int16_t kLongItem = 5;

// List sources: 3 is a popup's three choices, 6 a popup's six.
inline constexpr int16_t kChoiceSource = 3;
inline constexpr int16_t kLongSource = 6;
// Templates: 1 a title over the three choices, 2 the six choices, 3 a centred title; the actions'
// own (4..9) are the three choices, 7 over the in-game menu's source.
inline constexpr int32_t kChoiceTemplate = 1;
inline constexpr int32_t kLongTemplate = 2;
inline constexpr int32_t kCentredTemplate = 3;
inline constexpr int32_t kBadSourceTemplate = 10;  // names list source -5
inline constexpr int16_t kPanelX = 200;
inline constexpr int16_t kPanelY = 100;
inline constexpr int16_t kPanelWidth = 400;

// A MenuTemplate of the fields a test varies.
inline std::vector<int16_t> menuTemplate(int16_t title, int16_t options, int16_t variant, int16_t listSource) {
    return {title, -1, 0, -1, options, 0, variant, kPanelX, kPanelY, kPanelWidth, 400, listSource, 0, 0};
}

// A ListSourceItem: item bits, text, action, action flags.
inline std::vector<int16_t> listItem(int16_t bits, int16_t text, int16_t action, int16_t flags) {
    return {bits, text, action, flags};
}

class MenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        serve(menuTables());
        Game::loadGuiTables();
        statics.viewX = 0;
        statics.viewY = 64;
        statics.viewWidth = 800;
        statics.viewHeight = 320;
        frame();  // the start-up state's first frame
        takeStateCalls();
        takeDebugOutput();
    }

    std::vector<std::string> texts() const override { return {"", "TITLE", "AA", "BB", "CC", "W W W W W W W W"}; }

    static GuiTables menuTables() {
        GuiTables tables;
        tables.softkeyPairs.assign(kGuiLayerCount, {-1, -1, 0});
        tables.layers.assign(kGuiLayerCount, guiLayerShorts(std::vector<GuiElementDefinition>(24)));
        for (int16_t entry = 0; entry < 16; ++entry) {
            tables.softkeyTable.insert(tables.softkeyTable.end(), {static_cast<int16_t>(0x100 + entry), entry, 0});
        }
        tables.listSources.assign(7, {});
        auto append = [](std::vector<int16_t>& source, const std::vector<int16_t>& item) {
            source.insert(source.end(), item.begin(), item.end());
        };
        for (int16_t item = 0; item < 4; ++item) {
            append(tables.listSources[1], listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0));
        }
        for (int16_t item = 0; item < 3; ++item) {
            append(tables.listSources[2], listItem(4, static_cast<int16_t>(kItemA + item), ACTION_CLOSE, 0));
        }
        // Choice A closes the popup; B does nothing; C is not actionable.
        append(tables.listSources[kChoiceSource], listItem(4, kItemA, ACTION_CLOSE, 0));
        append(tables.listSources[kChoiceSource], listItem(4, kItemB, ACTION_NONE, 0));
        append(tables.listSources[kChoiceSource], listItem(0, kItemC, ACTION_CLOSE, 0));
        for (int16_t item = 0; item < 6; ++item) {
            append(tables.listSources[kLongSource], listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0));
        }
        auto add = [&tables](const std::vector<int16_t>& record) {
            tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
        };
        add(menuTemplate(-1, 0, 0, -1));                         // 0: the message popup
        add(menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, kChoiceSource));  // 1
        add(menuTemplate(-1, 0, MENU_VARIANT_BUTTONS, kLongSource));    // 2
        add(menuTemplate(kTitleText, MENU_OPTION_CENTRED, 0, -1));      // 3
        for (int32_t k = 4; k <= 9; ++k) {
            add(menuTemplate(-1, 0, MENU_VARIANT_BUTTONS, k == 7 ? 1 : kChoiceSource));
        }
        add(menuTemplate(kTitleText, 0, MENU_VARIANT_BUTTONS, -5));
        return tables;
    }

protected:
    // Frames until the top popup is fully open; -1 when it still opens after 60.
    int32_t framesUntilOpen() {
        for (int32_t frames = 1; frames <= 60; ++frames) {
            frame();
            if (statics.popupWidth >= kPanelWidth * 256 && statics.popupHeight >= statics.popupTargetHeight) {
                return frames;
            }
        }
        return -1;
    }
    int32_t topRecord(int32_t field) const {
        return (*statics.references.menuStack)[(statics.menuDepth - 1) * MenuTemplate::SIZE + field];
    }
    int32_t selection() const { return (*statics.references.drawListSelection)[statics.currentDrawList]; }
};
