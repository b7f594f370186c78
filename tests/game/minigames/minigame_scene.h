// A scene slot for the mini-game tests, made in memory: cards are object actors 0..n-1 of slot 0
// (level indices 0..n-1), their hotspots level actors 40.., and any other level actor a test asks
// for by index.
#pragma once

#include "game/game.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/location.h"
#include "runtime/object_model.h"
#include "tests/game/actor_records.h"
#include "tests/game/game_statics.h"

// The three sub-views, each by its name and its state's handler.
struct SubView {
    const char* name;
    void (*handler)(int32_t, int32_t);
};
inline constexpr SubView kSubViews[] = {
    {"the comparison", &Game::comparisonViewState},
    {"the pair game", &Game::pairGameViewState},
    {"the slider", &Game::sliderViewState},
};

// The two game sub-views, each with its state and the location it is entered for.
struct GameSubView {
    const char* name;
    int32_t state;
    int32_t location;
    void (*handler)(int32_t, int32_t);
};
inline constexpr GameSubView kGameSubViews[] = {
    {"the picture comparison", STATE_PICTURE_COMPARISON, LOCATION_COMPARISON, &Game::comparisonViewState},
    {"the pair game", STATE_PAIR_GAME, LOCATION_PAIRS, &Game::pairGameViewState},
};

inline constexpr int32_t kSceneHotspotBase = 40;
inline constexpr int32_t kSceneLevelActors = 80;

inline CActor* newSceneActor(int32_t index, int32_t id, int32_t extraWords) {
    CActor* actor = ActorRecord(extraWords).with(ActorWord::id, id).build();
    actor->index = index;
    auto* level = static_cast<ObjectArray*>((*statics.references.levelActors)[0]);
    (*level)[index] = actor;
    return actor;
}

// Slot 0 with the level table, and with `cards` cards and their hotspots.
inline void buildCardScene(int32_t cards) {
    GameReferenceStatics& references = statics.references;
    statics.sceneSlot = 0;
    for (ObjectArray** tables : {&references.levelActors, &references.objectActors, &references.hotspotActors}) {
        ObjectArray* made = newObjectArray(0, 4);
        *tables = made;
    }
    ObjectArray* level = newObjectArray(0, kSceneLevelActors);
    (*references.levelActors)[0] = level;
    ObjectArray* objects = newObjectArray(0, cards);
    (*references.objectActors)[0] = objects;
    ObjectArray* hotspots = newObjectArray(0, cards);
    (*references.hotspotActors)[0] = hotspots;
    for (int32_t i = 0; i < cards; ++i) {
        CActor* card = newSceneActor(i, 100 + i, 6);
        (*static_cast<ObjectArray*>((*references.objectActors)[0]))[i] = card;
        CActor* hotspot = newSceneActor(kSceneHotspotBase + i, 200 + i, 12);
        (*static_cast<ObjectArray*>((*references.hotspotActors)[0]))[i] = hotspot;
    }
}
