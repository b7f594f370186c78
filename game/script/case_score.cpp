// The case summary at the end of a case, the city map's progress counters and the overlay's clue and
// flag counters.
//
// The summary rates the statistics the game collected: A the item choices, B the mini-games, C the
// investigation (evidence, approaches and topics), each 0..100, into a score weighted by the
// difficulty (at most 8500 at difficulty 2). The score is kept per rank band, the band being the
// case progress: the last one in progressValues and the best one per difficulty in modeValues, both
// saved with the game.
#include <algorithm>
#include <iterator>

#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/script/script.h"
#include "game/world/actor.h"
#include "game/world/location.h"

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Percent of the raw score kept at difficulty 0, 1 and 2. Full ratings give a raw 8500, so the
// highest scores are 2125, 4250 and 8500.
constexpr int32_t kDifficultyFactor[] = {25, 50, 100};
constexpr int32_t kBands = 4;
// Both verdict limits are for the full factor of 100 and are scaled by the difficulty before
// comparing: at difficulty 1 they become 3000 and 1750.
constexpr int32_t kTopVerdictScore = 6000;
constexpr int32_t kMiddleVerdictScore = 3500;
// Verdicts, best first; the last band has texts of its own.
constexpr int32_t kVerdicts[] = {6154, 6155, 6156};
constexpr int32_t kLastBandVerdicts[] = {6162, 6163, 6164};

// The title "<case> <digit>" and the rank word beside it, centred on x 400 with a gap of 11.
constexpr int32_t kSummaryTitleText = (21 << 8) | 1;
// A text id is the pack number in the high byte and the text's place in that pack in the low byte,
// here text 5 of pack 23.
constexpr int32_t kRankText = (23 << 8) | 5;
constexpr int32_t kSummaryTitlePalette = 20;
constexpr int32_t kRankPalette = 4;
constexpr int32_t kTitleGap = 11;

// updateMapProgress skips these locations when it looks for the sign in focus.
constexpr int32_t kLocationsWithoutSign[] = {LOCATION_SUB_HOST, LOCATION_INTERROGATION};

// The overlay's counters' lit icons, and the last stage whose flags the flag counter counts.
constexpr int32_t kClueIconLit = 16;
constexpr int32_t kFlagIconLit = 20;
constexpr int32_t kLastStage = 4;

// The division truncates, so 2 of 3 gives 66. A whole of 0 gives 0 instead of dividing by zero.
int32_t percentClamped(int32_t part, int32_t whole) { return whole != 0 ? std::clamp(part * 100 / whole, 0, 100) : 0; }

struct Ratings {
    int32_t items;
    int32_t games;
    int32_t investigation;
};

// Reads the collected statistics without changing them, so it has to run before clearStatistics. A
// category with nothing recorded rates 0.
Ratings rate() {
    Ratings ratings{};
    if (statistic(STAT_ITEM_CHOICES) >= 1) {
        ratings.items = percentClamped(statistic(STAT_RIGHT_ITEMS), statistic(STAT_ITEM_CHOICES));
    }
    // A won comparison counts 100; each lost one takes 30, at most 100 per won comparison.
    const int32_t won = statistic(STAT_PAIRS_WON) + statistic(STAT_COMPARISONS_WON);
    if (won >= 1) {
        // The mean is taken over pairs and comparisons together. With 2 pairs won rated 150 in sum
        // and 1 comparison won it is (150 + 100) / 3 = 83; 3 lost pairs take 15 and 1 lost
        // comparison takes 30, which leaves 38.
        const int32_t mean = (statistic(STAT_PAIR_RATINGS) + 100 * statistic(STAT_COMPARISONS_WON)) / won;
        const int32_t pairPenalty = std::min(5 * statistic(STAT_PAIRS_LOST), 100 * statistic(STAT_PAIRS_WON));
        const int32_t comparisonPenalty =
            std::min(30 * statistic(STAT_COMPARISONS_LOST), 100 * statistic(STAT_COMPARISONS_WON));
        ratings.games = std::clamp(mean - pairPenalty - comparisonPenalty, 0, 100);
    }
    // Evidence and approaches count equally, but only the parts that took place enter the mean, so
    // a case without approaches is not pulled down by a zero.
    int32_t parts = 0;
    int32_t sum = 0;
    if (statistic(STAT_EVIDENCE_SHOWN) + statistic(STAT_TOPICS_ASKED) > 0) {
        // A piece of evidence shown weighs 100 and a topic asked 50. With 4 shown, 2 asked and 3
        // right, weighed is 500 and the part is 30000 / 500 = 60.
        const int32_t weighed = 100 * statistic(STAT_EVIDENCE_SHOWN) + 50 * statistic(STAT_TOPICS_ASKED);
        sum += weighed != 0 ? std::clamp(10000 * statistic(STAT_RIGHT_EVIDENCE) / weighed, 0, 100) : 0;
        parts += 1;
    }
    if (statistic(STAT_APPROACHES) > 0) {
        sum += percentClamped(statistic(STAT_RIGHT_APPROACHES), statistic(STAT_APPROACHES));
        parts += 1;
    }
    ratings.investigation = parts > 0 ? sum / parts : 0;
    return ratings;
}

