// The sub-views (the picture comparison, the pair game and the slider) over a location, with the
// background actor of the current scene slot made in code.
#pragma once

#include "game/game.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/minigames/minigame_scene.h"
#include "tests/game/screens/screen_test_support.h"

class SubViewTest : public ScreenOverLocationTest {
protected:
    // The soft key entries the background names.
    static constexpr int16_t kRightEntry = 3;
    static constexpr int16_t kLeftEntry = 2;

    // The background actor of the current slot: its camera point (400, 162), no title, no shortcut
    // buttons, the two soft keys, and the music given (none by default).
    void setBackground(int16_t music = -1) {
        CActor* background = makeActor(ActorRecord(kBackgroundWords)
                                           .with(ActorWord::id, 1)
                                           .with(BackgroundWord::cameraX, 400)
                                           .with(BackgroundWord::cameraY, 162)
                                           .with(BackgroundWord::title, -1)
                                           .with(BackgroundWord::rightSoftkey, kRightEntry)
                                           .with(BackgroundWord::leftSoftkey, kLeftEntry)
                                           .with(BackgroundWord::music, music));
        ObjectArray* slots = newObjectArray(0, 4);
        statics.references.backgroundActors = slots;
        (*slots)[statics.sceneSlot] = background;
    }
};
