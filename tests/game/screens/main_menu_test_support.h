// The main menu over the screens' fixture: seven actionable items in its list source, each starting
// script 60 + i, and a save that is not a new game's. MainMenuOnTopTest puts the menu on top with its
// buttons' list in its layer and the list arrows' markers made.
#pragma once

#include <string>
#include <vector>

#include "game/script/script.h"
#include "game/states.h"
#include "tests/game/screens/screen_test_support.h"
#include "tests/support/fixture_builder.h"
#include "tests/support/java_values.h"

class MainMenuTest : public ScreenTest {
protected:
    static constexpr int32_t kSelect = 23;
    static constexpr int32_t kDown = 20;
    static constexpr int32_t kUp = 19;
    static constexpr int16_t kFirstScript = 60;

    void SetUp() override {
        ScreenTest::SetUp();
        serveTables(menuLayer());
        statics.references.saveSectionSizes = shortArrayOf({4});
        statics.references.saveBuffer = byteArrayOf({0, 0, 0, 0});
        statics.gameFlags = 0;  // a save that is not a new game's
    }
    // The GUI tables with the menu's items and the given layer 8.
    void serveTables(const std::vector<GuiElementDefinition>& layer) {
        GuiTables tables = guiTables();
        // Seven items: continue, four fixed ones, the bonus item, one more; each starts script
        // kFirstScript + i, which leaves the menu where it is.
        std::vector<int16_t> items;
        for (int16_t i = 0; i < 7; ++i) {
            items.insert(items.end(), {4, i, static_cast<int16_t>(kFirstScript + i), 0x1000});
        }
        tables.listSources[0] = items;
        tables.layers[8] = guiLayerShorts(layer);
        serve(tables);
        Game::loadGuiTables();
    }
    // The menu's layer (8): eight elements that draw nothing.
    virtual std::vector<GuiElementDefinition> menuLayer() const { return std::vector<GuiElementDefinition>(8); }
    // The menu as the sound question leaves it (with the title page) or a quit from the game.
    void openMenu(bool titlePage) {
        Game::switchState(STATE_UNHANDLED_9, true);
        states::writeMainMenuParams({.titlePage = titlePage});
        Game::switchState(STATE_MAIN_MENU);
    }
    // The item scripts, each waiting long before its first command; the one that runs, -1 none.
    static void loadItemScripts() {
        ScriptTrack track;
        track.keyframes = {{3000, {scriptCommand(OP_ALLOW_TOOL_VIEW_EXIT)}}};
        std::vector<ScriptDefinition> scripts;
        for (uint16_t i = 0; i < 7; ++i) {
            scripts.push_back({static_cast<uint16_t>(kFirstScript + i), {track}});
        }
        Game::loadScripts(byteArrayOf(buildScripts(scripts)));
    }
    static int32_t runningItemScript() {
        int32_t running = -1;
        for (int32_t id = kFirstScript; id < kFirstScript + 7; ++id) {
            running = Game::isScriptRunning(Game::findScript(id)) ? id : running;
        }
        return running;
    }
    std::vector<int32_t> program() const {
        std::vector<int32_t> steps;
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            steps.push_back((*statics.references.loadingOps)[i]);
        }
        return steps;
    }
};

// The menu on top as a quit from the game leaves it: its layer's button list (variant 16) shows three
// items at a time from (200, 237), 400 wide, and the markers of the list arrows are made.
class MainMenuOnTopTest : public MainMenuTest {
protected:
    std::vector<std::string> texts() const override { return {"A0", "A1", "A2", "A3", "A4", "A5", "A6"}; }
    std::vector<GuiElementDefinition> menuLayer() const override {
        std::vector<GuiElementDefinition> elements(8);
        elements[0] = {4, -1, 16, 200, 237, 400, 180, -1};
        return elements;
    }
    void SetUp() override {
        MainMenuTest::SetUp();
        makeMarkers();
        openMenu(false);
        frames(3);
    }
    void drag(int32_t x, int32_t y) { Game::pointerDragged(game(), kGameHeight - y, x); }
};
