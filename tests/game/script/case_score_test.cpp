// The case summary's ratings, score, verdict and stars, the best scores, and the city map's progress
// counters shown for the location whose sign is in focus.
#include <map>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/states.h"
#include "game/world/location.h"
#include "tests/game/drawing/drawing_test_support.h"
#include "tests/game/game_statics.h"
#include "tests/game/game_test_support.h"
#include "tests/game/minigames/minigame_scene.h"

namespace {

constexpr int32_t kElementsPerLayer = 16;

class CaseScoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startGame();
        // Every layer with 16 elements that draw nothing.
        ObjectArray* layers = newObjectArray(0, kGuiLayerCount);
        statics.references.guiLayers = layers;
        for (int32_t layer = 0; layer < kGuiLayerCount; ++layer) {
            ShortArray* elements = newShortArray(kElementsPerLayer * GuiElement::SIZE);
            (*layers)[layer] = elements;
            for (int32_t i = 0; i < kElementsPerLayer; ++i) {
                (*elements)[i * GuiElement::SIZE + GuiElement::TYPE] = GUI_TYPE_NOTHING;
            }
        }
        takeDebugOutput();
    }
    void setStatistics(const std::map<int32_t, int32_t>& values) {
        for (int32_t i = 0; i < 17; ++i) {
            (*statics.references.statistics)[i] = 0;
        }
        for (const auto& [index, value] : values) {
            (*statics.references.statistics)[index] = static_cast<int16_t>(value);
        }
    }
    static int32_t bestScore(int32_t difficulty, int32_t band) {
        return (*static_cast<ShortArray*>((*statics.references.modeValues)[difficulty]))[band];
    }
};

TEST_F(CaseScoreTest, RatesAndScores) {
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> statistics;
        int32_t score;
        int32_t verdict;
        std::vector<int32_t> stars;  // items, games, investigation
    };
    const Case cases[] = {
        {"no statistics", {}, 0, 6156, {0, 0, 0}},
        {"perfect at difficulty 2", {{4, 5}, {5, 5}, {9, 2}, {13, 3}, {14, 3}, {16, 2}}, 8500, 6154, {10, 10, 10}},
        {"difficulty 0 at the top verdict", {{9, 1}, {13, 1}, {14, 1}}, 1500, 6154, {0, 10, 10}},
        {"difficulty 0 just under it", {{9, 1}, {13, 99}, {14, 100}}, 1492, 6155, {0, 10, 10}},
        {"difficulty 2 at the top verdict", {{9, 1}, {13, 1}, {14, 1}, {16, 2}}, 6000, 6154, {0, 10, 10}},
        {"choices without a right item rate 0", {{5, 5}, {16, 2}}, 0, 6156, {0, 0, 0}},
        {"a single choice, the right one, rates the items full", {{4, 1}, {5, 1}}, 625, 6156, {10, 0, 0}},
        {"difficulty 0 at the middle verdict", {{9, 1}, {13, 17}, {14, 100}}, 877, 6155, {0, 10, 2}},
        {"difficulty 0 just under it", {{9, 1}, {13, 16}, {14, 100}}, 870, 6156, {0, 10, 2}},
        {"lost comparisons take 30 each", {{9, 1}, {10, 2}, {16, 2}}, 1200, 6156, {0, 4, 0}},
        {"but never more than 100 per won one", {{9, 1}, {10, 5}, {16, 2}}, 0, 6156, {0, 0, 0}},
        {"won pair games rate by their mean, lost ones take 5",
         {{6, 160}, {7, 2}, {8, 2}, {16, 2}},
         2100,
         6156,
         {0, 7, 0}},
        {"the investigation is the mean of its parts",
         {{11, 1}, {12, 2}, {13, 1}, {14, 1}, {16, 1}},
         1125,
         6156,
         {0, 0, 8}},
        {"evidence without approaches rates the investigation alone", {{11, 1}, {12, 1}, {16, 1}}, 1500, 6156, {0, 0, 10}},
        {"restored counts of evidence and topics that weigh nothing rate the investigation 0",
         {{11, 1}, {12, -1}, {15, 2}, {16, 2}},
         0,
         6156,
         {0, 0, 0}},
        {"a difficulty outside 0..2 scores nothing", {{4, 5}, {5, 5}, {16, 5}}, 0, 6154, {10, 0, 0}},
        {"ratings 14, 74 and 14 round to 1, 7 and 1 stars",
         {{4, 1}, {5, 7}, {6, 74}, {7, 1}, {13, 1}, {14, 7}, {16, 1}},
         1495,
         6156,
         {1, 7, 1}},
        {"ratings 15, 75 and 15 round up to 2, 8 and 2",
         {{4, 3}, {5, 20}, {6, 75}, {7, 1}, {13, 3}, {14, 20}, {16, 1}},
         1537,
         6156,
         {2, 8, 2}},
    };
    for (const Case& c : cases) {
        setStatistics(c.statistics);
        Game::computeCaseScore();
        EXPECT_EQ((*statics.references.progressValues)[0], c.score) << c.name;
        EXPECT_EQ(Game::getElementParam(20, 7), c.verdict) << c.name;
        EXPECT_EQ((std::vector<int32_t>{Game::getElementParam(22, 10), Game::getElementParam(22, 12),
                                        Game::getElementParam(22, 14)}),
                  c.stars)
            << c.name;
        for (int32_t i = 0; i < 16; ++i) {
            EXPECT_EQ((*statics.references.statistics)[i], 0) << c.name << " " << i;
        }
        EXPECT_EQ((*statics.references.statistics)[16], c.statistics.contains(16) ? c.statistics.at(16) : 0);
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << c.name;
    }
}

