// The pair game: board sizes, the deal with a fixed clock, turns to the last pair, the scoring of a
// finished game, the turning of a selected card, leaving before the first deal, and the hint word
// flags the sub-views keep; the sounds of a pair found, a wrong pair and the last pair.
#include <algorithm>
#include <map>
#include <vector>

#include "device/device_statics.h"
#include "device/media.h"
#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/input.h"
#include "game/script/script.h"
#include "game/sound_server.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "game/world/camera.h"
#include "game/world/location.h"
#include "tests/game/actor_records.h"
#include "tests/game/drawing/sprite_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/game/minigames/minigame_scene.h"
#include "tests/game/sounds_heard.h"

namespace {

class PairGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        statics.viewWidth = 800;
        statics.viewHeight = 324;
        takeDebugOutput();
    }
    void setStatistics(const std::map<int32_t, int32_t>& values) {
        for (const auto& [index, value] : values) {
            (*statics.references.statistics)[index] = static_cast<int16_t>(value);
        }
    }
    int32_t statistic(int32_t index) const { return (*statics.references.statistics)[index]; }
    static CActor* card(int32_t i) {
        return static_cast<CActor*>((*static_cast<ObjectArray*>((*statics.references.objectActors)[0]))[i]);
    }
    static int32_t symbol(int32_t i) { return recordWord(card(i), ObjectWord::palette); }
    void deal(int32_t difficulty, int32_t flags) {
        setStatistics({{16, difficulty}});
        Game::sizeBoard(flags);
        Game::dealCards();
    }
    std::pair<int32_t, int32_t> setUpTappableBoard();
};

TEST_F(PairGameTest, SizesTheBoard) {
    struct Case {
        const char* name;
        int32_t difficulty;
        int32_t flags;
        int32_t previousAcross;
        int32_t previousDown;
        int32_t across;
        int32_t down;
        int32_t timeLimit;  // 20 s a pair, a tenth less per difficulty taken once (at most two tenths)
    };
    const Case cases[] = {
        {"difficulty 0 is always 4 x 3", 0, 28, 6, 4, 4, 3, 120000},
        {"difficulty 1 at half the flags", 1, 14, 6, 4, 4, 3, 108000},
        {"difficulty 1 past half", 1, 15, 6, 4, 4, 4, 144000},
        {"difficulty 2 at half the flags", 2, 14, 6, 4, 4, 4, 128000},
        {"difficulty 2 past half", 2, 15, 6, 4, 5, 4, 160000},
        {"flags above 28 count 28", 2, 99, 6, 4, 5, 4, 160000},
        {"another difficulty keeps the size", 7, 0, 6, 4, 6, 4, 192000},
        {"a 3 x 3 board is widened", 7, 0, 3, 3, 4, 3, 96000},
        {"an odd board at the widest stays within 6", 7, 0, 5, 3, 6, 3, 144000},
        {"a board taller than 4 is cut to 4", 7, 0, 4, 9, 4, 4, 128000},
        {"a board shorter than 3 is raised to 3", 7, 0, 4, 1, 4, 3, 96000},
        {"a board wider than 6 is cut to 6", 7, 0, 9, 4, 6, 4, 192000},
        {"a board narrower than 3 is raised to 3", 7, 0, 1, 4, 3, 4, 96000},
    };
    for (const Case& c : cases) {
        statics.boardWidth = static_cast<int8_t>(c.previousAcross);
        statics.boardHeight = static_cast<int8_t>(c.previousDown);
        statics.minigameRunning = 1;
        setStatistics({{16, c.difficulty}});
        Game::sizeBoard(c.flags);
        EXPECT_EQ(statics.boardWidth, c.across) << c.name;
        EXPECT_EQ(statics.boardHeight, c.down) << c.name;
        EXPECT_EQ(statics.minigameTimeLimit, c.timeLimit) << c.name;
        EXPECT_EQ(statics.minigameRunning, 0) << c.name;
    }
}

TEST_F(PairGameTest, DealsPairsOfAtMostSixSymbols) {
    buildCardScene(20);
    statics.gameTick = 3;
    deal(2, 28);  // 5 x 4
    ASSERT_EQ(statics.boardWidth, 5);
    ASSERT_EQ(statics.boardHeight, 4);
    std::map<int32_t, int32_t> counts;
    std::vector<int32_t> first;
    for (int32_t i = 0; i < 20; ++i) {
        first.push_back(symbol(i));
        counts[symbol(i)] += 1;
        EXPECT_EQ(recordWord(card(i), ActorWord::animation), 3) << "face down " << i;
        EXPECT_EQ(recordWord(card(i), ObjectWord::animationMode), 2) << "dealt " << i;
        EXPECT_EQ(recordWord(card(i), ActorWord::state), 6) << "shown " << i;
        const int32_t x = i % 5 * 54 + (800 - 5 * 54 + 10) / 2;
        const int32_t y = i / 5 * 54 + (324 - 4 * 54 + 37) / 2;
        EXPECT_EQ(recordWord(card(i), ActorWord::x), x) << i;
        EXPECT_EQ(recordWord(card(i), ActorWord::y), y) << i;
        auto* row = static_cast<ObjectArray*>((*statics.references.cardPositions)[i / 5]);
        auto* corner = static_cast<IntArray*>((*row)[i % 5]);
        EXPECT_EQ((*corner)[0], x) << i;
        EXPECT_EQ((*corner)[1], y + 64) << i;
    }
    // Ten pairs of six symbols: from the tick on, symbols 3, 4, 5 and 0 take two pairs each.
    const std::map<int32_t, int32_t> expected = {{0, 4}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 4}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(statics.cardsLeft, 20);
    EXPECT_EQ(statics.references.matchedSymbols->length, 10);
    EXPECT_EQ((*statics.references.matchedSymbols)[9], -1);
    EXPECT_EQ(statics.firstCard, -1);
    EXPECT_EQ(statics.minigameRunning, 1);

    // The same clock and tick deal the same board.
    deal(2, 28);
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(symbol(i), first[static_cast<std::size_t>(i)]) << i;
    }
}

