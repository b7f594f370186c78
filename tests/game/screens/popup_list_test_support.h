// The popup fixture with lists of four and five items (also one in the soft key style), an icon box
// and icons of known sizes, and helpers that read the list arrows' looks, a sprite instance's place and
// the red ink of the back buffer; shared by the popup's long-list, panel-layout and button tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/drawing/sprite_instances.h"
#include "game/game.h"
#include "game/script/actions.h"
#include "tests/game/screens/menu_test_support.h"

inline constexpr int32_t kIconSprite = 6;

// The buttons' sprite: frames 0 to 11 draw nothing, frame 12 (the highlighted button) a 4 x 2 block
// of kButtonInk.
inline constexpr uint32_t kButtonInk = 0xFFFF8000;
inline Sprite* highlightedButtonSprite() {
    SpriteDefinition buttons;
    buttons.palettes = {{0, kButtonInk}};
    buttons.modules = {solidModule(4, 2, 1)};
    buttons.elements = {{0, 0, 0, 0}};
    buttons.frames.assign(12, {0, 0});
    buttons.frames.push_back({1, 0});
    return spriteOf(buttons);
}

// A sprite of solid blocks: frame f is sizes[f] (width, height); animation a shows frame a.
inline Sprite* blocks(const std::vector<std::pair<uint8_t, uint8_t>>& sizes, int32_t animations) {
    SpriteDefinition definition;
    definition.palettes = {{0, kRed}};
    for (std::size_t frame = 0; frame < sizes.size(); ++frame) {
        definition.modules.push_back(solidModule(sizes[frame].first, sizes[frame].second, 1));
        definition.elements.push_back({static_cast<uint8_t>(frame), 0, 0, 0});
        definition.frames.push_back({1, static_cast<int16_t>(frame)});
    }
    for (int32_t animation = 0; animation < animations; ++animation) {
        const auto frame = static_cast<uint8_t>(std::min<std::size_t>(animation, sizes.size() - 1));
        definition.steps.push_back({frame, 1, 0, 0, 0});
        definition.animations.push_back({1, static_cast<int16_t>(animation)});
    }
    return spriteOf(definition);
}

// Templates 11 and 12: lists of five and of four items (sources 7 and 8); 13 the five in the soft key
// style.
inline constexpr int32_t kFiveTemplate = 11;
inline constexpr int32_t kFourTemplate = 12;
inline constexpr int32_t kSoftkeyFiveTemplate = 13;

class PopupListTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GuiTables tables = menuTables();
        tables.listSources.resize(9);
        for (int16_t source = 7; source <= 8; ++source) {
            for (int16_t item = 0; item < 12 - source; ++item) {
                const std::vector<int16_t> entry = listItem(4, static_cast<int16_t>(kItemA + item % 3), ACTION_CLOSE, 0);
                tables.listSources[source].insert(tables.listSources[source].end(), entry.begin(), entry.end());
            }
            const std::vector<int16_t> record = menuTemplate(-1, 0, MENU_VARIANT_BUTTONS, source);
            tables.menuTemplates.insert(tables.menuTemplates.end(), record.begin(), record.end());
        }
        const std::vector<int16_t> softkeyStyle = menuTemplate(-1, MENU_OPTION_SOFTKEY_STYLE, MENU_VARIANT_BUTTONS, 7);
        tables.menuTemplates.insert(tables.menuTemplates.end(), softkeyStyle.begin(), softkeyStyle.end());
        serve(tables);
        Game::loadGuiTables();
        // uiSprites[5]: frame 19 (the icon box) is 10 x 10, the others 4 x 4; 36 animations.
        std::vector<std::pair<uint8_t, uint8_t>> sizes(20, {4, 4});
        sizes[19] = {10, 10};
        (*statics.references.uiSprites)[kMarkerSprite] = blocks(sizes, 36);
        // The icons: animation 0 a 4 x 4 frame, 1 a 12 x 16 one.
        (*statics.references.uiSprites)[kIconSprite] = blocks({{4, 4}, {12, 16}}, 2);
        makeMarkers();
    }
    // The button-list arrows the popup shows: up, up pressed, down, down pressed.
    int32_t arrow(int32_t which) const { return buttonListArrow(which); }
    std::string looks() const { return buttonListArrowLooks(); }
    std::vector<int32_t> place(int32_t slot) const {
        return {(*statics.references.spriteInstanceX)[slot], (*statics.references.spriteInstanceY)[slot]};
    }
    // The red ink (the body text's and the icon's) in the back buffer's rows y0 to y1 - 1: left, top,
    // right and bottom, or {-1} when there is none.
    std::vector<int32_t> redInk(int32_t y0, int32_t y1) const {
        std::vector<int32_t> box = {800, 480, -1, -1};
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                if (backBufferPixel(x, y) == toRGB565(kRed)) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
                }
            }
        }
        return box[2] < 0 ? std::vector<int32_t>{-1} : box;
    }
    void showAllArrows() {
        for (int32_t which = 0; which < 4; ++which) {
            Game::setSpriteInstanceVisible(arrow(which), true);
        }
    }
    void hold(int32_t x, int32_t y) {
        javax_microedition_lcdui_Canvas::tableOf(game()).pointerPressed(game(), 480 - y, x);
    }
    void lift(int32_t x, int32_t y) {
        javax_microedition_lcdui_Canvas::tableOf(game()).pointerReleased(game(), 480 - y, x);
    }
};
