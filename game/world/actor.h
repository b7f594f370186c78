// The placed things of a scene, each built from a record of a level data entry: a signed count n of
// 16-bit words (little-endian) follows; words 0..6 are the common parameters (word 0 the actor type,
// a row of Game::actorTypes), the rest the kind's extra words.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

struct Sprite;
struct javax_microedition_lcdui_Graphics;
struct javax_microedition_lcdui_Image;

struct CActor : Object {
    ShortArray* params;       // the seven common words of the actor's record
    ShortArray* extraParams;  // the record's remaining words
    int32_t index;
    int8_t isLinked;
    int8_t isSetUp;
    int8_t kind;
    int16_t spriteId;
    int8_t typeFlag;
    Sprite* sprite;
    javax_microedition_lcdui_Image* snapshot;
    int8_t highlight;
    int32_t linkIndex;
    int16_t animStep;
    int16_t animTimer;  // 255 once the animation has reached its end

    static constexpr int32_t kClassId = ClassId::CActor;
    static const ObjectVirtualTable& virtualTable;

    static void registerFields(CActor* self);
    static void initFields(CActor* self);
    static void _init_(CActor* self);
    static void _clinit_();
    // Makes params (short[7]) and extraParams (short[count]) where they are missing.
    static void allocParams(CActor* self, int32_t count);
    // Fills the actor from the record at offset; answers the bytes consumed, 0 (reported) for a
    // record that cannot be an actor (see levelRecordKind).
    static int32_t load(CActor* self, ByteArray* data, int32_t offset);
    // Over the current scene slot: the first actor with the id, null when none; the index in the
    // hotspot table, -1 when none.
    static CActor* findById(int32_t id);
    static int32_t findHotspotIndexById(int32_t id);
    static bool isSelectable(CActor* self);
    // The first hotspot of the slot with any of the state bits that is selectable and has a script
    // becomes the selected actor, and its script runs (or waits its turn); false when there is none.
    static bool activateFirstHotspot(int32_t stateBits);
    // The first hotspot of the slot on the same pick layer that provides its rectangle (params[5]
    // -3); -1 when none.
    static int32_t findLinkedHotspot(CActor* self);
    // How far the actor's layer has scrolled: the view's left edge in the scene, scaled by the
    // parallax factor and held within the actor's limits.
    static int32_t getParallaxOffset(CActor* self);
    // One tick of an object's animation; true when it has reached its end.
    static bool updateAnimation(CActor* self);
    // The first object on the layer below from's index (from the last one when from is null).
    static CActor* findPreviousObjectOnLayer(CActor* from, int32_t layer);
    // Draws the actor by its kind, when it is visible.
    static void paint(CActor* self, javax_microedition_lcdui_Graphics* g, int32_t yOffset);
};

inline constexpr int32_t kActorKinds = 10;
inline constexpr int32_t kSceneSlots = 4;  // the scene's actor tables, one per slot
inline constexpr int32_t ACTOR_HOTSPOT = 1;
inline constexpr int32_t ACTOR_LINKED_HOTSPOT = 2;
inline constexpr int32_t ACTOR_OBJECT = 3;
inline constexpr int32_t ACTOR_BACKGROUND = 4;
// params[5] of a hotspot that takes its rectangle from another, and of the one that provides it.
inline constexpr int32_t HOTSPOT_BORROWS_RECT = -2;
inline constexpr int32_t HOTSPOT_PROVIDES_RECT = -3;
// params[6]: the actor's state flags.
inline constexpr int32_t ACTOR_FLIPPED = 0x1;
inline constexpr int32_t ACTOR_SELECTABLE = 0x2;
inline constexpr int32_t ACTOR_VISIBLE = 0x4;
// The loading steps that build one table each.
inline constexpr int32_t BUILD_OBJECTS = 24;
inline constexpr int32_t BUILD_HOTSPOTS = 25;
inline constexpr int32_t BUILD_KIND6 = 26;
inline constexpr int32_t BUILD_KIND7 = 27;
inline constexpr int32_t BUILD_KIND8 = 28;
inline constexpr int32_t BUILD_KIND5 = 29;
inline constexpr int32_t BUILD_KIND9 = 30;

namespace world {
// The record at position: its size in bytes, with its kind into kind. A rejected record (a kind-1
// hotspot under 18 words, a kind-2 one under 14) gives its size and kind 0: it is skipped, the walk
// goes on. -1 ends the walk: no record there, a count below 7, a type word outside 0..63, or a
// record past the end of the data.
int32_t levelRecordKind(ByteArray* data, int32_t position, int32_t& kind);
}  // namespace world