// Starting the game marks its place on the map as visited (map state 2).
TEST_F(PairGameTest, StartingMarksThePlaceVisited) {
    buildCardScene(20);
    ShortArray* locations = newShortArray(kLocationCount * kLocationRecordSize);
    statics.references.locationTable = locations;
    const int32_t mapState = LOCATION_PAIRS * kLocationRecordSize + LOCATION_MAP_STATE;
    for (const int16_t before : {0, 1, 3}) {
        SCOPED_TRACE(before);
        (*locations)[mapState] = before;
        Game::startPairGame();
        EXPECT_EQ((*locations)[mapState], 2);
    }
}

// A new game starts its running counts (pairs found, attempts, time left and full) from nothing; the
// counts of finished games stay. The cursor picks on the board's layer (4), the layer before kept, and
// a time-up handled by an earlier game is over.
TEST_F(PairGameTest, StartingClearsTheRunningCounts) {
    buildCardScene(12);
    setStatistics({{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {6, 11}});
    statics.pickLayer = 2;
    statics.previousPickLayer = 0;
    statics.timeUpHandled = 1;
    Game::startPairGame();
    EXPECT_EQ((std::vector<int32_t>{statistic(0), statistic(1), statistic(2), statistic(3), statistic(4), statistic(6)}),
              (std::vector<int32_t>{0, 0, 0, 0, 9, 11}));
    EXPECT_EQ((std::vector<int32_t>{statics.pickLayer, statics.previousPickLayer}), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(statics.timeUpHandled, 0);
}

// The deal aims the cursor at the first card's middle.
TEST_F(PairGameTest, TheDealAimsTheCursorAtTheFirstCard) {
    buildCardScene(12);
    CActor* first = static_cast<CActor*>((*static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]))[0]);
    setRecordWord(first, HotspotWord::width, 44);
    setRecordWord(first, HotspotWord::height, 44);
    setRecordWord(first, HotspotWord::name, 0x1234);  // a hotspot with a name can be focused
    statics.cameraTargetX = 0;
    statics.cameraTargetY = 0;
    deal(0, 0);
    const int32_t x = (800 - 4 * 54 + 10) / 2;
    const int32_t y = (324 - 3 * 54 + 37) / 2;
    EXPECT_EQ((std::vector<int32_t>{statics.cameraTargetX, statics.cameraTargetY}), (std::vector<int32_t>{x + 22, y + 22}));
}

// Leaving the pair game gives the location below its place back with no scroll range of the board's:
// the location takes its own width again.
TEST_F(PairGameTest, LeavingGivesTheLocationBelowItsPlaceAndScrollBack) {
    statics.currentLocation = 2;
    states::writeSceneParams({.location = LOCATION_PAIRS});
    Game::pushState(STATE_PAIR_GAME);
    Game::popState();  // its loading program
    ASSERT_EQ(Game::topStateId(), STATE_PAIR_GAME);
    statics.scrollRight = 800;  // the board's
    Game::popState();
    EXPECT_EQ((std::vector<int32_t>{statics.currentLocation, statics.scrollRight}), (std::vector<int32_t>{2, -1}));
}

// Entering the pair game shows the HUD over a board not dealt yet, with no card selected.
TEST_F(PairGameTest, EnteringWaitsForTheDealWithTheHudShown) {
    statics.minigameRunning = 1;
    statics.selectedActor = 5;
    statics.showLayer12 = 0;
    statics.minigamePhase = -1;
    states::writeSceneParams({.location = LOCATION_PAIRS});
    Game::pushState(STATE_PAIR_GAME);
    EXPECT_EQ((std::vector<int32_t>{statics.minigameRunning, statics.selectedActor, statics.showLayer12,
                                    statics.minigamePhase}),
              (std::vector<int32_t>{0, -1, 1, 0}));
}