TEST_F(CaseScoreTest, TheRankStandsBesideTheCentredTitle) {
    Game::setElementRect(20, 4, 0, 30, 100, 20);
    Game::setElementRect(20, 5, 0, 50, 60, 25);
    setStatistics({{16, 1}});
    Game::computeCaseScore();
    auto rect = [](int32_t element) {
        Game::getElementRect(20, element);
        IntArray* r = statics.references.frameRect;
        return std::vector<int32_t>{(*r)[0], (*r)[1], (*r)[2], (*r)[3]};
    };
    EXPECT_EQ(rect(4), (std::vector<int32_t>{395, 30, 100, 20}))
        << "half the gap of 11 left of the middle (the texts have no font here), the rest kept";
    EXPECT_EQ(rect(5), (std::vector<int32_t>{406, 50, 60, 25})) << "the gap after the title, the rest kept";
    // Without any font table the pair is placed the same way.
    statics.references.fonts = nullptr;
    Game::setElementRect(20, 4, 0, 30, 100, 20);
    Game::computeCaseScore();
    EXPECT_EQ(rect(4), (std::vector<int32_t>{395, 30, 100, 20})) << "no font table";
}

// With a font and the title's and the rank's text packs among the data, the pair is centred by its
// texts' widths: the title (text 1 of pack 21) left of the middle, the rank (text 5 of pack 23)
// after it and the gap.
class CaseSummaryTitleTest : public DrawingTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = DrawingTest::gameData();
        packs[0][21] = buildTextPack({"", "ABCDEFGH"});
        packs[0][23] = buildTextPack({"", "", "", "", "", "XY"});
        return packs;
    }
    // The summary page's layers, the title and the rank side by side, and cleared statistics in
    // difficulty 1.
    void setUpSummaryPage() {
        GuiTables tables = guiTables();
        tables.layers[20] = guiLayerShorts(std::vector<GuiElementDefinition>(8));
        tables.layers[22] = guiLayerShorts(std::vector<GuiElementDefinition>(16));
        serve(tables);
        Game::loadGuiTables();
        for (int32_t element : {4, 5}) {
            Game::setElementRect(20, element, 0, 30, 100, 20);
        }
        for (int32_t i = 0; i < 17; ++i) {
            (*statics.references.statistics)[i] = 0;
        }
        (*statics.references.statistics)[16] = 1;
    }
};

TEST_F(CaseSummaryTitleTest, TheTitleAndTheRankAreCentredByTheirWidths) {
    setUpSummaryPage();
    Game::computeCaseScore();
    auto left = [](int32_t element) {
        Game::getElementRect(20, element);
        return (*statics.references.frameRect)[0];
    };
    // The title's 8 glyphs are 8 x 5 + 7 wide, the rank's 2 are 2 x 5 + 1.
    const int32_t title = 47;
    const int32_t rank = 11;
    EXPECT_EQ(left(4), 400 - (title + rank + 11) / 2);
    EXPECT_EQ(left(5), 400 - (title + rank + 11) / 2 + title + 11);
}

// The title's last character becomes the case's progress, and the title is measured with its codes
// before the pair is placed: a
// restore code at the title's start then takes the palette the title's own highlight code saved
// (palette 1, letter spacing 1), not the one saved before.
class CaseSummaryCodedTitleTest : public CaseSummaryTitleTest {
protected:
    std::vector<std::vector<Bytes>> gameData() const override {
        std::vector<std::vector<Bytes>> packs = CaseSummaryTitleTest::gameData();
        packs[0][21] = buildTextPack({"", "^hA^1^HZ"});
        return packs;
    }
};