// A missing array or an index outside it drops the write. The value is narrowed to 16 bits, which
// the highest score of 8500 fits.
void setShort(ShortArray* values, int32_t index, int32_t value) {
    if (values != nullptr && index >= 0 && index < values->length) {
        (*values)[index] = static_cast<int16_t>(value);
    }
}

Sprite* firstFont() {
    ObjectArray* fonts = references.fonts;
    return fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
}

// The width comes back through Sprite::statics.measuredWidth, which the next measurement replaces,
// so it is returned right after measuring. Palette and spacing are set on the font first so that
// the measurement uses them. A missing font or text counts as width 0.
int32_t textWidth(Sprite* font, int32_t textId, int32_t palette) {
    ByteArray* text = Game::getText(textId);
    if (font == nullptr || text == nullptr) {
        return 0;
    }
    Sprite::setCurrentPalette(font, palette);
    Game::setFontSpacing(font);
    Sprite::measureString(font, text, true);
    return Sprite::statics.measuredWidth;
}

// Centres the two texts as one block. Widths 200 and 89 with the gap of 11 make 300, so the title
// starts at 250 and the rank at 461, ending at 550.
void placeTitle() {
    Game::loadTextPack(kSummaryTitleText >> 8);
    Game::loadTextPack(kRankText >> 8);
    Sprite* font = firstFont();
    const int32_t title = textWidth(font, kSummaryTitleText, kSummaryTitlePalette);
    const int32_t rank = textWidth(font, kRankText, kRankPalette);
    const int32_t half = (title + rank + kTitleGap) / 2;
    const int32_t xs[] = {400 - half, 400 - half + title + kTitleGap};
    const int32_t elements[] = {GUI_RESULT_TITLE, GUI_RESULT_RANK};
    for (int32_t i = 0; i < 2; ++i) {
        // getElementRect leaves its answer in the shared frameRect, so each element's rectangle is
        // fetched just before it is used. Only the x position is replaced; the other three values
        // are written back as read.
        Game::getElementRect(GUI_PAGE_CASE_RESULT, elements[i]);
        IntArray* rect = references.frameRect;
        Game::setElementRect(GUI_PAGE_CASE_RESULT, elements[i], xs[i], (*rect)[1], (*rect)[2], (*rect)[3]);
    }
}

// True when the location's sign is the selected hotspot and the camera has stopped. A record that
// does not fit the table, a sign of -1, a map state below 1 or a sign without an actor answers
// false before the selection is compared.
bool isMapSignInFocus(int32_t location) {
    ShortArray* table = references.locationTable;
    const int32_t record = location * kLocationRecordSize;
    if (table == nullptr || record + kLocationRecordSize > table->length) {
        return false;
    }
    const int32_t sign = (*table)[record + LOCATION_MAP_ACTOR];
    if (sign == -1 || (*table)[record + LOCATION_MAP_STATE] < 1 || CActor::findById(sign) == nullptr) {
        return false;
    }
    return CActor::findHotspotIndexById(sign) == statics.selectedActor && Game::isCameraAtRest();
}