// The visit is saved at once: the save holds the first two words of every place (its map state
// and the next), not only the pair game's.
TEST_F(PairGameTest, StartingSavesTheFirstTwoWordsOfEveryPlace) {
    buildCardScene(20);
    ShortArray* locations = newShortArray(kLocationCount * kLocationRecordSize);
    statics.references.locationTable = locations;
    for (int32_t place = 0; place < kLocationCount; ++place) {
        (*locations)[place * kLocationRecordSize] = static_cast<int16_t>(place == LOCATION_PAIRS ? 1 : 3);
        (*locations)[place * kLocationRecordSize + 1] = static_cast<int16_t>(40 + place);
    }
    ShortArray* sizes = newShortArray(32);
    (*sizes)[0] = 31;
    (*sizes)[5] = kLocationCount;
    (*sizes)[6] = kLocationCount;
    statics.references.saveSectionSizes = sizes;
    ByteArray* save = newByteArray(Game::saveSectionOffset(32));
    statics.references.saveBuffer = save;
    Game::startPairGame();
    for (int32_t word = 0; word < 2; ++word) {
        const int32_t at = Game::saveSectionOffset(5 + word);
        for (int32_t place = 0; place < kLocationCount; ++place) {
            SCOPED_TRACE(testing::Message() << "word " << word << ", place " << place);
            EXPECT_EQ((*save)[at + place], (*locations)[place * kLocationRecordSize + word] & 0xFF);
        }
    }
}

// The board's size counts the raised flags of table 1 from entry 7 to the count less 7: in the
// hardest mode, more than half of 28 raised gives five columns.
TEST_F(PairGameTest, TheBoardCountsTheRaisedFlagsBetweenItsBounds) {
    buildCardScene(20);
    struct Case {
        const char* name;
        int32_t first;
        int32_t last;
        int32_t extra;  // one more raised entry, -1 none
        int32_t across;
    };
    // 35 entries: 7 to 28 count.
    const Case cases[] = {
        {"entries 7 to 21: 15 of 28", 7, 21, -1, 5},
        {"entries 6 to 20: entry 6 does not count", 6, 20, -1, 4},
        {"entries 7 to 20 and 28", 7, 20, 28, 5},
        {"entries 7 to 20 and 29: entry 29 does not count", 7, 20, 29, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectArray* tables = newObjectArray(0, 2);
        statics.references.flagTables = tables;
        ShortArray* flags = newShortArray(70);
        (*tables)[1] = flags;
        for (int32_t entry = c.first; entry <= c.last; ++entry) {
            (*flags)[entry * 2] = 1;
        }
        if (c.extra != -1) {
            (*flags)[c.extra * 2] = 1;
        }
        setStatistics({{16, 2}});
        Game::startPairGame();
        EXPECT_EQ(statics.boardWidth, c.across);
    }
    // Without table 1 nothing counts, however many flags table 0 raises.
    ObjectArray* onlyFirst = newObjectArray(0, 1);
    statics.references.flagTables = onlyFirst;
    ShortArray* raised = newShortArray(70);
    (*onlyFirst)[0] = raised;
    for (int32_t entry = 0; entry < 35; ++entry) {
        (*raised)[entry * 2] = 1;
    }
    setStatistics({{16, 2}});
    Game::startPairGame();
    EXPECT_EQ(statics.boardWidth, 4);
}

// The deal is shuffled from the clock: another moment, another board.
TEST_F(PairGameTest, TheDealFollowsTheClock) {
    buildCardScene(20);
    auto board = [this] {
        deal(2, 28);
        std::vector<int32_t> symbols;
        for (int32_t i = 0; i < 20; ++i) {
            symbols.push_back(symbol(i));
        }
        return symbols;
    };
    const std::vector<int32_t> first = board();
    m_clock.advance(1234);
    EXPECT_NE(board(), first);
}

// The cards end at index 72: the deal stops at an actor past it.
TEST_F(PairGameTest, TheDealStopsAtTheFirstActorPastTheCards) {
    buildCardScene(12);
    const int32_t indices[3] = {71, 72, 73};
    for (int32_t i = 0; i < 3; ++i) {
        card(i)->index = indices[i];
    }
    deal(0, 0);  // 4 x 3
    const int32_t left = (800 - 4 * 54 + 10) / 2;
    EXPECT_EQ((std::vector<int32_t>{recordWord(card(0), ActorWord::x), recordWord(card(1), ActorWord::x),
                                    recordWord(card(2), ActorWord::x), recordWord(card(3), ActorWord::x)}),
              (std::vector<int32_t>{left, left + 54, 0, 0}));
}

TEST_F(PairGameTest, CardsPastTheBoardAreHidden) {
    buildCardScene(14);
    deal(0, 0);  // 4 x 3
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < 12; ++i) {
        counts[symbol(i)] += 1;
    }
    for (const auto& [value, count] : counts) {
        EXPECT_EQ(count, 2) << "symbol " << value;
    }
    EXPECT_EQ(counts.size(), 6u);
    EXPECT_EQ(recordWord(card(12), ActorWord::state), 0);
    EXPECT_EQ(recordWord(card(13), ActorWord::state), 0);
    // Their hotspots are switched off; those of the board's cards are shown.
    auto hotspotState = [](int32_t i) {
        return recordWord(static_cast<CActor*>((*static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]))[i]),
                          ActorWord::state);
    };
    EXPECT_EQ((std::vector<int32_t>{hotspotState(11), hotspotState(12), hotspotState(13)}),
              (std::vector<int32_t>{6, 4, 4}));
}