TEST_F(CaseSummaryCodedTitleTest, TheTitlesDigitIsSetAndMeasuredBeforeThePlacing) {
    setUpSummaryPage();
    statics.savedFontPalette = 0;
    ObjectArray* flagTables = newObjectArray(0, 1);
    statics.references.flagTables = flagTables;
    ShortArray* caseFlags = newShortArray(24);
    (*statics.references.flagTables)[0] = caseFlags;
    (*caseFlags)[2 * 9] = 1;  // the case's progress is 2
    Game::setProgressDigit();
    ByteArray* title = Game::getText(21 << 8 | 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)[title->length - 1], '2') << "the progress as the title's last character";
    Game::computeCaseScore();
    Game::getElementRect(20, 5);
    // The title: "A" and the digit, each 5 wide plus a spacing of 1, less the first spacing: 11; the
    // rank 11 as before.
    EXPECT_EQ((*statics.references.frameRect)[0], 400 - (11 + 11 + 11) / 2 + 11 + 11);
}

TEST_F(CaseScoreTest, BestScoresOnlyRise) {
    setStatistics({{9, 1}, {13, 1}, {14, 1}, {16, 1}});  // 3000
    Game::computeCaseScore();
    setStatistics({{9, 1}, {16, 1}});  // 1500
    Game::computeCaseScore();
    EXPECT_EQ((*statics.references.progressValues)[0], 1500) << "the last score";
    EXPECT_EQ(bestScore(1, 0), 3000) << "the best one";
    EXPECT_EQ(bestScore(0, 0), 0);
    EXPECT_EQ(bestScore(2, 0), 0);
}

// The best score is kept only in the table of a known difficulty (0..2) that the game has: with no
// tables, too few, or a difficulty past them, the score is still given and no table changes.
TEST_F(CaseScoreTest, ABestScoreNeedsATableForItsDifficulty) {
    struct Case {
        const char* name;
        int32_t tables;  // -1: none at all
        int32_t difficulty;
        int32_t score;
    };
    const Case cases[] = {
        {"no tables", -1, 1, 3000},
        {"two tables, difficulty 2", 2, 2, 6000},
        {"four tables, difficulty 3", 4, 3, 0},
        {"four tables, difficulty -1", 4, -1, 0},
    };
    for (const Case& c : cases) {
        ObjectArray* tables = c.tables >= 0 ? newObjectArray(0, c.tables) : nullptr;
        for (int32_t t = 0; t < c.tables; ++t) {
            ShortArray* scores = newShortArray(4);
            (*tables)[t] = scores;
            (*scores)[0] = -1;
        }
        statics.references.modeValues = tables;
        setStatistics({{9, 1}, {13, 1}, {14, 1}, {16, c.difficulty}});
        Game::computeCaseScore();
        EXPECT_EQ((*statics.references.progressValues)[0], c.score) << c.name;
        for (int32_t t = 0; t < c.tables; ++t) {
            EXPECT_EQ(bestScore(t, 0), -1) << c.name << ", table " << t;
        }
    }
}

// Without a table of last scores, or with one too short for the band, the score is still the
// difficulty's best and the summary still opens.
TEST_F(CaseScoreTest, AScoreWithoutRoomForTheLastScoreIsStillTheBest) {
    for (const int32_t length : {-1, 0}) {
        ShortArray* last = length >= 0 ? newShortArray(length) : nullptr;
        statics.references.progressValues = last;
        (*static_cast<ShortArray*>((*statics.references.modeValues)[1]))[0] = 0;
        setStatistics({{9, 1}, {13, 1}, {14, 1}, {16, 1}});
        Game::computeCaseScore();
        EXPECT_EQ(bestScore(1, 0), 3000) << length;
        EXPECT_EQ(Game::getElementParam(20, 7), 6154) << length;
        EXPECT_EQ(Game::topStateId(), STATE_GUI_PAGE) << length;
    }
}

