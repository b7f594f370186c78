// The sample story's end game: from the harbour front to the city map and the harbour hall, where the
// pair game and the picture comparison are played to their end and won; the lighthouse's slider
// solved; and the report at the town hall, which ends the case through its summary, score and best
// scores pages once the witness has owned up, and which the mayor turns away before that.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/gui.h"
#include "game/game.h"
#include "game/screens/popup_menu.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "tests/game/game_statics.h"
#include "tests/game/story/chapters.h"
#include "tests/game/story/player_host.h"
#include "tests/support/sample_ids.h"
#include "tests/support/sample_story.h"

using namespace sample;

namespace {

class EndgameTest : public StoryTest {};

// The cards on the board in the order that turns up pair after pair: their symbol is their palette.
std::vector<int> pairOrder() {
    GameReferenceStatics& references = statics.references;
    auto* cards = static_cast<ObjectArray*>((*references.objectActors)[statics.sceneSlot]);
    const int count = statics.boardWidth * statics.boardHeight;
    std::vector<int> order;
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count && !taken[static_cast<std::size_t>(a)]; ++b) {
            auto palette = [cards](int i) {
                return world::word(static_cast<CActor*>((*cards)[i]), world::ObjectWord::palette);
            };
            if (!taken[static_cast<std::size_t>(b)] && palette(a) == palette(b)) {
                taken[static_cast<std::size_t>(a)] = taken[static_cast<std::size_t>(b)] = true;
                order.insert(order.end(), {a, b});
            }
        }
    }
    return order;
}

// A card's middle on the screen.
std::pair<int, int> cardCentre(int card) {
    const int across = statics.boardWidth;
    auto* row = static_cast<ObjectArray*>((*statics.references.cardPositions)[card / across]);
    auto* corner = static_cast<IntArray*>((*row)[card % across]);
    return {(*corner)[0] + 22, (*corner)[1] + 22};
}

int actorX(int id) { return world::word(CActor::findById(id), world::ActorWord::x); }

int actorState(int id) { return world::word(CActor::findById(id), world::ActorWord::state); }

int guiParam(int layer, int element) { return Game::getElementParam(layer, element); }

int guiType(int layer, int element) {
    ShortArray* elements = drawing::guiLayer(layer);
    return elements != nullptr ? drawing::elementField(elements, element, GuiElement::TYPE) : -1;
}

int progressValue(int band) {
    ShortArray* values = statics.references.progressValues;
    return values != nullptr && band < values->length ? (*values)[band] : -1;
}

// The word of the right softkey's button; empty without one.
std::string rightSoftkeyWord() {
    const ByteArray* label = statics.references.rightSoftkeyShown;
    if (label == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(&(*label)[0]), static_cast<std::size_t>(label->length));
}

// More ink of the slider's arrow in the left or right half of its zone (x0, 135, 50, 75): a triangle
// has the ink of its base on the side it points away from.
int arrowInkLeftMinusRight(const StoryTest& test, int x0) {
    constexpr uint16_t kArrowInk = rgb565(0xFFFFFF);
    return test.pixelsIn(x0, 135, 25, 75, kArrowInk) - test.pixelsIn(x0 + 25, 135, 25, 75, kArrowInk);
}

// The pair game's top bar: its timer strip lies 27 rows down, 24 rows high, and the bar's title (in
// the ink of the second font's palette 4, which its flags choose) stands whole in the rows above it,
// none of its ink on the strip.
void expectTitleAboveTimer(const StoryTest& test) {
    const uint16_t kTitleInk = rgb565(sampleFontInks(1)[4]);
    constexpr int kStripTop = 27;
    constexpr int kStripHeight = 24;
    EXPECT_GT(test.pixelsIn(0, 0, 800, kStripTop, kTitleInk), 100) << "the title above the timer strip";
    EXPECT_EQ(test.pixelsIn(0, kStripTop, 800, kStripHeight, kTitleInk), 0) << "the title over the timer strip";
    EXPECT_GT(test.pixelsIn(250, kStripTop + 6, 10, 13, rgb565(0xFFCC22)), 100) << "the timer's bar";
}

// A popup opened to its full size (the sample's are all 400 wide).
bool popupOpen() {
    return top() == STATE_POPUP_MENU && statics.popupWidth >= 400 * 256 &&
           statics.popupHeight >= statics.popupTargetHeight;
}

