// Actors made in memory by the named words of their record (world::ActorWord and the kinds' own words
// in game/world/actor.h), for tests that set a scene up without a level entry:
//
//     CActor* door = ActorRecord(kHotspotWords).with(ActorWord::id, 5).with(HotspotWord::width, 40).build();
//
// The record holds the seven common words and as many extra words as the constructor names (a
// shorter record is how a test shows what a missing word reads as); words not given are 0. The
// readers and writers below index the words directly, as the records' bytes lie, so that a test
// does not set its scene up through the code it checks.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "game/world/actor.h"
#include "runtime/object_model.h"

using world::ActorWord;
using world::BackgroundWord;
using world::FrameWord;
using world::HotspotWord;
using world::LinkedHotspotWord;
using world::ObjectWord;
using world::TriggerWord;

// The extra words of a hotspot after set-up, and of the sample's room backgrounds.
inline constexpr int32_t kHotspotWords = world::wordIndex(HotspotWord::followedObject) + 1;
inline constexpr int32_t kBackgroundWords = world::wordIndex(BackgroundWord::music) + 1;

class ActorRecord {
public:
    explicit ActorRecord(int32_t extraWords = 0) : m_extra(static_cast<std::size_t>(extraWords), 0) {}

    ActorRecord& with(ActorWord word, int32_t value) {
        m_common[static_cast<std::size_t>(world::wordIndex(word))] = static_cast<int16_t>(value);
        return *this;
    }
    // An extra word past the count given grows the record to hold it.
    template <world::RecordWord Word>
        requires(!std::same_as<Word, ActorWord>)
    ActorRecord& with(Word word, int32_t value) {
        const auto at = static_cast<std::size_t>(world::wordIndex(word));
        if (at >= m_extra.size()) {
            m_extra.resize(at + 1, 0);
        }
        m_extra[at] = static_cast<int16_t>(value);
        return *this;
    }

    // The record's words as a level entry holds them (buildLevelRecords): the common words, then the
    // kind's.
    std::vector<int16_t> levelRecord() const {
        std::vector<int16_t> words = m_common;
        words.insert(words.end(), m_extra.begin(), m_extra.end());
        return words;
    }

    // A new actor (CActor::_init_, its own params and extraParams) holding the words.
    CActor* build() const {
        CActor* actor = newObject<CActor>();
        CActor::_init_(actor);
        CActor::allocParams(actor, static_cast<int32_t>(m_extra.size()));
        for (std::size_t i = 0; i < m_common.size(); ++i) {
            (*actor->params)[static_cast<int32_t>(i)] = m_common[i];
        }
        for (std::size_t i = 0; i < m_extra.size(); ++i) {
            (*actor->extraParams)[static_cast<int32_t>(i)] = m_extra[i];
        }
        return actor;
    }

private:
    std::vector<int16_t> m_common = std::vector<int16_t>(world::wordIndex(ActorWord::state) + 1, 0);
    std::vector<int16_t> m_extra;
};

// A hotspot as its level record leaves it before set-up (extra words up to barText; set-up adds
// followedObject): its id and rectangle, selectable, on pick layer 0 without parallax, and with no
// object record, scripts, name or bar text (-1). A test that needs a shorter record names its count.
inline constexpr int32_t kLoadedHotspotWords = world::wordIndex(HotspotWord::barText) + 1;
inline ActorRecord hotspotRecord(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t extraWords = kLoadedHotspotWords) {
    ActorRecord record(extraWords);
    record.with(ActorWord::id, id).with(ActorWord::x, x).with(ActorWord::y, y).with(ActorWord::state, ACTOR_SELECTABLE);
    record.with(HotspotWord::width, width).with(HotspotWord::height, height);
    for (int32_t word = world::wordIndex(HotspotWord::objectRecord); word < extraWords; ++word) {
        record.with(static_cast<HotspotWord>(word), -1);
    }
    return record;
}

// A word of an actor the test made or the game loaded; the word must be there.
template <world::RecordWord Word>
int32_t recordWord(const CActor* actor, Word word) {
    return (*world::recordWords<Word>(actor))[world::wordIndex(word)];
}

template <world::RecordWord Word>
void setRecordWord(CActor* actor, Word word, int32_t value) {
    (*world::recordWords<Word>(actor))[world::wordIndex(word)] = static_cast<int16_t>(value);
}

// A word's place in a level record's words: the common words first, then the kind's.
template <world::RecordWord Word>
constexpr std::size_t levelRecordPosition(Word word) {
    constexpr int32_t kCommonWords = world::wordIndex(ActorWord::state) + 1;
    return static_cast<std::size_t>(std::same_as<Word, ActorWord> ? world::wordIndex(word)
                                                                   : kCommonWords + world::wordIndex(word));
}

template <world::RecordWord Word>
void setRecordWord(std::vector<int16_t>& levelRecord, Word word, int32_t value) {
    levelRecord.at(levelRecordPosition(word)) = static_cast<int16_t>(value);
}