// A gap in the scene's cards (an object slot without an actor) is passed over by the deal and by the
// turning back of wrong pairs; the cards around it are dealt to their own cells.
TEST_F(PairGameTest, AGapAmongTheCardsIsPassedOver) {
    buildCardScene(12);
    (*static_cast<ObjectArray*>((*statics.references.objectActors)[0]))[3] = nullptr;
    deal(0, 0);  // 4 x 3
    for (int32_t i : {2, 4}) {
        EXPECT_EQ(recordWord(card(i), ActorWord::state), 6) << i;
        EXPECT_EQ(recordWord(card(i), ActorWord::x), i % 4 * 54 + (800 - 4 * 54 + 10) / 2) << i;
        EXPECT_EQ(recordWord(card(i), ActorWord::y), i / 4 * 54 + (324 - 3 * 54 + 37) / 2) << i;
    }
    statics.currentLocation = LOCATION_PAIRS;
    statics.pairMistakes = 1;
    setRecordWord(card(4), ActorWord::animation, 0);
    Game::pairGameViewState(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ(recordWord(card(4), ActorWord::animation), 3) << "the card past the gap goes face down";
    EXPECT_EQ(statics.pairMistakes, 0);
}

TEST_F(PairGameTest, AWrongPairThenEveryPairWinsTheBoard) {
    buildCardScene(12);
    deal(0, 0);
    // The message popup's template (0) names body 0x700 and icon animation 0x300.
    ShortArray* templates = newShortArray(3 * 14);
    statics.references.menuTemplates = templates;
    (*templates)[1] = 0x700;
    (*templates)[3] = 0x300;
    statics.timerBarWidth = 300;
    statics.timerBarFill = 120;
    statics.pickLayer = 3;
    std::map<int32_t, std::vector<int32_t>> bySymbol;
    for (int32_t i = 0; i < 12; ++i) {
        bySymbol[symbol(i)].push_back(i);
    }
    const int32_t a = bySymbol.begin()->second[0];
    const int32_t b = std::next(bySymbol.begin())->second[0];
    Game::pairMatchStep(a);
    Game::pairMatchStep(b);
    EXPECT_EQ(statics.pairMistakes, 1);
    EXPECT_EQ(statics.missStreak, 1);
    for (int32_t i : {a, b}) {
        EXPECT_EQ(recordWord(card(i), ActorWord::animation), 0) << "turned back";
        EXPECT_EQ(recordWord(card(i), ObjectWord::animationMode), 8);
    }
    for (const auto& [value, cards] : bySymbol) {
        Game::pairMatchStep(cards[0]);
        Game::pairMatchStep(cards[1]);
        EXPECT_EQ(recordWord(card(cards[0]), ActorWord::animation), 2) << "matched";
        EXPECT_EQ(recordWord(card(cards[1]), ObjectWord::animationMode), 4);
    }
    EXPECT_EQ(statics.cardsLeft, 0);
    EXPECT_EQ(statics.matchStreak, 6);
    EXPECT_EQ(statics.minigamePhase, 5);
    EXPECT_EQ(statics.pickLayer, 6);
    EXPECT_EQ(statics.previousPickLayer, 3);
    EXPECT_EQ(statistic(0), 6);
    EXPECT_EQ(statistic(1), 7);
    EXPECT_EQ(statistic(2), 120);
    EXPECT_EQ(statistic(3), 300);
    // The won message: its title and icon over the template's body and animation.
    ASSERT_EQ(Game::topStateId(), STATE_POPUP_MENU);
    ASSERT_GE(statics.menuDepth, 1);
    const int32_t at = (statics.menuDepth - 1) * 14;
    ShortArray& menus = *statics.references.menuStack;
    EXPECT_EQ((std::vector<int32_t>{menus[at], menus[at + 1], menus[at + 2], menus[at + 3]}),
              (std::vector<int32_t>{0x1B04, 0x700, 133, 0x300}));
    IntArray* found = statics.references.matchedSymbols;
    for (int32_t i = 0; i < found->length; ++i) {
        EXPECT_EQ((*found)[i], std::next(bySymbol.begin(), i)->first) << i;
    }
}

TEST_F(PairGameTest, CountsAFinishedGame) {
    struct Case {
        const char* name;
        bool won;
        std::map<int32_t, int32_t> before;
        int32_t ratings;
        int32_t won7;
        int32_t lost8;
    };
    const Case cases[] = {
        {"won: the mean of the time and pair shares", true, {{0, 3}, {1, 4}, {2, 150}, {3, 300}, {6, 10}}, 72, 1, 0},
        {"won with nothing to share", true, {{6, 10}}, 10, 1, 0},
        {"won with all the time left and no wrong pair", true, {{0, 4}, {1, 4}, {2, 300}, {3, 300}}, 100, 1, 0},
        {"not won", false, {{0, 3}, {1, 4}, {8, 2}}, 0, 0, 3},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 16; ++i) {
            (*statics.references.statistics)[i] = 0;
        }
        setStatistics(c.before);
        Game::countPairResult(c.won);
        EXPECT_EQ(statistic(6), c.ratings) << c.name;
        EXPECT_EQ(statistic(7), c.won7) << c.name;
        EXPECT_EQ(statistic(8), c.lost8) << c.name;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(statistic(i), 0) << c.name << " " << i;
        }
    }
}

