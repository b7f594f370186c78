// The placed things of a scene, each built from a record of a level data entry: a signed count n of
// 16-bit words (little-endian) follows; words 0..6 are the common parameters (word 0 the actor type,
// a row of Game::actorTypes), the rest the kind's extra words. Each record kind's words are named
// once below (world::ActorWord and the kinds' own), and read and written only through world::word and
// world::setWord, which share one rule for a word the record does not hold.
#pragma once

#include <concepts>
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
    // The first hotspot of the slot on the same pick layer that provides its rectangle (rectLink
    // HOTSPOT_PROVIDES_RECT); -1 when none.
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
// ActorWord::rectLink of a hotspot that takes its rectangle from another, and of the one that provides it.
inline constexpr int32_t HOTSPOT_BORROWS_RECT = -2;
inline constexpr int32_t HOTSPOT_PROVIDES_RECT = -3;
// ActorWord::state: the actor's state flags.
inline constexpr int32_t ACTOR_FLIPPED = 0x1;
inline constexpr int32_t ACTOR_SELECTABLE = 0x2;
inline constexpr int32_t ACTOR_VISIBLE = 0x4;
// Paint-layer masks of a scene (ActorWord::layerBits, GameStatics::actorLayerMask): the scene's own
// layers, and those with the figures' layer that the clue-marker option adds.
inline constexpr int32_t ACTOR_LAYERS_SCENE = 0x3;
inline constexpr int32_t ACTOR_LAYER_FIGURES = 0x10;
inline constexpr int32_t ACTOR_LAYERS_WITH_FIGURES = ACTOR_LAYERS_SCENE | ACTOR_LAYER_FIGURES;
// The loading steps that build one table each.
inline constexpr int32_t BUILD_OBJECTS = 24;
inline constexpr int32_t BUILD_HOTSPOTS = 25;
inline constexpr int32_t BUILD_KIND6 = 26;
inline constexpr int32_t BUILD_KIND7 = 27;
inline constexpr int32_t BUILD_KIND8 = 28;
inline constexpr int32_t BUILD_KIND5 = 29;
inline constexpr int32_t BUILD_KIND9 = 30;