ShortArray* shortList(ObjectArray* lists, int32_t index) {
    return lists != nullptr && index >= 0 && index < lists->length ? static_cast<ShortArray*>((*lists)[index])
                                                                   : nullptr;
}

// The offset is computed in 64 bits so that a large object number cannot overflow before the
// bounds check. An object outside the table reads as 0, which updateCaseCounter counts as open.
int32_t caseObjectWord(int32_t object, int32_t word) {
    ShortArray* objects = references.caseObjects;
    const int64_t at = static_cast<int64_t>(object) * kCaseObjectWords + word;
    return objects != nullptr && object >= 0 && at < objects->length ? (*objects)[static_cast<int32_t>(at)] : 0;
}

// Both ends are included, so callers rely on the element ids between first and last being
// consecutive.
void setShown(int32_t layer, int32_t first, int32_t last, bool shown) {
    for (int32_t element = first; element <= last; ++element) {
        if (shown) {
            Game::showElement(layer, element);
        } else {
            Game::hideElement(layer, element);
        }
    }
}

}  // namespace

// Overwrites the last byte of the loaded title in place, so the text must end in a placeholder
// character. One character is written, which is a digit only for a progress of 0 to 9.
void Game::setProgressDigit() {
    ObjectArray* texts = loadTextPack(kSummaryTitleText >> 8);
    ByteArray* text = texts != nullptr && (kSummaryTitleText & 0xFF) < texts->length
                          ? static_cast<ByteArray*>((*texts)[kSummaryTitleText & 0xFF])
                          : nullptr;
    if (text == nullptr || text->length < 1) {
        return;
    }
    (*text)[text->length - 1] = static_cast<int8_t>('0' + caseProgress());
    if (Sprite* font = firstFont(); font != nullptr) {
        Sprite::measureString(font, text, true);
    }
}

// Rates the statistics, stores the score, clears the statistics and then fills and opens the
// result page. Ratings and difficulty are read first because both come from the statistics being
// cleared.
void Game::computeCaseScore() {
    const Ratings ratings = rate();
    const int32_t difficulty = statistic(STAT_GAME_MODE);
    const bool knownDifficulty = difficulty >= 0 && difficulty < 3;
    const int32_t factor = knownDifficulty ? kDifficultyFactor[difficulty] : 0;
    // Ratings of 80, 70 and 60 at difficulty 1 give (2000 + 3900) * 50 / 100 = 2950. That is just
    // under the scaled top limit of 3000, so the second verdict is chosen.
    const int32_t score = (25 * ratings.items + 30 * (ratings.games + ratings.investigation)) * factor / 100;
    // Progress 1 to 4 maps to bands 0 to 3; values below or above are held at the nearest band.
    const int32_t band = std::clamp(caseProgress() - 1, 0, kBands - 1);
    // The last score is replaced even by a lower one, while the best score below changes only when
    // it is beaten.
    setShort(references.progressValues, band, score);
    // A restored difficulty outside 0..2 has no table of best scores.
    ObjectArray* best = references.modeValues;
    if (knownDifficulty && best != nullptr && difficulty < best->length) {
        auto* scores = static_cast<ShortArray*>((*best)[difficulty]);
        if (scores != nullptr && band < scores->length && score > (*scores)[band]) {
            (*scores)[band] = static_cast<int16_t>(score);
        }
    }
    clearStatistics();
    const int32_t* verdicts = band == kBands - 1 ? kLastBandVerdicts : kVerdicts;
    const int32_t verdict = score >= kTopVerdictScore * factor / 100      ? verdicts[0]
                            : score >= kMiddleVerdictScore * factor / 100 ? verdicts[1]
                                                                          : verdicts[2];
    setElementParam(GUI_PAGE_CASE_RESULT, GUI_RESULT_VERDICT, verdict);
    // Rounds a rating of 0..100 to 0..10 stars: 84 gives 8 and 85 gives 9.
    setElementParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_ITEM_STARS, (ratings.items + 5) / 10);
    setElementParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_GAME_STARS, (ratings.games + 5) / 10);
    setElementParam(GUI_PAGE_SUMMARY, GUI_SUMMARY_INVESTIGATION_STARS, (ratings.investigation + 5) / 10);
    placeTitle();
    openGuiPage(GUI_PAGE_CASE_RESULT, kCaseEndPagesSprite, false);
}