TEST_F(PairGameTest, TurnsOnlyASelectedFaceDownCard) {
    buildCardScene(12);
    deal(0, 0);
    setRecordWord(card(5), ActorWord::animation, 2);
    struct Case {
        const char* name;
        int32_t selected;
        int32_t firstCard;
    };
    const Case cases[] = {
        {"no selection", -1, -1}, {"past the cards", 40, -1}, {"a matched card", 5, -1}, {"a face-down card", 4, 4}};
    for (const Case& c : cases) {
        statics.firstCard = -1;
        statics.selectedActor = c.selected;
        Game::setObjectMatched();
        EXPECT_EQ(statics.firstCard, c.firstCard) << c.name;
    }
    EXPECT_EQ(recordWord(card(4), ActorWord::animation), 1) << "turning";
    EXPECT_EQ(recordWord(card(4), ObjectWord::animationMode), 8);
}

// A pair turned (matched or back) plays its new animation from the first frame, each card of it;
// a card index outside the board is passed over.
TEST_F(PairGameTest, TurnedCardsStartTheirAnimationAtItsFirstFrame) {
    buildCardScene(12);
    deal(0, 0);
    for (const bool matched : {true, false}) {
        SCOPED_TRACE(matched);
        for (int32_t i : {2, 7}) {
            card(i)->animStep = 3;
            card(i)->animTimer = 5;
        }
        Game::turnCards(2, 7, matched);
        Game::turnCards(-1, 40, matched);
        for (int32_t i : {2, 7}) {
            EXPECT_EQ(card(i)->animStep, 0) << i;
            EXPECT_EQ(card(i)->animTimer, 0) << i;
            EXPECT_EQ(recordWord(card(i), ActorWord::animation), matched ? 2 : 0) << i;
        }
    }
}