// What a place must show on the screen for the player to find it: at least `least` pixels of
// `colour` in the place's rectangle on the screen.
struct Look {
    const char* what;
    int x, y, w, h;
    uint32_t colour;
    int least;
};

void expectShown(const StoryTest& test, std::initializer_list<Look> looks) {
    for (const Look& look : looks) {
        EXPECT_GE(test.pixelsIn(look.x, look.y, look.w, look.h, rgb565(look.colour)), look.least) << look.what;
    }
}

// Where a wall repeats one tile of 32 x 32 pixels, the pixels of the rectangle (x, y, w, h) that are
// not the tile's pixel at the same place, the tile's top left corner being (tileX, tileY) on the
// screen: what is drawn over the wall that the wall does not hold.
int pixelsUnlikeTheTile(const StoryTest& test, int x, int y, int w, int h, int tileX, int tileY) {
    constexpr int kTile = 32;
    auto inTile = [](int at, int corner) { return corner + ((at - corner) % kTile + kTile) % kTile; };
    int unlike = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            unlike += test.shown(column, row) != test.shown(inTile(column, tileX), inTile(row, tileY)) ? 1 : 0;
        }
    }
    return unlike;
}

// The city map's places, each with its name on a plaque: the plaque's navy and its white letters in
// each sign's rectangle, which stays below the top bar.
constexpr uint32_t kPlaque = 0x17324D;
constexpr uint32_t kLetters = 0xFFFFFF;
void expectNamedPlaces(const StoryTest& test) {
    expectShown(test, {{"the office's plaque", 128, 224, 96, 64, kPlaque, 1000},
                       {"the office's name", 128, 224, 96, 64, kLetters, 100},
                       {"the hall's plaque", 384, 192, 96, 64, kPlaque, 1000},
                       {"the hall's name", 384, 192, 96, 64, kLetters, 100},
                       {"the lighthouse's plaque", 640, 160, 96, 96, kPlaque, 1000},
                       {"the lighthouse's name", 640, 160, 96, 96, kLetters, 100},
                       {"the town hall's plaque", 224, 96, 96, 64, kPlaque, 1000},
                       {"the town hall's name", 224, 96, 96, 64, kLetters, 100}});
}

}  // namespace

