// The event scripts: loading a location's script data, starting and queueing scripts, the tick that
// advances every running script by one step, waits, ends and fast-forward. What happened reaches the
// scripts through the event queue (events.cpp).
//
// The loader walks every track with the operand sizes before it copies anything, and keeps only whole
// keyframes: the tick then reads every command it meets inside its track's copy. A track's resume
// point packs its byte position into the high 16 bits, so the loader also ends a track before 64 KB.
//
// The tick has two steps per track: the track step takes the track's current keyframe, runs it, leaves
// it once its tick has come and glides a smooth track; the keyframe step runs the keyframe's commands,
// the track opcodes through kTrackOpcodes below and the script commands through execScriptCommand.
#include <iterator>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "runtime/debug.h"

int32_t Game::findScript(int32_t id) {
    ShortArray* ids = statics.references.scriptIds;
    for (int32_t i = 0; ids != nullptr && i < ids->length; ++i) {
        if ((*ids)[i] == static_cast<int16_t>(id)) {
            return i;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// A track's bytes, with the two of its start, stay within what a resume point can address.
constexpr int32_t kLongestTrack = 0xFFFF - 2;

// Where a track lies in the entry, found before anything is allocated (the entry's bytes may move
// with every allocation, offsets do not).
struct TrackSpan {
    int32_t start = 0;
    int32_t end = 0;
    int32_t smooth = 0;
    int32_t actor = 0;
    int32_t firstKeyframe = 0;
};
struct ScriptSpan {
    int32_t id = 0;
    std::vector<TrackSpan> tracks;
};

// Reads within the entry only; a read past its end marks the reader failed.
class EntryReader {
public:
    EntryReader(ByteArray* data, int32_t position) : m_data(data), m_position(position) {}
    bool fits(int32_t bytes) const { return !m_failed && bytes >= 0 && m_position <= m_data->length - bytes; }
    int32_t signedByte() {
        if (!take(1)) {
            return 0;
        }
        return static_cast<int8_t>((*m_data)[m_position - 1]);
    }
    int32_t unsignedShort() {
        if (!take(2)) {
            return 0;
        }
        return (static_cast<uint8_t>((*m_data)[m_position - 2])) | (static_cast<uint8_t>((*m_data)[m_position - 1]) << 8);
    }
    int32_t signedShort() { return static_cast<int16_t>(unsignedShort()); }
    bool skip(int32_t bytes) { return take(bytes); }
    bool failed() const { return m_failed; }
    int32_t position() const { return m_position; }

private:
    bool take(int32_t bytes) {
        if (!fits(bytes)) {
            m_failed = true;
            return false;
        }
        m_position += bytes;
        return true;
    }
    ByteArray* m_data;
    int32_t m_position;
    bool m_failed = false;
};

// The track opcodes: what the tick does with each. A handler runs on every tick while its keyframe is
// the track's current one, up to the keyframe's own tick, and decides itself what it does before that
// tick; it reads its operands at the position given.
struct TrackStep;
struct TrackOpcodeRow {
    int16_t opcode;
    const char* name;
    int32_t operandBytes;
    void (*handler)(TrackStep& step, int32_t opcode, int32_t position);  // nullptr: no effect
};

void moveTowards(TrackStep& step, int32_t opcode, int32_t position);
void lookAtTrackActor(TrackStep& step, int32_t opcode, int32_t position);
void setActorAnimation(TrackStep& step, int32_t opcode, int32_t position);

// One row per track opcode that has operands or an effect, in opcode order; every other opcode below
// 100 has neither.
constexpr TrackOpcodeRow kTrackOpcodes[] = {
    {OP_CAMERA_SCROLL_TO, "camera scroll to", 4, moveTowards},
    {OP_CAMERA_CENTRE_ON, "camera centre on", 4, moveTowards},
    {OP_CAMERA_LOOK_AT_ACTOR, "camera look at actor", 5, lookAtTrackActor},
    {OP_ACTOR_MOVE_21, "actor move 21", 4, moveTowards},
    {OP_ACTOR_ANIMATION_22, "actor animation 22", 1, setActorAnimation},
    {OP_TRACK_UNUSED_23, "unused 23", 4, nullptr},
    {OP_TRACK_UNUSED_24, "unused 24", 4, nullptr},
    {OP_ACTOR_MOVE_31, "actor move 31", 4, moveTowards},
    {OP_ACTOR_ANIMATION_32, "actor animation 32", 1, setActorAnimation},
    {OP_TRACK_UNUSED_34, "unused 34", 4, nullptr},
    {OP_TRACK_UNUSED_35, "unused 35", 6, nullptr},
    {OP_TRACK_UNUSED_36, "unused 36", 8, nullptr},
    {OP_TRACK_UNUSED_37, "unused 37", 2, nullptr},
    {OP_TRACK_UNUSED_38, "unused 38", 4, nullptr},
    {OP_TRACK_UNUSED_39, "unused 39", 6, nullptr},
    {OP_ACTOR_MOVE_41, "actor move 41", 4, moveTowards},
    {OP_ACTOR_ANIMATION_42, "actor animation 42", 1, setActorAnimation},
    {OP_TRACK_UNUSED_43, "unused 43", 4, nullptr},
    {OP_TRACK_UNUSED_44, "unused 44", 4, nullptr},
};

constexpr bool trackRowsInOpcodeOrder() {
    for (std::size_t i = 1; i < std::size(kTrackOpcodes); ++i) {
        if (kTrackOpcodes[i - 1].opcode >= kTrackOpcodes[i].opcode) {
            return false;
        }
    }
    return kTrackOpcodes[std::size(kTrackOpcodes) - 1].opcode < kFirstScriptCommand;
}
static_assert(trackRowsInOpcodeOrder(), "track opcode rows are in opcode order, all below the script commands");

const TrackOpcodeRow* trackRowOf(int32_t opcode) {
    for (const TrackOpcodeRow& row : kTrackOpcodes) {
        if (row.opcode == opcode) {
            return &row;
        }
    }
    return nullptr;
}

// The operand bytes of any opcode; -1 for an opcode past the command table.
int32_t operandSize(int32_t opcode) {
    if (opcode >= kFirstScriptCommand) {
        return script::commandOperandBytes(opcode);
    }
    const TrackOpcodeRow* row = trackRowOf(opcode);
    return row != nullptr ? row->operandBytes : 0;
}

// One track from its type byte; false, and reported, when the entry cannot hold even its header. A
// keyframe that runs past the entry or names an opcode past the table ends the track before it, and
// `broken` tells the caller that nothing after it can be found.
bool readTrack(EntryReader& reader, TrackSpan& track, bool& broken) {
    track.start = reader.position();
    const int32_t type = reader.signedByte();
    track.smooth = reader.signedByte();
    if (type == TRACK_ACTOR) {
        track.actor = reader.unsignedShort();
    }
    const int32_t keyframes = reader.signedShort();
    if (reader.failed()) {
        reportDamagedData("scripts: a track at %d runs past the entry", static_cast<int>(track.start));
        broken = true;
        return false;
    }
    track.firstKeyframe = reader.position() - track.start;
    track.end = reader.position();
    for (int32_t k = 0; k < keyframes; ++k) {
        reader.skip(2);
        const int32_t commands = reader.signedByte();
        for (int32_t c = 0; c < commands && !reader.failed(); ++c) {
            const int32_t opcode = reader.signedShort();
            const int32_t size = operandSize(opcode);
            if (size < 0) {
                reportDamagedData("scripts: opcode %d at %d is not a command", static_cast<int>(opcode),
                                  static_cast<int>(reader.position() - 2));
                broken = true;
                return true;
            }
            reader.skip(size);
        }
        if (reader.failed() || reader.position() - track.start > kLongestTrack) {
            reportDamagedData("scripts: a keyframe at %d runs past the entry", static_cast<int>(track.end));
            broken = true;
            return true;
        }
        track.end = reader.position();
    }
    return true;
}

std::vector<ScriptSpan> readScriptSpans(ByteArray* data) {
    std::vector<ScriptSpan> scripts;
    EntryReader reader(data, 0);
    const int32_t count = reader.signedByte();
    bool broken = false;
    for (int32_t i = 0; i < count && !broken; ++i) {
        ScriptSpan script;
        script.id = reader.unsignedShort();
        const int32_t trackCount = reader.signedByte();
        reader.skip(2);
        if (reader.failed()) {
            reportDamagedData("scripts: script %d runs past the entry", static_cast<int>(i));
            break;
        }
        for (int32_t j = 0; j < trackCount && !broken; ++j) {
            TrackSpan track;
            if (readTrack(reader, track, broken)) {
                script.tracks.push_back(track);
            }
        }
        scripts.push_back(std::move(script));
    }
    return scripts;
}

ObjectArray* scriptTracksOf(int32_t script) {
    ObjectArray* all = references.scriptTracks;
    return all != nullptr && script >= 0 && script < all->length ? static_cast<ObjectArray*>((*all)[script]) : nullptr;
}

template <class A>
A* perScript(ObjectArray* all, int32_t script) {
    return all != nullptr && script >= 0 && script < all->length ? static_cast<A*>((*all)[script]) : nullptr;
}

int32_t scriptCount() {
    ShortArray* times = references.scriptTime;
    return times == nullptr ? 0 : times->length;
}

int32_t trackByte(ByteArray* track, int32_t position) { return static_cast<int8_t>((*track)[position]); }

int32_t trackShort(ByteArray* track, int32_t position) {
    return static_cast<int16_t>(static_cast<uint8_t>((*track)[position]) |
                                (static_cast<uint8_t>((*track)[position + 1]) << 8));
}

int32_t trackStart(ByteArray* track) {
    return static_cast<uint8_t>((*track)[track->length - 2]) | (static_cast<uint8_t>((*track)[track->length - 1]) << 8);
}

// The event that ends a wait of each kind; 0 for the kinds that no event ends.
constexpr int32_t kWaitEvents[] = {
    0,                    // WAIT_CAMERA
    EVENT_SCREEN_CLOSED,  // WAIT_SCREEN_SOFTKEYS
    EVENT_FLASH_ENDED,    // WAIT_FLASH
    EVENT_UNPOSTED,       // WAIT_EVENT_10
    0,                    // WAIT_TIMER
    EVENT_SHAKE_ENDED,    // WAIT_SHAKE
    EVENT_ACTOR_ANIMATION_ENDED,  // WAIT_ANIMATION
    0,                    // WAIT_NOW
    EVENT_SCREEN_CLOSED,  // WAIT_SCREEN_CLOSED
    EVENT_TRANSITION_ENDED,  // WAIT_CAPTION_BAR
};
static_assert(std::size(kWaitEvents) == WAIT_CAPTION_BAR + 1, "one event per wait kind");
constexpr int32_t kWaitSoftkeyText = 13;
constexpr int32_t kCameraCentreX = 400;
constexpr int32_t kCameraCentreY = 162;
// A keyframe: its time (16 bits) and its command count (1 byte), then its commands.
constexpr int32_t kKeyframeHeader = 3;
// Fast-forward gives up after this many ticks: more than the longest script takes (a keyframe time
// of 32767 is 81917 ticks) several times over, so only a rule that keeps restarting a script whose
// end changes nothing reaches it.
constexpr int32_t kFastForwardTickLimit = 1 << 18;
// While fast-forward runs, a queued script that starts at an end joins the running loop instead of
// starting a loop of its own.
int32_t fastForwardDepth = 0;

// The tick a keyframe is due on: its time in script units x 30 / 12, as a 16-bit value.
int32_t keyframeTickAt(ByteArray* track, int32_t keyframe) {
    return static_cast<int16_t>(trackShort(track, keyframe) * 30 / 12);
}

// The position of the actor of a track, or the view centre for a camera track.
struct Mover {
    CActor* actor = nullptr;
    bool camera = false;
    int32_t x() const { return camera ? statics.viewCentreX : world::word(actor, world::ActorWord::x); }
    int32_t y() const { return camera ? statics.viewCentreY : world::word(actor, world::ActorWord::y); }
    bool present() const { return camera || world::hasWord(actor, world::ActorWord::y); }
    void moveTo(int32_t x, int32_t y) const {
        if (camera) {
            Game::setViewCentre(x, y);
        } else {
            world::setWord(actor, world::ActorWord::x, x);
            world::setWord(actor, world::ActorWord::y, y);
        }
    }
};

// The per-track arrays of one script; a script missing any of them has no track to step.
struct ScriptTracks {
    ObjectArray* tracks = nullptr;
    IntArray* positions = nullptr;
    ByteArray* smoothFlags = nullptr;
    IntArray* actorIds = nullptr;
    IntArray* resumes = nullptr;
    int32_t count() const {
        const bool complete = tracks != nullptr && positions != nullptr && smoothFlags != nullptr &&
                              actorIds != nullptr && resumes != nullptr;
        return complete ? tracks->length : 0;
    }
};

ScriptTracks scriptTracksFor(int32_t script) {
    ScriptTracks arrays;
    arrays.tracks = scriptTracksOf(script);
    arrays.positions = perScript<IntArray>(references.trackPc, script);
    arrays.smoothFlags = perScript<ByteArray>(references.trackSmooth, script);
    arrays.actorIds = perScript<IntArray>(references.trackActor, script);
    arrays.resumes = perScript<IntArray>(references.trackResume, script);
    return arrays;
}

// One track's part of a tick: the script's current tick against its keyframe's, what it moves, where
// its commands have got to, and the target its moves set (no target: targetTick -1).
struct TrackStep {
    const ScriptTracks* arrays = nullptr;
    ByteArray* track = nullptr;
    Mover mover;
    bool smooth = false;
    int32_t currentTick = 0;
    int32_t keyframeTick = 0;
    int32_t position = 0;
    int32_t targetTick = -1;
    int32_t targetX = 0;
    int32_t targetY = 0;
};

// Track opcodes 11, 12, 21, 31 and 41: x and y, -1 keeping the mover's own value. Until the keyframe's
// tick they are the target; a track that does not glide jumps there.
void moveTowards(TrackStep& step, int32_t opcode, int32_t position) {
    int32_t x = trackShort(step.track, position);
    int32_t y = trackShort(step.track, position + 2);
    if (step.currentTick > step.keyframeTick || !step.mover.present()) {
        return;
    }
    x = x == -1 ? step.mover.x() : x;
    y = y == -1 ? step.mover.y() : y;
    const bool fromCorner = opcode == OP_CAMERA_SCROLL_TO;
    step.targetX = fromCorner ? x + kCameraCentreX : x;
    step.targetY = fromCorner ? y + kCameraCentreY : y;
    step.targetTick = step.keyframeTick;
    if (!step.smooth) {
        step.mover.moveTo(step.targetX, step.targetY);
    }
}

// Aims the camera at the actor of another track of the script; false when that track has no actor in
// the scene.
bool aimAtTrackActor(const ScriptTracks& arrays, int32_t trackNumber, int32_t dx, int32_t dy) {
    ObjectArray* tracks = arrays.tracks;
    IntArray* actors = arrays.actorIds;
    if (tracks == nullptr || actors == nullptr || trackNumber < 0 || trackNumber >= tracks->length ||
        trackNumber >= actors->length) {
        return false;
    }
    auto* track = static_cast<ByteArray*>((*tracks)[trackNumber]);
    if (track == nullptr || track->length < 1 || (*track)[0] != TRACK_ACTOR) {
        return false;
    }
    CActor* actor = CActor::findById((*actors)[trackNumber]);
    using world::ActorWord;
    if (!world::hasWord(actor, ActorWord::y)) {
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    if (actor->kind == ACTOR_OBJECT && actor->sprite != nullptr) {
        Game::getFrameRect(actor->sprite, world::word(actor, ActorWord::animation), actor->animStep);
        width = (*references.frameRect)[2];
        height = (*references.frameRect)[3];
    } else if (world::hasWord(actor, world::HotspotWord::height)) {
        width = world::word(actor, world::HotspotWord::width);
        height = world::word(actor, world::HotspotWord::height);
    }
    Game::setCamera(world::word(actor, ActorWord::x) + dx + width / 2, world::word(actor, ActorWord::y) + dy + height / 2);
    return true;
}

// Track opcode 13: the track number (a byte), dx and dy.
void lookAtTrackActor(TrackStep& step, int32_t, int32_t position) {
    if (step.currentTick <= step.keyframeTick &&
        aimAtTrackActor(*step.arrays, trackByte(step.track, position), trackShort(step.track, position + 1),
                        trackShort(step.track, position + 3))) {
        step.targetX = statics.cameraX;
        step.targetY = statics.cameraY;
        step.targetTick = step.keyframeTick;
    }
}

// Track opcodes 22, 32 and 42: the actor's animation word, from the keyframe's tick on.
void setActorAnimation(TrackStep& step, int32_t, int32_t position) {
    CActor* actor = step.mover.actor;
    if (step.keyframeTick <= step.currentTick) {
        world::setWord(actor, world::ActorWord::animation, trackByte(step.track, position));
    }
}

// Opcodes 152 and 153 bound a block that runs only the first time the script ends in this location,
// and only while the game runs such blocks (game flag 2). Fast-forward begins no skipping, but the end
// of a block always ends it: a block skipped when the player skips the scene must not go on skipping
// the rest of it, nor the place's later scripts (the script's end ends it too).
void markFirstRunBlock(int32_t opcode, int32_t script) {
    if (opcode == OP_BEGIN_FIRST_RUN_BLOCK && statics.scriptFastForward == 0) {
        ObjectArray* flags = references.locationScriptFlags;
        const int32_t location = statics.currentLocation;
        auto* ended = flags != nullptr && location >= 0 && location < flags->length
                          ? static_cast<ByteArray*>((*flags)[location])
                          : nullptr;
        if ((ended != nullptr && script < ended->length && (*ended)[script] == 1) || (statics.gameFlags & GAME_FLAG_FIRST_RUN_BLOCKS) == 0) {
            statics.scriptSkipping = 1;
        }
    } else if (opcode == OP_END_FIRST_RUN_BLOCK) {
        statics.scriptSkipping = 0;
    }
}

// The keyframe step: the commands of the track's current keyframe, from its resume point when it has
// one. False when the tick must end at once: a command loaded other scripts, or a wait started in the
// middle of the keyframe (its resume point then says where the same tick goes on).
bool runKeyframe(TrackStep& step, int32_t script, int32_t trackIndex, ObjectArray* loaded) {
    ByteArray* track = step.track;
    const ScriptTracks& arrays = *step.arrays;
    const int32_t keyframe = (*arrays.positions)[trackIndex];
    const int32_t commandCount = trackByte(track, keyframe + 2);
    int32_t commandIndex = 0;
    step.position = keyframe + kKeyframeHeader;
    if (const int32_t resume = (*arrays.resumes)[trackIndex]; resume != 0) {
        commandIndex = resume & 0xFFFF;
        step.position = static_cast<int32_t>(static_cast<uint32_t>(resume) >> 16);
        (*arrays.resumes)[trackIndex] = 0;
    }
    for (; commandIndex < commandCount; ++commandIndex) {
        const int32_t opcode = trackShort(track, step.position);
        step.position += 2;
        if (opcode < kFirstScriptCommand) {
            const TrackOpcodeRow* row = trackRowOf(opcode);
            if (statics.scriptSkipping == 0 && row != nullptr && row->handler != nullptr) {
                row->handler(step, opcode, step.position);
            }
            step.position += operandSize(opcode);
            continue;
        }
        markFirstRunBlock(opcode, script);
        if (statics.scriptSkipping != 0) {
            step.position += Game::scriptOperandSize(opcode);
            continue;
        }
        step.position += Game::execScriptCommand(opcode, track, step.position, step.currentTick, step.keyframeTick);
        if (references.scriptTracks != loaded) {
            // A command loaded other scripts: these arrays are no longer theirs.
            return false;
        }
        if (statics.scriptWaiting != 0 && commandIndex != commandCount - 1 && statics.scriptFastForward == 0) {
            (*arrays.resumes)[trackIndex] = ((commandIndex + 1) & 0xFFFF) | (step.position << 16);
            (*references.scriptTime)[script] = static_cast<int16_t>(step.currentTick);
            return false;
        }
    }
    return true;
}

enum class TrackState { Finished, Running, TickEnded };

// The track step: one keyframe of one track. The track leaves the keyframe once its tick has come; a
// gliding track moves its share of the way to the target.
TrackState stepTrack(const ScriptTracks& arrays, int32_t script, int32_t trackIndex, int32_t currentTick,
                     ObjectArray* loaded) {
    auto* track = static_cast<ByteArray*>((*arrays.tracks)[trackIndex]);
    const int32_t keyframe = (*arrays.positions)[trackIndex];
    if (track == nullptr || keyframe >= track->length - 2) {
        return TrackState::Finished;
    }
    TrackStep step;
    step.arrays = &arrays;
    step.track = track;
    const int32_t type = trackByte(track, 0);
    step.mover.camera = type == TRACK_CAMERA;
    if (type == TRACK_ACTOR) {
        step.mover.actor = CActor::findById((*arrays.actorIds)[trackIndex]);
    }
    step.smooth = (*arrays.smoothFlags)[trackIndex] == 1;
    step.currentTick = currentTick;
    step.keyframeTick = keyframeTickAt(track, keyframe);
    if (!runKeyframe(step, script, trackIndex, loaded)) {
        return TrackState::TickEnded;
    }
    if (step.keyframeTick <= currentTick) {
        (*arrays.positions)[trackIndex] = step.position;
    }
    const bool running = (*arrays.positions)[trackIndex] < track->length - 2 || statics.scriptWaiting != 0;
    if (step.targetTick != -1 && step.smooth && step.mover.present()) {
        const int32_t ticksLeft = step.keyframeTick - currentTick + 1;
        const Mover& mover = step.mover;
        mover.moveTo(mover.x() + (step.targetX - mover.x()) / ticksLeft,
                     mover.y() + (step.targetY - mover.y()) / ticksLeft);
    }
    return running ? TrackState::Running : TrackState::Finished;
}

}  // namespace

void Game::loadScripts(ByteArray* entry) {
    if (entry != nullptr && entry->length == 0) {
        return;
    }
    statics.queuedScript = -1;
    const std::vector<ScriptSpan> scripts = entry != nullptr ? readScriptSpans(entry) : std::vector<ScriptSpan>{};
    const auto count = static_cast<int32_t>(scripts.size());
    references.scriptTime = nullptr;
    references.scriptTracks = newObjectArray(0, count);
    references.scriptIds = newShortArray(count);
    references.trackPc = newObjectArray(0, count);
    references.trackSmooth = newObjectArray(0, count);
    references.trackActor = newObjectArray(0, count);
    references.trackResume = newObjectArray(0, count);
    if (references.scriptTracks == nullptr || references.scriptIds == nullptr || references.trackPc == nullptr ||
        references.trackSmooth == nullptr || references.trackActor == nullptr || references.trackResume == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const auto trackCount = static_cast<int32_t>(scripts[i].tracks.size());
        (*references.scriptIds)[i] = static_cast<int16_t>(scripts[i].id);
        ObjectArray* tracks = newObjectArray(0, trackCount);
        (*references.scriptTracks)[i] = tracks;
        IntArray* positions = newIntArray(trackCount);
        (*references.trackPc)[i] = positions;
        ByteArray* smooth = newByteArray(trackCount);
        (*references.trackSmooth)[i] = smooth;
        IntArray* actors = newIntArray(trackCount);
        (*references.trackActor)[i] = actors;
        IntArray* resumes = newIntArray(trackCount);
        (*references.trackResume)[i] = resumes;
        if (tracks == nullptr || positions == nullptr || smooth == nullptr || actors == nullptr || resumes == nullptr) {
            return;
        }
        for (int32_t j = 0; j < trackCount; ++j) {
            const TrackSpan& span = scripts[i].tracks[j];
            const int32_t length = span.end - span.start;
            ByteArray* copy = newByteArray(length + 2);
            if (copy == nullptr) {
                return;
            }
            (*tracks)[j] = copy;
            // Nothing below allocates, so both payloads stay where they are.
            for (int32_t b = 0; b < length; ++b) {
                (*copy)[b] = (*entry)[span.start + b];
            }
            (*copy)[length] = static_cast<int8_t>(span.firstKeyframe & 0xFF);
            (*copy)[length + 1] = static_cast<int8_t>(span.firstKeyframe >> 8);
            (*smooth)[j] = static_cast<int8_t>(span.smooth);
            (*actors)[j] = span.actor;
        }
    }
    references.scriptTime = newShortArray(count);
    resetScripts();
}

void Game::resetScripts() {
    ShortArray* times = references.scriptTime;
    for (int32_t i = 0; times != nullptr && i < times->length; ++i) {
        (*times)[i] = SCRIPT_IDLE;
        rewindScript(i);
    }
    statics.scriptWaiting = 0;
    statics.scriptWaitKind = -1;
    statics.scriptWaitArg = -1;
    statics.waitTimer = -1;
    statics.scriptSkipping = 0;
    statics.scriptFastForward = 0;
    statics.arrivalPicked = 0;
}

int32_t Game::scriptOperandSize(int32_t opcode) {
    const int32_t size = operandSize(opcode);
    return size < 0 ? 0 : size;
}

// ---------------------------------------------------------------------------------------------
// Starting, waiting and ending
// ---------------------------------------------------------------------------------------------

void Game::startScript(int32_t index) {
    if (index < 0 || index >= scriptCount()) {
        return;
    }
    statics.scriptStartLocation = statics.currentLocation;
    (*references.scriptTime)[index] = 0;
    statics.scriptFastForward = 0;
}

void Game::runScript(int32_t id) {
    if (id == -1) {
        return;
    }
    if (isAnyScriptRunning() && statics.queuedScript == -1) {
        const int32_t index = findScript(id);
        if (!isScriptRunning(index)) {
            statics.queuedScript = index;
        }
        return;
    }
    const int32_t queued = statics.queuedScript;
    if (queued != -1 && queued < scriptCount() && (*references.scriptIds)[queued] == static_cast<int16_t>(id)) {
        startScript(queued);
        statics.queuedScript = -1;
    } else {
        startScript(findScript(id));
    }
}

bool Game::isAnyScriptRunning() {
    ShortArray* times = references.scriptTime;
    for (int32_t i = 0; times != nullptr && i < times->length; ++i) {
        if ((*times)[i] >= 0) {
            return true;
        }
    }
    return false;
}

bool Game::isScriptRunning(int32_t index) {
    return index >= 0 && index < scriptCount() && (*references.scriptTime)[index] >= 0;
}

bool Game::isScriptAdvancing() { return isAnyScriptRunning() && statics.scriptWaiting == 0; }

void Game::setScriptWait(int32_t kind, int32_t arg) {
    if (isAnyScriptRunning() && statics.scriptWaiting == 0) {
        statics.scriptWaiting = 1;
    }
    statics.scriptWaitKind = kind;
    statics.scriptWaitArg = arg;
}

// However a wait ends, a timed one's count goes with it: the next timed wait starts at 0.
void Game::clearScriptWait() {
    statics.scriptWaitKind = -1;
    statics.scriptWaitArg = -1;
    statics.scriptWaiting = 0;
    statics.waitTimer = -1;
}

void Game::checkScriptWait(int32_t kind, int32_t arg) {
    const bool fastForward = statics.scriptFastForward != 0;
    bool ended = fastForward;
    const int32_t event = kind >= 0 && kind < static_cast<int32_t>(std::size(kWaitEvents)) ? kWaitEvents[kind] : 0;
    if (kind == WAIT_SCREEN_SOFTKEYS) {
        setSoftkeys(statics.rightSoftkey, findEvent(EVENT_SCREEN_CLOSED) == -1 ? kWaitSoftkeyText : 0);
    }
    if (event != 0) {
        if (fastForward) {
            postEvent(event);
        }
        ended = removeEvent(event) || ended;
    } else if (kind == WAIT_CAMERA) {
        ended = ended || isCameraAtRest();
    } else if (kind == WAIT_TIMER) {
        if (statics.waitTimer == -1) {
            statics.waitTimer = 0;
        } else {
            statics.waitTimer += statics.frameDelta;
        }
        if (statics.waitTimer >= arg) {
            statics.waitTimer = -1;
            ended = true;
        }
    } else if (kind == WAIT_NOW) {
        ended = true;
    }
    if (ended) {
        clearScriptWait();
    }
}

void Game::rewindScript(int32_t index) {
    ObjectArray* tracks = scriptTracksOf(index);
    auto* positions = perScript<IntArray>(references.trackPc, index);
    auto* resumes = perScript<IntArray>(references.trackResume, index);
    for (int32_t j = 0; tracks != nullptr && positions != nullptr && j < tracks->length && j < positions->length;
         ++j) {
        auto* track = static_cast<ByteArray*>((*tracks)[j]);
        (*positions)[j] = track != nullptr && track->length >= 2 ? trackStart(track) : 0;
        // A script ended while it waited must not resume there when it starts again.
        if (resumes != nullptr && j < resumes->length) {
            (*resumes)[j] = 0;
        }
    }
}

void Game::endScript(int32_t index) {
    if (index < 0 || index >= scriptCount()) {
        return;
    }
    ObjectArray* locations = references.locationScriptFlags;
    const int32_t location = statics.scriptStartLocation;
    auto* ended = locations != nullptr && location >= 0 && location < locations->length
                      ? static_cast<ByteArray*>((*locations)[location])
                      : nullptr;
    if (ended != nullptr && index < ended->length) {
        (*ended)[index] = 1;
    }
    (*references.scriptTime)[index] = SCRIPT_ENDED;
    if (statics.queuedScript == -1) {
        statics.scriptFastForward = 0;
    }
    statics.scriptSkipping = 0;
    clearScriptWait();
    ObjectArray* slots = references.levelActors;
    const int32_t slot = statics.sceneSlot;
    if (slots != nullptr && slot >= 0 && slot < slots->length && (*slots)[slot] != nullptr) {
        const int32_t current = statics.currentLocation;
        statics.currentLocation = location;
        writeLocationSections();
        if (statics.toolViewMode != TOOL_MODE_LENS) {
            writeSaveData();
        }
        statics.currentLocation = current;
    }
}

void Game::endAllScripts() {
    for (int32_t i = 0; i < scriptCount(); ++i) {
        if ((*references.scriptTime)[i] >= 0) {
            endScript(i);
        }
    }
}

bool Game::onScriptEnded() {
    const int32_t queued = statics.queuedScript;
    if (!isAnyScriptRunning() && queued != -1) {
        rewindScript(queued);
        const bool fastForward = statics.scriptFastForward != 0;
        startScript(queued);
        statics.queuedScript = -1;
        if (fastForward) {
            runPendingScripts();
        }
        return true;
    }
    checkTriggers(references.actorTriggers, -1, -1);
    return false;
}

void Game::runPendingScripts() {
    statics.scriptFastForward = 1;
    if (fastForwardDepth > 0) {
        return;
    }
    fastForwardDepth += 1;
    int32_t ticks = 0;
    while (isAnyScriptRunning() && ticks < kFastForwardTickLimit) {
        statics.scriptFastForward = 1;
        scriptTick();
        ticks += 1;
    }
    if (ticks == kFastForwardTickLimit && isAnyScriptRunning()) {
        debugPrint("scripts: fast-forward stopped after %d ticks", static_cast<int>(ticks));
    }
    endAllScripts();
    fastForwardDepth -= 1;
}

// ---------------------------------------------------------------------------------------------
// The tick
// ---------------------------------------------------------------------------------------------

void Game::scriptTick() {
    if (references.scriptTime == nullptr) {
        return;
    }
    // A wait without a kind (a cut-scene's camera glide, a screen that holds the scripts) is ended by
    // what set it; under fast-forward it ends at the check like every other wait, or the skip would
    // spin until its bound and cut the scene short.
    if (statics.scriptWaitKind != -1 || (statics.scriptWaiting != 0 && statics.scriptFastForward != 0)) {
        checkScriptWait(statics.scriptWaitKind, statics.scriptWaitArg);
    }
    if (statics.scriptWaiting != 0) {
        return;
    }
    ObjectArray* const loaded = references.scriptTracks;
    for (int32_t script = 0; script < scriptCount(); ++script) {
        const int32_t currentTick = (*references.scriptTime)[script];
        if (currentTick < 0) {
            continue;
        }
        (*references.scriptTime)[script] = static_cast<int16_t>(currentTick + 1);
        const ScriptTracks arrays = scriptTracksFor(script);
        bool finished = true;
        for (int32_t trackIndex = 0; trackIndex < arrays.count(); ++trackIndex) {
            const TrackState state = stepTrack(arrays, script, trackIndex, currentTick, loaded);
            if (state == TrackState::TickEnded) {
                return;
            }
            finished = finished && state == TrackState::Finished;
        }
        if (finished) {
            endScript(script);
            rewindScript(script);
            onScriptEnded();
        }
        if (references.scriptTracks != loaded) {
            return;
        }
    }
}