TEST_F(PairGameTest, WrongPairsTurnBackOnePairPerFrame) {
    buildCardScene(4);
    struct Case {
        const char* name;
        int32_t location;
        int32_t state;
        int32_t animation;
        int32_t mistakes;
        int32_t animationAfter;
        int32_t mistakesAfter;
    };
    // The cards have no sprite: their turn-back animation has no step left to play.
    const Case cases[] = {
        {"a played turn-back goes face down", LOCATION_PAIRS, 6, 0, 2, 3, 1},
        {"no wrong pair counted", LOCATION_PAIRS, 6, 0, 0, 0, 0},
        {"a hidden card stays", LOCATION_PAIRS, 0, 0, 1, 0, 1},
        {"a matched card stays", LOCATION_PAIRS, 6, 2, 1, 2, 1},
        {"only on the pair game's board", 7, 6, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        statics.currentLocation = c.location;
        statics.pairMistakes = static_cast<int8_t>(c.mistakes);
        for (int32_t i = 0; i < 2; ++i) {
            setRecordWord(card(i), ActorWord::state, c.state);
            setRecordWord(card(i), ActorWord::animation, c.animation);
        }
        Game::pairGameViewState(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(recordWord(card(0), ActorWord::animation), c.animationAfter) << c.name;
        EXPECT_EQ(recordWord(card(1), ActorWord::animation), c.animationAfter) << c.name;
        EXPECT_EQ(statics.pairMistakes, c.mistakesAfter) << c.name;
    }
}

// A dealt board of twelve cards in its scene: grid stepping with the cursor jumping to its point,
// card-sized hotspots on the scene's pick layer, so the frame's pick finds the card the board input
// focused; the game won, so no timer steps. Answers card 5's corner (row 1, column 1).
std::pair<int32_t, int32_t> PairGameTest::setUpTappableBoard() {
    buildCardScene(12);
    deal(0, 0);
    statics.hintWord = 4;
    statics.pickLayer = 0;
    statics.sceneWidth = 800;
    statics.sceneHeight = 324;
    statics.scrollLeft = 0;
    statics.scrollRight = 800;
    Game::setViewCentre(400, 162);
    for (int32_t i = 0; i < 12; ++i) {
        CActor* hotspot = static_cast<CActor*>(
            (*static_cast<ObjectArray*>((*statics.references.hotspotActors)[0]))[i]);
        setRecordWord(hotspot, HotspotWord::width, 44);
        setRecordWord(hotspot, HotspotWord::height, 44);
    }
    statics.minigamePhase = 5;
    m_clock.advance(10000);
    auto* row = static_cast<ObjectArray*>((*statics.references.cardPositions)[1]);
    auto* corner = static_cast<IntArray*>((*row)[1]);
    return {(*corner)[0], (*corner)[1]};
}

TEST_F(PairGameTest, ATapOnACardIsUsedUpAndAPressSelects) {
    const auto [cornerX, cornerY] = setUpTappableBoard();
    // Card 5's centre turned onto the portrait screen.
    const int32_t screenX = 480 - (cornerY + 22);
    const int32_t screenY = cornerX + 22;

    statics.selectedActor = -1;
    statics.pointerState = POINTER_PRESSED;
    statics.pointerX = screenX;
    statics.pointerY = screenY;
    Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
    EXPECT_EQ(statics.selectedActor, 5) << "a press selects the card";
    EXPECT_EQ(statics.pointerState, POINTER_PRESSED) << "a press stays for the frame's other tests";

    statics.pointerState = POINTER_RELEASED;
    statics.pointerX = screenX;
    statics.pointerY = screenY;
    Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
    // The tap runs the selected card's action (its script turns it) and no other test sees it.
    EXPECT_EQ(statics.pointerState, POINTER_NONE) << "a tap is used up";
    EXPECT_EQ(statics.pointerX, -1);
}

// A card answers a tap from its edges on (44 x 44 from its corner, both edges in) and a press only
// strictly inside them; a pixel beyond is in the gap between the cards.
TEST_F(PairGameTest, ACardsTapZoneTakesItsEdgesAndItsPressZoneDoesNot) {
    const auto [cornerX, cornerY] = setUpTappableBoard();
    struct Case {
        int32_t dx;
        int32_t dy;
        bool pressSelects;
        bool tapUsedUp;
    };
    const Case cases[] = {
        {-1, 22, false, false}, {0, 22, false, true}, {1, 22, true, true},   {43, 22, true, true},
        {44, 22, false, true},  {45, 22, false, false}, {22, -1, false, false}, {22, 0, false, true},
        {22, 1, true, true},    {22, 43, true, true},  {22, 44, false, true}, {22, 45, false, false},
    };
    for (const Case& c : cases) {
        for (const bool tap : {false, true}) {
            statics.selectedActor = -1;
            // The view at rest where the board set it, not following the last case's focus.
            Game::setViewCentre(400, 162);
            statics.cameraTargetX = 400;
            statics.cameraTargetY = 162;
            statics.pointerState = tap ? POINTER_RELEASED : POINTER_PRESSED;
            statics.pointerX = 480 - (cornerY + c.dy);
            statics.pointerY = cornerX + c.dx;
            Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
            if (tap) {
                EXPECT_EQ(statics.pointerState == POINTER_NONE, c.tapUsedUp) << "a tap at " << c.dx << ", " << c.dy;
            } else {
                EXPECT_EQ(statics.selectedActor == 5, c.pressSelects) << "a press at " << c.dx << ", " << c.dy;
            }
            Game::resetPointer();
        }
    }
}

// A board won marks the case object the game was opened from (the browsed one) as won, whatever
// object an earlier mini-game marked.
TEST_F(PairGameTest, AWonBoardMarksTheCaseObjectItWasOpenedFrom) {
    ShortArray* objects = newShortArray(kCaseObjectCount * kCaseObjectWords);
    statics.references.caseObjects = objects;
    for (const int32_t browsed : {9, 12}) {
        SCOPED_TRACE(browsed);
        for (int32_t i = 0; i < objects->length; ++i) {
            (*objects)[i] = 0;
        }
        statics.minigameObject = 3;  // an earlier game's object, case object 7
        statics.browserObject = browsed;
        states::writeSceneParams({.location = LOCATION_PAIRS});
        Game::pushState(STATE_PAIR_GAME);
        buildCardScene(2);
        setRecordWord(card(0), ObjectWord::palette, 4);
        setRecordWord(card(1), ObjectWord::palette, 4);
        statics.cardsLeft = 2;
        statics.firstCard = -1;
        Game::pairMatchStep(0);
        Game::pairMatchStep(1);
        EXPECT_EQ(Game::getObjectState(browsed), 0x208);
        EXPECT_EQ(Game::getObjectState(7), 0) << "the earlier game's object is left as it is";
    }
}

TEST_F(PairGameTest, LeavingBeforeTheFirstDealScoresNothing) {
    buildCardScene(12);
    struct Case {
        const char* name;
        int32_t phase;
        int32_t lost;
    };
    const Case cases[] = {{"before the deal", 0, 0}, {"while playing", -1, 1}};
    for (const Case& c : cases) {
        (*statics.references.statistics)[8] = 0;
        statics.minigamePhase = c.phase;
        statics.cardsLeft = 4;
        statics.keysPressed = KEY_RIGHT_SOFTKEY;
        Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
        EXPECT_EQ(statistic(8), c.lost) << c.name;
        EXPECT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM) << c.name;
    }
}

// The deal starts the clock afresh and takes its first step in the same update.
TEST_F(PairGameTest, TheDealTakesTheTimersFirstStep) {
    buildCardScene(12);
    statics.minigamePhase = 0;
    statics.minigameElapsed = 500;
    statics.frameDelta = 33;
    // The timer's layer: elements that draw nothing.
    if (statics.references.guiLayers == nullptr) {
        ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
        statics.references.guiLayers = layers;
    }
    ShortArray* timer = newShortArray(4 * GuiElement::SIZE);
    (*statics.references.guiLayers)[GUI_LAYER_TIMER] = timer;
    for (int32_t i = 0; i < 4; ++i) {
        (*timer)[i * GuiElement::SIZE + GuiElement::TYPE] = GUI_TYPE_NOTHING;
    }
    auto frameFlags = [timer]() -> int16_t& { return (*timer)[GUI_TIMER_FRAME * GuiElement::SIZE + GuiElement::FLAGS]; };
    Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
    EXPECT_NE(statics.minigamePhase, 0);
    EXPECT_EQ(statics.minigameElapsed, 33);
    EXPECT_EQ(frameFlags() & GUI_CHANGED, GUI_CHANGED) << "the timer's frame is drawn afresh with the deal";
}

}  // namespace