void addEndgameStops(StoryTest& test, std::vector<StoryStop>& stops) {
    // From the hallway back out to the harbour front, which the view enters at its left end, with the
    // town map on the crates in view.
    stops.back().act = tapAtScene(36, 250);
    stops.push_back(loadingStop("harbour front", kHarbourOffice));
    stops.push_back({.name = "harbour front",
                     .reached = [] { return inViewAtRest(kHarbourOffice) && statics.viewCentreX == 400; },
                     .act = {},
                     .litX = 160,
                     .litY = 256,
                     .check =
                         [&test] {
                             // The town map is a board showing the town's land and sea; the counter window (the one
                             // under the awning) is lit, unlike the office's other windows.
                             expectShown(test, {{"the town map's land", 128, 224, 64, 64, 0x7DAF5C, 300},
                                                {"the town map's sea", 128, 224, 64, 64, 0x2E86C1, 100},
                                                {"the lit counter window", 512, 192, 32, 32, 0xFFE066, 200}});
                             EXPECT_EQ(test.pixelsIn(416, 192, 32, 32, rgb565(0xFFE066)), 0) << "an ordinary window";
                         }});
    // The town map on its board, whose hotspot the harbour front shows at (128, 224, 64, 64).
    stops.back().act = tapAt(160, 256);
    stops.push_back(loadingStop("city map", kCityMap));
    stops.push_back({.name = "city map",
                     .reached = [] { return inViewAtRest(kCityMap); },
                     .act = tapAt(432, 224),
                     .litX = 100,
                     .litY = 150,
                     .check = [&test] { expectNamedPlaces(test); }});
    stops.push_back(loadingStop("hall", kHarbourHall));
    stops.push_back({.name = "hall",
                     .reached = [] { return inViewAtRest(kHarbourHall); },
                     .act = tapAt(192, 224),
                     .litX = 100,
                     .litY = 150});
    stops.push_back(loadingStop("card table", kCardTable));
    // What the stops learn on the way and use later: the order of the cards, and the games' rating
    // with the difficulty's factor before the case's end counts them.
    struct Seen {
        std::vector<int> order;
        int gamesRating = -1;
        int factor = 0;
    };
    auto seen = std::make_shared<Seen>();
    // The board of cards as dealt: each pair is turned up card after card, each card clicked.
    auto clickCard = [seen](int turn) {
        return [seen, turn] {
            if (turn < static_cast<int>(seen->order.size())) {
                const auto [x, y] = cardCentre(seen->order[static_cast<std::size_t>(turn)]);
                tapAt(x, y)();
            }
        };
    };
    stops.push_back({.name = "cards dealt",
                     .reached = [] { return top() == STATE_PAIR_GAME && statics.minigamePhase == -1; },
                     .act = clickCard(0),
                     .litX = 400,
                     .litY = 220,
                     .check =
                         [seen, &test] {
                             expectTitleAboveTimer(test);
                             seen->order = pairOrder();
                             EXPECT_EQ(static_cast<int>(seen->order.size()), statics.boardWidth * statics.boardHeight);
                             EXPECT_EQ(statics.cardsLeft, statics.boardWidth * statics.boardHeight);
                         }});
    // A board holds 12 to 20 cards as the difficulty asks; the turns past it are passed at once.
    for (int turn = 0; turn < 20; ++turn) {
        stops.push_back({.name = "card " + std::to_string(turn + 1) + " turned",
                         .reached =
                             [seen, turn] {
                                 if (turn >= static_cast<int>(seen->order.size())) {
                                     return true;
                                 }
                                 const bool second = turn % 2 == 1;
                                 return top() != STATE_LOADING_PROGRAM &&
                                        (second ? statics.firstCard == -1
                                                : statics.firstCard == seen->order[static_cast<std::size_t>(turn)]);
                             },
                         .act = clickCard(turn + 1),
                         .litX = -1,
                         .litY = -1});
    }
    // The last pair wins the game, which a notification tells.
    stops.push_back(
        {.name = "pairs won", .reached = popupOpen, .act = tapAt(400, 225), .litX = 300, .litY = 225, .check = [] {
             EXPECT_EQ(statics.cardsLeft, 0);
             EXPECT_EQ(statics.minigamePhase, 5);
         }});
    // The right softkey leaves the table, and the game's result is counted.
    stops.push_back({.name = "board cleared",
                     .reached = [] { return top() == STATE_PAIR_GAME && statics.minigamePhase == 5; },
                     .act = tapAt(750, 440),
                     .litX = 400,
                     .litY = 220,
                     .check = [&test] { expectTitleAboveTimer(test); }});
    stops.push_back(loadingStop("back to the hall", kHarbourHall));
    stops.push_back({.name = "hall again",
                     .reached = [] { return inViewAtRest(kHarbourHall); },
                     .act = tapAt(560, 192),
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [] {
                             EXPECT_EQ(statistic(STAT_PAIRS_WON), 1) << "a pair game won";
                             EXPECT_EQ(statistic(STAT_PAIRS_LOST), 0) << "no pair game lost";
                             EXPECT_GT(statistic(STAT_PAIR_RATINGS), 0) << "the rating of the game won";
                         }});

    // The picture wall opens the case file on the old chart, whose page button starts the comparison.
    stops.push_back(
        {.name = "chart in the case file",
         .reached =
             [] { return top() == STATE_PAGED_BROWSER && statics.browserPage == 0 && statics.browserObject == kChart; },
         .act = tapAt(400, 434),
         .litX = -1,
         .litY = -1,
         .check =
             [&test] {
                 // The page's band (0x235) holds the chart's picture and its known line.
                 constexpr uint16_t kBand = rgb565(0x223355);
                 const uint16_t band = test.shown(16, 234);
                 EXPECT_EQ(band, kBand) << "the band";
                 EXPECT_GT(test.pixelsNotIn(22, 243, 64, 64, band), 1000) << "the chart's picture";
                 // Its line in the case file's grey ink.
                 constexpr uint16_t kLineInk = rgb565(0xB4B4B4);
                 EXPECT_GT(test.pixelsIn(100, 244, 673, 100, kLineInk), 100) << "the chart's line";
             }});
    stops.push_back(loadingStop("picture wall", kPictureWall));
    // The look: the chart and a copy side by side while the timer runs, then the question.
    stops.push_back({.name = "pictures shown",
                     .reached = [] { return top() == STATE_PICTURE_COMPARISON && statics.minigameRunning != 0; },
                     .act = {},
                     .litX = 300,
                     .litY = 230,
                     .check =
                         [&test] {
                             EXPECT_EQ(statics.minigameObject, 26);
                             ASSERT_NE(statics.references.compareObjects, nullptr);
                             EXPECT_EQ(statics.references.compareObjects->length, 3) << "the chart and its two copies";
                             // The look shows the pictures as they are: the chart (144 x 144 at x 236) on its
                             // paper with its coast, and the copy (at x 420) like it to the pixel, so that
                             // "The same picture" is what the eye sees.
                             constexpr uint16_t kPaper = rgb565(0xF4E9C8);
                             constexpr uint16_t kCoast = rgb565(0x2E86C1);
                             EXPECT_GT(test.pixelsIn(236, 162, 144, 144, kPaper), 144 * 144 / 2) << "the chart's paper";
                             EXPECT_GT(test.pixelsIn(236, 162, 144, 144, kCoast), 1000) << "the chart's coast";
                             int differing = 0;
                             for (int y = 162; y < 162 + 144; ++y) {
                                 for (int x = 0; x < 144; ++x) {
                                     differing += test.shown(236 + x, y) != test.shown(420 + x, y) ? 1 : 0;
                                 }
                             }
                             EXPECT_EQ(differing, 0) << "pixels where the copy differs from the chart";
                         }});
    stops.push_back({.name = "answer asked", .reached = popupOpen, .act = tapAt(400, 217), .litX = 300, .litY = 217});
    // The same picture: the answer is right, and the comparison then closes with its result. The
    // first notice's words, which also stand before a next picture when an answer is right and more
    // remain, promise no picture that does not follow.
    stops.push_back({.name = "answer right",
                     .reached = [] { return popupOpen() && Game::getObjectState(kChart) == 0x208; },
                     .act = tapAt(400, 225),
                     .litX = 300,
                     .litY = 225,
                     .check =
                         [] {
                             const int topIndex = statics.menuDepth - 1;
                             const int title =
                                 (*statics.references.menuStack)[topIndex * MenuTemplate::SIZE + MenuTemplate::title];
                             const std::string words = textOf(title);
                             EXPECT_FALSE(words.find("next") != std::string::npos && statics.minigamePhase != 3)
                                 << "\"" << words << "\" with no next picture to come";
                         }});
    stops.push_back(
        {.name = "same picture found", .reached = popupOpen, .act = tapAt(400, 225), .litX = 300, .litY = 225});
    stops.push_back(loadingStop("back from the pictures", kHarbourHall));
    stops.push_back({.name = "hall after the pictures",
                     .reached = [] { return inViewAtRest(kHarbourHall); },
                     .act = tapAt(32, 272),
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [&test] {
                             EXPECT_EQ(statistic(STAT_COMPARISONS_WON), 1) << "a comparison won";
                             EXPECT_EQ(statistic(STAT_COMPARISONS_LOST), 0) << "no comparison lost";
                             expectShown(test, {{"the way out's door", 0, 224, 64, 96, 0x3A2418, 1000}});
                         }});

    // Out to the map and up the lighthouse, where the lens carriage opens the slider.
    stops.push_back(loadingStop("city map again", kCityMap));
    // The map comes back with the sign of the place left in focus.
    stops.push_back({.name = "city map again",
                     .reached = [] { return inViewAtRest(kCityMap); },
                     .act = tapAt(688, 208),
                     .litX = 100,
                     .litY = 150,
                     .check = [] { EXPECT_TRUE(onHotspot(kHallSign)) << "the hall's sign"; }});
    stops.push_back(loadingStop("lighthouse", kLighthouse));
    stops.push_back({.name = "lighthouse",
                     .reached = [] { return inViewAtRest(kLighthouse); },
                     .act = tapAt(540, 259),
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [&test] {
                             expectShown(test, {{"the stairs' steps", 0, 192, 96, 128, 0xFFFFFF, 60},
                                                {"the lens on its carriage", 512, 224, 96, 64, 0x9CC3E0, 100},
                                                {"the carriage's rail", 512, 224, 96, 64, 0xFFE066, 60}});
                             // Nothing stands in the lamp room: the window's frame left of the stairs'
                             // way up is square after square, the bricks above the stairs brick after brick.
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 96, 128, 32, 160, 96, 128), 0)
                                 << "over the window's frame";
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 0, 64, 96, 128, 0, 64), 0) << "over the bricks";
                         }});
    // The slider: its arrows point the way they move the lens, "Back" leaves it as it leaves the other
    // games, and the lamp room fills the scene band up to the top bar. The right arrow held moves the
    // lens right, the left one back; "Back" leaves the lens where it is, and the lens carriage opens
    // the slider again.
    stops.push_back({.name = "slider",
                     .reached = [] { return top() == STATE_SLIDER && !Game::isAnyScriptRunning(); },
                     .act = pressAt(775, 170),
                     .litX = 400,
                     .litY = 200,
                     .check =
                         [&test] {
                             EXPECT_EQ(actorX(kLensCarriage), 450);
                             EXPECT_GT(arrowInkLeftMinusRight(test, 750), 200) << "the right arrow points right";
                             EXPECT_LT(arrowInkLeftMinusRight(test, 700), -200) << "the left arrow points left";
                             EXPECT_EQ(rightSoftkeyWord(), "Back");
                             EXPECT_EQ(textOf(Game::getElementParam(GUI_LAYER_BAR, GUI_BAR_TEXT)), "Hold an arrow")
                                 << "the bar's plate says how the lens moves";
                             EXPECT_EQ(test.pixelsIn(0, 64, 800, 4, 0), 0) << "a black strip under the top bar";
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 96, 128, 32, 160, 96, 128), 0)
                                 << "over the window's frame";
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 0, 64, 96, 128, 0, 64), 0) << "over the bricks";
                         }});
    stops.push_back({.name = "lens moved right",
                     .reached = [] { return top() == STATE_SLIDER && actorX(kLensCarriage) >= 450 + 40; },
                     .act =
                         [] {
                             player().letGo();
                             player().hold(725, 170);
                         },
                     .litX = 400,
                     .litY = 200,
                     .frames = 1});
    auto movedBack = std::make_shared<int>(-1);
    stops.push_back({.name = "lens moved left",
                     .reached =
                         [movedBack] {
                             if (*movedBack < 0) {
                                 *movedBack = actorX(kLensCarriage);
                             }
                             return top() == STATE_SLIDER && actorX(kLensCarriage) <= *movedBack - 20;
                         },
                     .act = [] { player().letGo(); },
                     .litX = 400,
                     .litY = 200,
                     .frames = 1});
    stops.push_back({.name = "lens let go",
                     .reached = [] { return top() == STATE_SLIDER && !player().holding(); },
                     .act = tapAt(750, 440),
                     .litX = 400,
                     .litY = 200});
    stops.push_back({.name = "lighthouse after the slider",
                     .reached = [] { return inViewAtRest(kLighthouse); },
                     .act = tapAt(540, 259),
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [] {
                             EXPECT_GT(actorX(kLensCarriage), 450) << "the lens where it was left";
                             EXPECT_EQ(rightSoftkeyWord(), "Menu");
                             // Left on its way, the lens lights nothing when it is clicked here.
                             EXPECT_EQ(actorState(kLighthouseLens) & 0x2, 0) << "the lens picked outside the slider";
                         }});
    stops.push_back({.name = "slider again",
                     .reached = [] { return top() == STATE_SLIDER && !Game::isAnyScriptRunning(); },
                     .act = pressAt(775, 170),
                     .litX = 400,
                     .litY = 200});
    stops.push_back({.name = "lamp lit",
                     .reached = [] { return top() == STATE_LOCATION_VIEW && actorState(kLighthouseBeam) == 4; },
                     .act = tapAt(48, 256),
                     .litX = 400,
                     .litY = 200,
                     .check =
                         [&test] {
                             EXPECT_EQ(statics.currentLocation, kLighthouse);
                             EXPECT_GE(actorX(kLensCarriage), 450 + 160) << "the carriage moved right";
                             EXPECT_EQ(actorX(kLighthouseLens) - actorX(kLensCarriage), 535 - 450)
                                 << "the lens moved with it";
                             EXPECT_EQ(test.shown(620, 256), 0xFF94) << "the beam";
                         }});

    // Down the stairs, to the town hall on the map, where the report at the mayor's desk ends the
    // case: its summary (page 20), the score (page 22) and the best scores (page 23).
    stops.push_back(loadingStop("city map for the town hall", kCityMap));
    stops.push_back({.name = "city map for the town hall",
                     .reached = [] { return inViewAtRest(kCityMap); },
                     .act = tapAt(272, 112),
                     .litX = 100,
                     .litY = 150,
                     .check = [] { EXPECT_TRUE(onHotspot(kLighthouseSign)) << "the lighthouse's sign"; }});
    stops.push_back(loadingStop("town hall", kTownHall));
    stops.push_back({.name = "town hall",
                     .reached = [] { return inViewAtRest(kTownHall); },
                     .act = tapAt(400, 240),
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [seen, &test] {
                             // The mayor's desk (its hotspot at 320, 192, 160, 96 on the screen) is a desk
                             // with papers on it, and the way out a door.
                             expectShown(test, {{"the papers on the mayor's desk", 320, 192, 160, 96, 0xFFE8A0, 100},
                                                {"the way out's door", 0, 192, 64, 128, 0x3A2418, 1000}});
                             // Nothing else is in the hall: the panelled wall is panel after panel on
                             // both sides of the desk (whose corner marks lie within 8 pixels of it).
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 64, 64, 248, 224, 96, 96), 0) << "left of the desk";
                             EXPECT_EQ(pixelsUnlikeTheTile(test, 488, 64, 312, 224, 96, 96), 0) << "right of the desk";
                             // The games' rating: the pair game's and a comparison won, the mean of the two.
                             seen->gamesRating = (statistic(STAT_PAIR_RATINGS) + 100) / 2;
                             const int factors[] = {25, 50, 100};
                             seen->factor = factors[statistic(STAT_GAME_MODE)];
                         }});
    stops.push_back({.name = "case closed",
                     .reached = [] { return onPage(GUI_PAGE_CASE_RESULT); },
                     .act = tapAt(50, 440),
                     .litX = 400,
                     .litY = 240,
                     .check =
                         [] {
                             EXPECT_EQ(Game::caseProgress(), 4);
                             EXPECT_EQ(textOf(0x1501), "Stage 4");
                             EXPECT_GE(guiParam(GUI_PAGE_CASE_RESULT, GUI_RESULT_VERDICT), 0x1812)
                                 << "a verdict of the case's last stage";
                             EXPECT_LE(guiParam(GUI_PAGE_CASE_RESULT, GUI_RESULT_VERDICT), 0x1814)
                                 << "a verdict of the case's last stage";
                         }});
    // On the middle difficulty the first case closed shows the mayor's thanks before the score, with
    // its own "Done"; the other difficulties go straight on to the score.
    stops.push_back({.name = "the mayor's thanks",
                     .reached =
                         [] {
                             return onPage(GUI_PAGE_SECOND_TIP_PICTURE) ||
                                    (statistic(STAT_GAME_MODE) != 1 && onPage(GUI_PAGE_SUMMARY));
                         },
                     .act =
                         [] {
                             if (onPage(GUI_PAGE_SECOND_TIP_PICTURE)) {
                                 tapAt(50, 440)();
                             }
                         },
                     .litX = -1,
                     .litY = -1,
                     .check =
                         [&test] {
                             if (!onPage(GUI_PAGE_SECOND_TIP_PICTURE)) {
                                 return;
                             }
                             // The page's words in the white of the case's pages, clear of the portrait.
                             EXPECT_GT(test.pixelsIn(0, 60, 520, 40, 0xFFFF), 100) << "the page's title";
                             EXPECT_GT(test.pixelsIn(0, 360, 520, 30, 0xFFFF), 100) << "what comes next";
                         }});
    stops.push_back({.name = "score",
                     .reached = [] { return onPage(GUI_PAGE_SUMMARY) && statics.ratingStep >= 10; },
                     .act = tapAt(50, 440),
                     .litX = 460,
                     .litY = 360,
                     .check =
                         [seen] {
                             EXPECT_GE(progressValue(3), 30 * seen->gamesRating * seen->factor / 100)
                                 << "the score kept for the case's last stage";
                             EXPECT_EQ(guiParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_RATING), progressValue(3))
                                 << "the score shown";
                             EXPECT_EQ(guiParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_GAME_STARS), (seen->gamesRating + 5) / 10)
                                 << "the games' stars";
                             EXPECT_EQ(statistic(STAT_PAIRS_WON), 0) << "the statistics start again";
                             EXPECT_EQ(guiType(GUI_PAGE_SUMMARY, GUI_SUMMARY_RATING), GUI_TYPE_GROUPED_NUMBER)
                                 << "the score's digits grouped as the best scores page groups them";
                             EXPECT_EQ(guiType(GUI_PAGE_MODE, 21), GUI_TYPE_GROUPED_NUMBER) << "the best scores' total";
                             EXPECT_EQ(textOf(0x1805).back(), ' ') << "a space between the difficulty's label and name";
                         }});
    // The page changes the difficulty on a tap in (166, 120) or (550, 120), 83 x 75: each shows an
    // arrow there pointing its way (more ink at its base than at its tip).
    stops.push_back({.name = "best scores",
                     .reached = [] { return onPage(GUI_PAGE_MODE); },
                     .act = tapAt(50, 440),
                     .litX = -1,
                     .litY = -1,
                     .check =
                         [&test] {
                             constexpr uint16_t kArrowInk = rgb565(0x80C8FF);
                             constexpr int kHalf = 41;
                             const int leftBase = test.pixelsIn(166 + kHalf, 120, kHalf, 75, kArrowInk);
                             const int leftTip = test.pixelsIn(166, 120, kHalf, 75, kArrowInk);
                             const int rightBase = test.pixelsIn(550, 120, kHalf, 75, kArrowInk);
                             const int rightTip = test.pixelsIn(550 + kHalf, 120, kHalf, 75, kArrowInk);
                             EXPECT_GT(leftBase, leftTip + 50) << "the arrow that lowers the difficulty";
                             EXPECT_GT(rightBase, rightTip + 50) << "the arrow that raises the difficulty";
                         }});
    stops.push_back({.name = "town hall after the case",
                     .reached = [] { return inViewAtRest(kTownHall); },
                     .act = {},
                     .litX = 100,
                     .litY = 150});
}