// The score lands in the rank band of the case's progress (the highest raised case flag 6..11 of
// table 0, bands 0..3), as the last score and as the difficulty's best; the last band has verdicts of
// its own.
TEST_F(CaseScoreTest, TheScoreGoesToTheBandOfTheCasesProgress) {
    const std::map<int32_t, int32_t> top = {{9, 1}, {13, 1}, {14, 1}, {16, 1}};  // 3000, the top at difficulty 1
    const std::map<int32_t, int32_t> middle = {{4, 1}, {5, 5}, {9, 1}, {16, 2}};  // 3500, the middle at difficulty 2
    const std::map<int32_t, int32_t> bottom = {{16, 2}};
    struct Case {
        const char* name;
        int32_t flag;  // the highest raised, -1 none
        const std::map<int32_t, int32_t>& statistics;
        int32_t band;
        int32_t score;
        int32_t verdict;
    };
    const Case cases[] = {
        {"no flag raised", -1, top, 0, 3000, 6154},
        {"flag 6", 6, top, 0, 3000, 6154},
        {"flag 8", 8, top, 0, 3000, 6154},
        {"flag 9", 9, top, 1, 3000, 6154},
        {"flag 10", 10, middle, 2, 3500, 6155},
        {"flag 10 at the bottom", 10, bottom, 2, 0, 6156},
        {"flag 11, the last band, at the top", 11, top, 3, 3000, 6162},
        {"flag 11 at the middle", 11, middle, 3, 3500, 6163},
        {"flag 11 at the bottom", 11, bottom, 3, 0, 6164},
    };
    for (const Case& c : cases) {
        ObjectArray* tables = newObjectArray(0, 1);
        statics.references.flagTables = tables;
        ShortArray* flags = newShortArray(24);
        (*statics.references.flagTables)[0] = flags;
        if (c.flag != -1) {
            (*flags)[2 * c.flag] = 1;
            (*flags)[2 * 6] = 1;  // a lower flag raised too
        }
        for (int32_t band = 0; band < 4; ++band) {
            (*statics.references.progressValues)[band] = -1;
            for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                (*static_cast<ShortArray*>((*statics.references.modeValues)[difficulty]))[band] = -1;
            }
        }
        setStatistics(c.statistics);
        const int32_t difficulty = c.statistics.at(16);
        Game::computeCaseScore();
        EXPECT_EQ(Game::getElementParam(20, 7), c.verdict) << c.name;
        for (int32_t band = 0; band < 4; ++band) {
            EXPECT_EQ((*statics.references.progressValues)[band], band == c.band ? c.score : -1)
                << c.name << ": the last score of band " << band;
            for (int32_t d = 0; d < 3; ++d) {
                EXPECT_EQ(bestScore(d, band), band == c.band && d == difficulty ? c.score : -1)
                    << c.name << ": the best score of difficulty " << d << ", band " << band;
            }
        }
    }
}

TEST_F(CaseScoreTest, MapProgressFollowsTheSignInFocus) {
    buildCardScene(2);  // hotspots 0 and 1 have ids 200 and 201
    ShortArray* table = newShortArray(kLocationCount * kLocationRecordSize);
    statics.references.locationTable = table;
    for (int32_t location = 0; location < kLocationCount; ++location) {
        (*table)[location * kLocationRecordSize + LOCATION_MAP_ACTOR] = -1;
    }
    struct Case {
        const char* name;
        int32_t location;
        int32_t signLocation;
        int32_t mapState;
        int32_t selected;
        int32_t cameraSpeed;
        bool countersShown;
    };
    const Case cases[] = {
        {"the sign's hotspot selected and the camera at rest", 1, 2, 1, 0, 0, true},
        {"another hotspot selected", 1, 2, 1, 1, 0, false},
        {"the camera still moving", 1, 2, 1, 0, 4, false},
        {"a location not yet on the map", 1, 2, 0, 0, 0, false},
        {"the sub-location host has no counters", 1, LOCATION_SUB_HOST, 1, 0, 0, false},
        {"nor has the interrogation room", 1, LOCATION_INTERROGATION, 1, 0, 0, false},
        {"the last location's sign", 1, kLocationCount - 1, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        for (int32_t location = 0; location < kLocationCount; ++location) {
            (*table)[location * kLocationRecordSize + LOCATION_MAP_ACTOR] = -1;
        }
        (*table)[c.signLocation * kLocationRecordSize + LOCATION_MAP_ACTOR] = 200;
        (*table)[c.signLocation * kLocationRecordSize + LOCATION_MAP_STATE] = static_cast<int16_t>(c.mapState);
        statics.currentLocation = c.location;
        statics.selectedActor = c.selected;
        statics.cameraSpeedX = c.cameraSpeed;
        Game::setElementParam(12, 14, 77);
        Game::hideElement(12, 12);
        (*statics.references.guiRedrawMode)[12] = 0;
        Game::updateMapProgress();
        EXPECT_EQ(Game::isElementVisible(12, 12), c.countersShown) << c.name << ": the flag counter";
        EXPECT_EQ(Game::isElementVisible(12, 13), !c.countersShown) << c.name;
        EXPECT_EQ(Game::isElementVisible(12, 14), !c.countersShown) << c.name;
        EXPECT_EQ(Game::getElementParam(12, 14), c.countersShown ? 77 : -1) << c.name;
        EXPECT_EQ((*statics.references.guiRedrawMode)[12], GUI_REDRAW_FULL) << c.name;
    }
    // Away from the map nothing changes.
    statics.currentLocation = 2;
    Game::hideElement(12, 13);
    (*statics.references.guiRedrawMode)[12] = 0;
    Game::updateMapProgress();
    EXPECT_FALSE(Game::isElementVisible(12, 13));
    EXPECT_EQ((*statics.references.guiRedrawMode)[12], 0);
}

}  // namespace