TEST_F(PairGameTest, TheSubViewsKeepTheHintWordsFlagBits) {
    buildCardScene(4);
    ObjectArray* rooms = newObjectArray(0, 1);
    statics.references.backgroundActors = rooms;
    CActor* room = newSceneActor(60, 60, 13);
    (*rooms)[0] = room;
    setRecordWord(room, BackgroundWord::hint, 0x0042);
    struct Case {
        const char* name;
        void (*run)();
    };
    const Case cases[] = {
        {"the pair board's activation",
         [] { Game::pairGameViewState(statics.stateLevel, MSG_ACTIVATE); }},
        {"the pair game's first frame after the deal",
         [] {
             statics.minigamePhase = 1;
             Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
         }},
        {"the slider's activation", [] { Game::sliderViewState(statics.stateLevel, MSG_ACTIVATE); }},
    };
    for (const Case& c : cases) {
        statics.cursorOff = 1;  // the cursor stays as it is: only the new hint value may change the word
        statics.hintWord = HINT_CURSOR_HIDDEN | 0x0003;
        c.run();
        EXPECT_EQ(statics.hintWord & 0xF000, HINT_CURSOR_HIDDEN) << c.name << ": the cursor stays hidden";
        EXPECT_NE(statics.hintWord & 0x0FFF, 0x0003) << c.name << ": the scene's own hint value";
    }
    // With the cursor free, the board's activation shows it.
    statics.cursorOff = 0;
    statics.cursorBlocked = 0;
    statics.hintWord = HINT_CURSOR_HIDDEN;
    cases[0].run();
    EXPECT_EQ(statics.hintWord & HINT_CURSOR_HIDDEN, 0) << "the cursor shown";
}

TEST_F(PairGameTest, ATurnBackGoesFaceDownOnlyAtItsLastStep) {
    buildCardScene(4);
    SpriteDefinition definition = blockSprite(4, 1, {kRed});
    for (int32_t step = 0; step < 3; ++step) {
        definition.steps.push_back({0, 5, 0, 0, 0});
    }
    definition.animations = {{3, 0}, {1, 0}, {1, 0}, {1, 0}};  // the turn-back has three steps
    Sprite* sprite = spriteOf(definition);
    ASSERT_NE(sprite, nullptr);
    struct Case {
        const char* name;
        int32_t step;
        int32_t animationAfter;
        int32_t mistakesAfter;
    };
    const Case cases[] = {
        {"still turning back", 1, 0, 2},
        {"at the last step goes face down", 2, 3, 1},
    };
    statics.currentLocation = LOCATION_PAIRS;
    for (const Case& c : cases) {
        statics.pairMistakes = 2;
        for (int32_t i = 0; i < 2; ++i) {
            card(i)->sprite = sprite;
            setRecordWord(card(i), ActorWord::state, 6);
            setRecordWord(card(i), ActorWord::animation, 0);
            card(i)->animStep = c.step;
        }
        Game::pairGameViewState(statics.stateLevel, MSG_PAINT);
        EXPECT_EQ(recordWord(card(0), ActorWord::animation), c.animationAfter) << c.name;
        EXPECT_EQ(recordWord(card(1), ActorWord::animation), c.animationAfter) << c.name;
        EXPECT_EQ(statics.pairMistakes, c.mistakesAfter) << c.name;
    }
    // The cards end at index 72: an actor past it is no card and is left as it is.
    statics.pairMistakes = 2;
    const int32_t indices[3] = {71, 72, 73};
    for (int32_t i = 0; i < 3; ++i) {
        card(i)->index = indices[i];
        card(i)->sprite = sprite;
        setRecordWord(card(i), ActorWord::state, 6);
        setRecordWord(card(i), ActorWord::animation, 0);
        card(i)->animStep = 2;
    }
    Game::pairGameViewState(statics.stateLevel, MSG_PAINT);
    EXPECT_EQ((std::vector<int32_t>{recordWord(card(0), ActorWord::animation), recordWord(card(1), ActorWord::animation),
                                    recordWord(card(2), ActorWord::animation)}),
              (std::vector<int32_t>{3, 3, 0}));
}