namespace {

TEST_F(EndgameTest, TheMapLeadsToBothGamesAndTheSliderAndTheReportEndsTheCaseWithItsScore) {
    // The report needs the witness's confession, which the casework brings.
    std::vector<StoryStop> stops = openingStops();
    addCaseworkStops(*this, stops);
    addEndgameStops(*this, stops);
    // The door on the left, drawn in dark wood where the player clicks it, leads out to the map.
    stops.back().act = tapAt(16, 240);
    stops.back().check = [this] { EXPECT_EQ(shown(16, 240), rgb565(0x3A2418)) << "the door out to the town"; };
    stops.push_back(loadingStop("city map after the case", kCityMap));
    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

// The mayor takes no report while the case is unknown: right after a new game his desk answers with
// his question, tapped away, and the case stays open.
TEST_F(EndgameTest, TheDeskTakesNoReportBeforeTheWitnessOwnsUp) {
    std::vector<StoryStop> stops = openingStops();
    stops.back().act = tapAt(160, 256);
    stops.push_back(loadingStop("city map", kCityMap));
    stops.push_back({.name = "city map",
                     .reached = [] { return inViewAtRest(kCityMap); },
                     .act = tapAt(272, 112),
                     .litX = 100,
                     .litY = 150});
    stops.push_back(loadingStop("town hall", kTownHall));
    stops.push_back({.name = "town hall",
                     .reached = [] { return inViewAtRest(kTownHall); },
                     .act = tapAt(400, 240),
                     .litX = 100,
                     .litY = 150});
    stops.push_back({.name = "the mayor's question",
                     .reached = popupOpen,
                     .act = tapAt(400, 230),
                     .litX = 300,
                     .litY = 225,
                     .check = [this] {
                         EXPECT_EQ(Game::getFlagLevel(kCaseSolvedFlag), 0) << "no report taken";
                         EXPECT_GT(pixelsIn(200, 150, 400, 160, 0xFFFF), 200) << "the mayor's words";
                     }});
    stops.push_back({.name = "town hall again",
                     .reached = [] { return inViewAtRest(kTownHall); },
                     .act = {},
                     .litX = 100,
                     .litY = 150,
                     .check =
                         [] {
                             EXPECT_LT(Game::caseProgress(), 4) << "the case still open";
                             EXPECT_EQ(Game::getFlagLevel(kCaseSolvedFlag), 0);
                         }});
    const StoryRun run = play(stops);

    expectPlayedThrough(run, stops);
}

}  // namespace