// On the map the counters follow the sign in focus, and the hint elements give way to them. The
// search ends at the first match; without one the hint returns with its parameter reset to -1.
void Game::updateMapProgress() {
    if (statics.currentLocation != LOCATION_MAP) {
        return;
    }
    bool shown = false;
    for (int32_t location = 0; location < kLocationCount && !shown; ++location) {
        if (std::ranges::find(kLocationsWithoutSign, location) != std::end(kLocationsWithoutSign) ||
            !isMapSignInFocus(location)) {
            continue;
        }
        updateCaseCounter(location);
        updateFlagCounter();
        hideElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT);
        hideElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM);
        shown = true;
    }
    if (!shown) {
        showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT);
        showElement(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM);
        setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_HINT_PARAM, -1);
    }
    // The overlay is marked for a full redraw in both cases, since elements were shown or hidden
    // either way.
    if (IntArray* modes = references.guiRedrawMode; modes != nullptr) {
        (*modes)[GUI_LAYER_OVERLAY] |= GUI_REDRAW_FULL;
    }
}

// ---------------------------------------------------------------------------------------------
// The overlay's clue and flag counters
// ---------------------------------------------------------------------------------------------

void Game::updateCaseCounter(int32_t location) {
    // A location without a list gives 0 open of 0.
    ShortArray* list = shortList(references.locationClueLists, location);
    const int32_t total = list != nullptr ? list->length : 0;
    int32_t open = 0;
    for (int32_t i = 0; i < total; ++i) {
        // A clue is open while bit 0 of its state word is clear: a list of 5 with that bit set on
        // 2 shows 3 open of 5.
        if ((caseObjectWord((*list)[i], 0) & 1) == 0) {
            open += 1;
        }
    }
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_OPEN_CLUES, open);
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_CLUE_TOTAL, total);
    // With nothing open the icon's parameter is left as it was.
    if (open > 0) {
        setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_CLUE_ICON, kClueIconLit);
    }
    // This tests the current location, not the one passed in, because the map asks for the counts
    // of other places.
    const bool hosting = statics.currentLocation == LOCATION_SUB_HOST || statics.currentLocation == LOCATION_INTERROGATION;
    setShown(GUI_LAYER_OVERLAY, GUI_OVERLAY_CLUE_ICON, GUI_OVERLAY_CLUE_TOTAL, !hosting);
}

void Game::updateFlagCounter() {
    // The flags counted belong to the stage after the current progress, so progress 2 uses list 3;
    // from progress 3 on it stays at list 4.
    const int32_t stage = std::min(caseProgress() + 1, kLastStage);
    ShortArray* list = shortList(references.stageFlagLists, stage);
    int32_t atTwo = 0;
    int32_t atOne = 0;
    for (int32_t i = 0; list != nullptr && i < list->length; ++i) {
        // A flag query may allocate: the list is read through its static on every step.
        list = shortList(references.stageFlagLists, stage);
        const int32_t level = getFlagLevel((*list)[i]);
        // Levels other than 1 and 2 add to neither count, including the -1 getFlagLevel answers
        // for an id outside the tables.
        atTwo += level == 2 ? 1 : 0;
        atOne += level == 1 ? 1 : 0;
    }
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_AT_TWO, atTwo);
    // This total includes the flags at level 2: 2 at level two and 3 at level one show as 2 and 5.
    setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAGS_SET, atTwo + atOne);
    if (atTwo > 0) {
        setElementParam(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAG_ICON, kFlagIconLit);
    }
    setShown(GUI_LAYER_OVERLAY, GUI_OVERLAY_FLAG_ICON, GUI_OVERLAY_FLAGS_SET, true);
}