namespace {

// The pair game with the names of the game's record store, so that a save can be stored.
class SubViewLeavingTest : public PairGameTest {
protected:
    void prepareResources(std::map<std::string, Bytes>& resources) override {
        PairGameTest::prepareResources(resources);
        resources["constants.bin"] = buildConstantsPool(recordStoreTestConstants());
    }
};

// Leaving the comparison or the pair game stores the save at once, and the program that brings the
// location back keeps the views the location had (its snapshots are not cleared).
TEST_F(SubViewLeavingTest, LeavingAGameSubViewStoresTheSaveAndKeepsTheLocationsViews) {
    constexpr int32_t kClearSnapshots = 51;
    for (const GameSubView& c : kGameSubViews) {
        SCOPED_TRACE(c.name);
        states::writeSceneParams({.location = c.location});
        switchToState(c.state);
        ASSERT_EQ(Game::topStateId(), c.state);
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
        statics.references.saveSectionSizes = shortArrayOf({4});
        Game::loadSaveData();
        (*statics.references.saveBuffer)[0] = 1;
        buildCardScene(0);
        statics.minigamePhase = 0;
        statics.loadingCount = 0;
        statics.keysPressed = KEY_RIGHT_SOFTKEY;
        c.handler(statics.stateLevel, MSG_UPDATE);
        statics.keysPressed = 0;
        ASSERT_EQ(Game::topStateId(), STATE_LOADING_PROGRAM);
        std::vector<int32_t> program;
        for (int32_t i = 0; i < statics.loadingCount; ++i) {
            program.push_back((*statics.references.loadingOps)[i]);
        }
        ASSERT_FALSE(program.empty());
        EXPECT_EQ(std::count(program.begin(), program.end(), kClearSnapshots), 0);
        statics.references.saveBuffer = nullptr;
        deviceStatics().references.javax_microedition_rms_RecordStore_openStores = nullptr;
        Game::loadSaveData();
        EXPECT_EQ((*statics.references.saveBuffer)[0], 1) << "the stored save";
    }
}

// The pair game with sounds among its data (the pair sound, entry 121, and the won sound, 108) and a
// sound output the test drives itself.
class PairGameSoundTest : public WithSoundsHeard<PairGameTest> {
protected:
    static constexpr int32_t kPairSound = 121;
    std::vector<int32_t> soundEntries() const override { return {kPairSound, SOUND_MINIGAME_WON, SOUND_MINIGAME_LOST}; }
};

// A pair found plays the pair sound once, the last pair the won sound, a wrong pair nothing.
TEST_F(PairGameSoundTest, APairFoundIsHeard) {
    buildCardScene(4);
    deal(0, 0);
    const int32_t symbols[] = {0, 0, 1, 2};
    for (int32_t i = 0; i < 4; ++i) {
        setRecordWord(card(i), ObjectWord::palette, symbols[i]);
    }
    struct Case {
        const char* name;
        int32_t first;
        int32_t second;
        int32_t cardsLeft;
        int32_t heard;  // -1 nothing
    };
    const Case cases[] = {
        {"a pair with more to find", 0, 1, 12, kPairSound},
        {"a wrong pair", 1, 2, 12, -1},
        {"the last pair", 1, 0, 2, SOUND_MINIGAME_WON},
    };
    for (const Case& c : cases) {
        SoundServer::stopSound();
        m_clock.advance(1000);
        statics.cardsLeft = static_cast<int8_t>(c.cardsLeft);
        statics.firstCard = -1;
        Game::pairMatchStep(c.first);
        Game::pairMatchStep(c.second);
        for (int32_t sound : {kPairSound, SOUND_MINIGAME_WON}) {
            EXPECT_EQ(SoundServer::isPlaying(sound), sound == c.heard) << c.name << ", sound " << sound;
        }
        if (c.heard != -1) {
            EXPECT_EQ((*SoundServer::statics.references.playerLoops)[0], 1) << c.name << ": played once";
        }
    }
}

// The board's time running out is heard once: the lost sound with the time-up notice.
TEST_F(PairGameSoundTest, TheTimeRunningOutIsHeard) {
    buildCardScene(0);
    statics.currentLocation = LOCATION_PAIRS;
    statics.minigamePhase = -1;
    statics.minigameRunning = 1;
    statics.minigameTimeLimit = 1000;
    statics.minigameElapsed = 990;
    statics.timeUpHandled = 0;
    statics.frameDelta = 33;
    m_clock.advance(1000);
    Game::pairGameViewState(statics.stateLevel, MSG_UPDATE);
    EXPECT_TRUE(SoundServer::isPlaying(SOUND_MINIGAME_LOST));
}

}  // namespace