namespace world {

// ---- The words of a record
// The seven common words of every kind, CActor::params. Word 5 means something else in each kind.
enum class ActorWord : int32_t {
    type = 0,       // the row of Game::actorTypes
    id = 1,         // what scripts, triggers and other records name the actor by
    x = 2,          // the place in the scene; of a hotspot, its rectangle's top left corner
    y = 3,
    layerBits = 4,  // the paint layers it belongs to (Game::paintActors' mask)
    animation = 5,  // an object's animation (a keypad digit's frame)
    rectLink = 5,   // a hotspot's HOTSPOT_BORROWS_RECT or HOTSPOT_PROVIDES_RECT, else its clue marker
    clueMarker = 5, // (the marker's sprite instance + 1; -1 none)
    tileset = 5,    // the background's tileset
    state = 6,      // the state: ACTOR_FLIPPED, ACTOR_SELECTABLE, ACTOR_VISIBLE and the state number
};
// The extra words of each kind, CActor::extraParams, counted from 0.
// Objects and hotspots keep their parallax and its limits in the same first three.
enum class ObjectWord : int32_t { parallax, leftLimit, rightLimit, palette, layer, animationMode };
// A hotspot's extra words after set-up. followedObject is the word the set-up adds to every hotspot
// (-1: it follows no object); a linked hotspot's own words (below) move up to pickLayer.. and the
// rest come from the object it follows.
enum class HotspotWord : int32_t {
    parallax,
    leftLimit,
    rightLimit,
    width,
    height,
    pickLayer,
    objectRecord,  // the case object record it shows in the examine panel, -1 none
    focusScript,   // run when it is focused
    script,        // run when it is used
    name,          // its text in the overlay label
    barText,       // its own text in the HUD bar
    followedObject,
};
// Kind 2, a linked hotspot's record: the hotspot words from pickLayer on, before set-up.
enum class LinkedHotspotWord : int32_t { pickLayer, objectRecord, focusScript, script, name, barText, followedObject };
// The room actor of a scene slot: how the scene is drawn and how its screens set up.
enum class BackgroundWord : int32_t {
    backdropColour,  // where the map has no tile
    tileWidth,
    tileHeight,
    palette,
    cameraX,
    cameraY,
    hint,  // the hint word's value (Game::hintWord)
    title,
    leftButton,
    rightButton,
    rightSoftkey,
    leftSoftkey,
    music,
};
// Kind 6: the frames drawn around a layer's part of the scene.
enum class FrameWord : int32_t { width, height, layer };
// Kind 7: the interrogation's topics.
enum class TopicWord : int32_t { text = 0, evidenceChain = 1, firstApproach = 2, solvedScript = 4 };
// The approaches of a topic and the links of its evidence chain, found by id.
enum class ApproachWord : int32_t { script, rightScript, text, isRight, portrait, next };
enum class EvidenceWord : int32_t { object, next };
// Kind 8: a trigger, the script whose conditions it checks and the script it starts.
enum class TriggerWord : int32_t { conditions = 7, script = 8 };
// Asking a question (the interrogation's action) runs the script named by this extra word of the
// actor the scene view selected; -1 or none runs nothing.
enum class QuestionWord : int32_t { script = 3 };

template <class Word>
concept RecordWord = std::same_as<Word, ActorWord> || std::same_as<Word, ObjectWord> ||
                     std::same_as<Word, HotspotWord> || std::same_as<Word, LinkedHotspotWord> ||
                     std::same_as<Word, BackgroundWord> ||
                     std::same_as<Word, FrameWord> || std::same_as<Word, TopicWord> ||
                     std::same_as<Word, ApproachWord> || std::same_as<Word, EvidenceWord> ||
                     std::same_as<Word, TriggerWord> || std::same_as<Word, QuestionWord>;

template <RecordWord Word>
constexpr int32_t wordIndex(Word word) {
    return static_cast<int32_t>(word);
}

// The array holding a word: the common words, or the kind's extra words.
template <RecordWord Word>
ShortArray* recordWords(const CActor* actor) {
    if constexpr (std::same_as<Word, ActorWord>) {
        return actor->params;
    } else {
        return actor->extraParams;
    }
}

// The one rule for a word the record does not hold (a short record, or no actor at all): it reads
// as kNoWord, the data's "none", unless the caller names the fallback it needs, and writing it does
// nothing. Callers that must tell a missing word apart ask hasWord.
inline constexpr int32_t kNoWord = -1;

template <RecordWord Word>
bool hasWord(const CActor* actor, Word at) {
    return actor != nullptr && has(recordWords<Word>(actor), wordIndex(at));
}

template <RecordWord Word>
int32_t word(const CActor* actor, Word at, int32_t fallback = kNoWord) {
    return hasWord(actor, at) ? (*recordWords<Word>(actor))[wordIndex(at)] : fallback;
}

template <RecordWord Word>
void setWord(CActor* actor, Word at, int32_t value) {
    if (hasWord(actor, at)) {
        (*recordWords<Word>(actor))[wordIndex(at)] = static_cast<int16_t>(value);
    }
}

// ---- The current scene slot's actors
// Every per-slot table set (Game's levelActors, hotspotActors, objectActors, kind5..9Actors) holds
// one table per scene slot; these read the current slot's. Each answers null where a table, slot or
// entry is missing.
ObjectArray* slotTable(ObjectArray* tables);
CActor* actorAt(ObjectArray* table, int32_t index);
CActor* slotActor(ObjectArray* tables, int32_t index);
CActor* levelActor(int32_t index);
CActor* hotspotAt(int32_t index);
ObjectArray* hotspotTable();
// The room actor of the current scene slot.
CActor* backgroundActor();
// A word of the room actor, under the rule above.
int32_t backgroundWord(BackgroundWord at, int32_t fallback = kNoWord);

// The record at position: its size in bytes, with its kind into kind. A rejected record (a kind-1
// hotspot under 18 words, a kind-2 one under 14) gives its size and kind 0: it is skipped, the walk
// goes on. -1 ends the walk: no record there, a count below 7, a type word outside 0..63, or a
// record past the end of the data.
int32_t levelRecordKind(ByteArray* data, int32_t position, int32_t& kind);
}  // namespace world
