// The text scroller over the screens' fixture: its text (pack 0's entry 45) made by the test, soft key
// entry n labelled "Kn", the scroller layer's own pair (7 right, 4 left), frames of 40 ms.
#pragma once

#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"

class TextScrollerFixture : public ScreenTest {
protected:
    static constexpr int32_t kScrollerTexts = 45;
    static constexpr int32_t kSkipEntry = 22;
    static constexpr int32_t kFrameDelta = 40;
    // Per frame of 40 ms: the steering rate 0xD00 and the automatic rate 0xF00 a second.
    static constexpr int32_t kSteer = kFrameDelta * 0xD00 / 1000;
    static constexpr int32_t kAuto = kFrameDelta * 0xF00 / 1000;

    // Text n of pack 0 is "Kn", the label of soft key entry n.
    std::vector<std::string> texts() const override {
        std::vector<std::string> labels;
        for (int32_t n = 0; n < 24; ++n) {
            labels.push_back("K" + std::to_string(n));
        }
        return labels;
    }
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = ScreenTest::gameData();
        packs[0][kScrollerTexts] = buildTextPack({m_text});
        return packs;
    }
    void scroll(const std::string& text) {
        m_text = text;
        GuiTables tables = guiTables();
        tables.softkeyTable.clear();
        for (int16_t entry = 0; entry < 24; ++entry) {
            tables.softkeyTable.insert(tables.softkeyTable.end(), {entry, entry, 0});
        }
        tables.softkeyPairs[GUI_LAYER_SCROLLER] = {7, 4, 0};
        if (!m_layer.empty()) {
            tables.layers[GUI_LAYER_SCROLLER] = guiLayerShorts(m_layer);
        }
        serve(tables);
        Game::loadGuiTables();
        Game::switchState(STATE_UNHANDLED_9, true);
        Game::loadTextPack(kScrollerTexts);
        Game::switchState(STATE_TEXT_SCROLLER, true);
        Game::sendStateMessage(statics.stateLevel, MSG_ACTIVATE);
        statics.frameDelta = kFrameDelta;
    }
    void update() { Game::scrollTextState(statics.stateLevel, MSG_UPDATE); }

    std::string m_text;
    std::vector<GuiElementDefinition> m_layer;  // the scroller's layer; none when empty
};
