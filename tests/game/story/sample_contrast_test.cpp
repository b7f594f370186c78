// Every text the sample's GUI layers draw is readable: its ink, the palette its flags choose in the
// font its flags choose, has a contrast ratio of at least 4.5:1 against the colour drawn under it
// (the fill, gradient or panel it sits on: its parent chain first, else the last fill of its layer
// before it that covers it). The pairs come from the sample's own data, so that a later change to the
// sample cannot bring an unreadable text back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/drawing/gui.h"
#include "game/drawing/text_box.h"
#include "game/screens/popup_menu.h"
#include "tests/support/sample_ids.h"
#include "tests/support/sample_story.h"

using namespace sample;

namespace {

constexpr double kReadableContrast = 4.5;
// The fill of a panel element and the shapes of a colour rectangle that fill it.
constexpr uint32_t kPanelFill = 0x000000;
constexpr int kShapeBits = 0xF;
constexpr int kShapeFill = 1;
constexpr int kShapeRoundFill = 8;

double channelLuminance(uint32_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(uint32_t rgb) {
    return 0.2126 * channelLuminance(rgb >> 16 & 0xFF) + 0.7152 * channelLuminance(rgb >> 8 & 0xFF) +
           0.0722 * channelLuminance(rgb & 0xFF);
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A GUI colour of 12 bits (0xRGB) as 0xRRGGBB.
uint32_t expandColour12(int colour) {
    const uint32_t red = colour >> 8 & 0xF;
    const uint32_t green = colour >> 4 & 0xF;
    const uint32_t blue = colour & 0xF;
    return (red * 0x11) << 16 | (green * 0x11) << 8 | blue * 0x11;
}

struct Element {
    int type, param, flags, x, y, width, height, parent;
};

std::vector<Element> layerElements(const std::vector<int16_t>& shorts) {
    std::vector<Element> elements;
    for (std::size_t at = 0; at + GuiElement::SIZE <= shorts.size(); at += GuiElement::SIZE) {
        elements.push_back({shorts[at], shorts[at + 1], shorts[at + 2], shorts[at + 3], shorts[at + 4],
                            shorts[at + 5], shorts[at + 6], shorts[at + 7]});
    }
    return elements;
}

// A menu list's or tab row's flags choose its look, not its items' palette; the game gives the items
// theirs (see TextsReadOnTheGamesOwnColours).
bool drawsText(const Element& element) {
    switch (element.type) {
        case GUI_TYPE_TEXT:
        case GUI_TYPE_TYPEWRITER:
        case GUI_TYPE_NUMBER:
        case GUI_TYPE_GROUPED_NUMBER:
        case GUI_TYPE_SCROLLING_TEXT:
            return true;
        default:
            return false;
    }
}

// The colours an element paints its whole rectangle with: none for an element that leaves some of it
// as it was.
std::vector<uint32_t> fillColours(const Element& element) {
    switch (element.type) {
        case GUI_TYPE_COLOUR_RECT: {
            const int shape = element.flags & kShapeBits;
            if (element.param >= 0 && (shape == kShapeFill || shape == kShapeRoundFill)) {
                return {expandColour12(element.param)};
            }
            return {};
        }
        case GUI_TYPE_ROW_GRADIENT:
        case GUI_TYPE_MIRRORED_ROW_GRADIENT:
        case GUI_TYPE_COLUMN_GRADIENT:
        case GUI_TYPE_MIRRORED_COLUMN_GRADIENT:
            return {expandColour12(element.param & 0xFFF), expandColour12(element.flags & 0xFFF)};
        case GUI_TYPE_PANEL:
            return {kPanelFill};
        default:
            return {};
    }
}

bool covers(const Element& under, const Element& over) {
    return under.x <= over.x && under.y <= over.y && under.x + under.width >= over.x + over.width &&
           under.y + under.height >= over.y + over.height;
}

// The colours under text element `index`: its nearest parent that fills, else the last element
// before it in the layer that fills its whole rectangle; empty when the layer leaves it to whatever
// is drawn beneath the layer.
std::vector<uint32_t> coloursUnder(const std::vector<Element>& elements, std::size_t index) {
    for (int parent = elements[index].parent; parent >= 0 && parent < static_cast<int>(elements.size());
         parent = elements[static_cast<std::size_t>(parent)].parent) {
        const std::vector<uint32_t> colours = fillColours(elements[static_cast<std::size_t>(parent)]);
        if (!colours.empty()) {
            return colours;
        }
        if (parent == elements[static_cast<std::size_t>(parent)].parent) {
            break;
        }
    }
    for (std::size_t under = index; under-- > 0;) {
        const std::vector<uint32_t> colours = fillColours(elements[under]);
        if (!colours.empty() && (elements[under].flags & GUI_HIDDEN) == 0 && covers(elements[under], elements[index])) {
            return colours;
        }
    }
    return {};
}

int fontOf(int flags) {
    const int font = flags & TextBoxFlags::FONT;
    return font < 2 ? font : 0;
}

int paletteOf(int flags) { return (flags & TextBoxFlags::PALETTE) >> TextBoxFlags::PALETTE_SHIFT; }

// The sample's text of a TextId (pack << 8 | index); empty when it has none.
std::string sampleText(const SampleStory& story, int textId) {
    const auto pack = story.textPacks.find(textId >> 8 & 0xFF);
    const auto index = static_cast<std::size_t>(textId & 0xFF);
    return textId >= 0 && pack != story.textPacks.end() && index < pack->second.size() ? pack->second[index] : "";
}

// The palette a text starts in: its own palette code ("^" and a digit) first, else its flags'.
int startingPalette(const std::string& text, int flags) {
    return text.size() >= 2 && text[0] == '^' && text[1] >= '0' && text[1] <= '9' ? text[1] - '0' : paletteOf(flags);
}

// The ink of a text drawn with `flags`; a palette the font lacks fails the test.
uint32_t inkOf(const std::string& text, int flags, const std::string& where) {
    const std::vector<uint32_t> inks = sampleFontInks(fontOf(flags));
    const int palette = startingPalette(text, flags);
    EXPECT_LT(palette, static_cast<int>(inks.size())) << where << " names a palette its font lacks";
    return inks[static_cast<std::size_t>(std::min(palette, static_cast<int>(inks.size()) - 1))] & 0xFFFFFF;
}

// Every ink a text drawn with `flags` shows: the one it starts in, and the one of each palette code
// ("^" and a digit) inside it that some letter follows.
std::vector<uint32_t> inksOf(const std::string& text, int flags, const std::string& where) {
    std::vector<uint32_t> inks = {inkOf(text, flags, where)};
    const std::vector<uint32_t> fontInks = sampleFontInks(fontOf(flags));
    for (std::size_t at = text.find('^'); at != std::string::npos && at + 2 < text.size();
         at = text.find('^', at + 2)) {
        const char code = text[at + 1];
        if (code >= '0' && code <= '9') {
            const std::size_t palette = std::min<std::size_t>(static_cast<std::size_t>(code - '0'), fontInks.size() - 1);
            inks.push_back(fontInks[palette] & 0xFFFFFF);
        }
    }
    return inks;
}

void expectReadable(uint32_t ink, uint32_t under, const std::string& where) {
    std::ostringstream pair;
    pair << std::hex << "ink " << ink << " on " << under;
    EXPECT_GE(contrastRatio(ink, under), kReadableContrast) << where << ": " << pair.str();
}

void expectReadable(const std::vector<uint32_t>& inks, uint32_t under, const std::string& where) {
    for (uint32_t ink : inks) {
        expectReadable(ink, under, where);
    }
}

TEST(SampleContrast, EveryLayerTextReadsAgainstWhatIsDrawnUnderIt) {
    const SampleStory story = sampleStory();
    int measured = 0;
    for (std::size_t layer = 0; layer < story.gui.layers.size(); ++layer) {
        const std::vector<Element> elements = layerElements(story.gui.layers[layer]);
        for (std::size_t index = 0; index < elements.size(); ++index) {
            const Element& text = elements[index];
            if (!drawsText(text)) {
                continue;
            }
            const std::string where = "layer " + std::to_string(layer) + " element " + std::to_string(index);
            const std::string words = text.type == GUI_TYPE_TEXT ? sampleText(story, text.param) : "";
            const std::vector<uint32_t> inks = inksOf(words, text.flags, where);
            for (uint32_t under : coloursUnder(elements, index)) {
                ++measured;
                expectReadable(inks, under, where + " \"" + words + "\"");
            }
        }
    }
    EXPECT_GT(measured, 20);
}

// The texts the game draws on colours of its own: the lists' bars and tabs, the popups' panel and the
// examine panel's name panel, each with the flags the game gives them. The sample chooses the fonts'
// inks and the texts' palette codes so that each reads there.
constexpr std::size_t kCaseFilePage = 1;  // the layer of a case-file page, and its band
constexpr std::size_t kCaseFileBand = 1;
constexpr std::size_t kQuestionSource = 15;
// Interview actors: a topic (type 13) and an approach (type 35, whose link records have no text).
constexpr int16_t kTopicActor = 13;
constexpr int16_t kApproachActor = 35;
constexpr std::size_t kTopicText = 7;
constexpr std::size_t kApproachText = 9;

struct OwnColours {
    const char* name;
    int flags;
    std::vector<uint32_t> under;
};

TEST(SampleContrast, TextsReadOnTheGamesOwnColours) {
    const SampleStory story = sampleStory();
    const std::vector<uint32_t> bars = {0xFFDD55, 0xEEEEDD};
    const OwnColours fixed[] = {
        {"a popup's title", 0x254, {0x331111}},
        {"a popup's body", 0x240, {0x331111}},
        {"a case-file page's line, on the page's band", 0x48,
         fillColours(layerElements(story.gui.layers.at(kCaseFilePage))[kCaseFileBand])},
    };
    for (const OwnColours& text : fixed) {
        const uint32_t ink = inkOf("", text.flags, text.name);
        for (uint32_t under : text.under) {
            expectReadable(ink, under, text.name);
        }
    }
    // The interview's choices (its topics' and approaches' texts) and the dialogue's questions (list
    // source 15) on their bars, in the first font's palette 2, or 4 once answered, unless the text
    // sets its own.
    std::vector<std::string> choices;
    for (const auto& [entry, actors] : story.actors) {
        for (const std::vector<int16_t>& actor : actors) {
            if (actor.size() > kTopicText && actor[0] == kTopicActor) {
                choices.push_back(sampleText(story, actor[kTopicText]));
            } else if (actor.size() > kApproachText && actor[0] == kApproachActor && actor[kApproachText] > 0) {
                choices.push_back(sampleText(story, actor[kApproachText]));
            }
        }
    }
    const std::vector<int16_t>& questions = story.gui.listSources.at(kQuestionSource);
    for (std::size_t at = 0; at + 4 <= questions.size(); at += 4) {
        choices.push_back(sampleText(story, questions[at + 1]));
    }
    EXPECT_GE(choices.size(), 4u);
    for (const std::string& choice : choices) {
        for (uint32_t bar : bars) {
            expectReadable(inksOf(choice, 0xA08, choice), bar, "the choice \"" + choice + "\"");
            expectReadable(inksOf(choice, 0xA10, choice), bar, "the answered choice \"" + choice + "\"");
        }
    }
    // The case file's selector tabs (list source 14): orange, the chosen one yellow, in the second
    // font's palette 5, the chosen one's 4, unless the tab's name sets its own.
    constexpr std::size_t kSelectorSource = 14;
    const std::vector<int16_t>& tabs = story.gui.listSources.at(kSelectorSource);
    for (std::size_t at = 0; at + 4 <= tabs.size(); at += 4) {
        const std::string name = sampleText(story, tabs[at + 1]);
        expectReadable(inksOf(name, 0xA15, name), 0xFF7722, "the tab \"" + name + "\"");
        expectReadable(inksOf(name, 0xA11, name), 0xEEEE33, "the chosen tab \"" + name + "\"");
    }
    // The examine panel names the item held on a dark panel in palette 0 of the first font, unless
    // the name sets its own.
    constexpr std::size_t kObjectRecordSize = kObjectRecordWords;
    for (std::size_t at = 0; at + kObjectRecordSize <= story.objectRecords.size(); at += kObjectRecordSize) {
        const std::string name = sampleText(story, story.objectRecords[at + 1]);
        const bool held = story.objectRecords[at + 2] >= 0;  // a record without a label is never held
        if (held) {
            expectReadable(inksOf(name, 0xA00, name), kPanelFill, "the examine panel's \"" + name + "\"");
        }
    }
}

// Every text the game puts on a surface of its own, in every palette it shows there: the popups'
// titles and bodies (notices, new items, clues, places, case objects), the top bar's title and the
// HUD bar's line (the names and words of the places and items), the label over a picked place and
// the examine panel's item name.
constexpr uint32_t kPopupPanel = 0x331111;
constexpr uint32_t kRestingButton = 0x17324D;  // the HUD bar's centre button, at rest and pressed
constexpr uint32_t kPressedButton = 0x2B5F8A;
constexpr uint32_t kLabelPanel = 0x000000;  // the panels with a light rim: a place's label, an item's name
constexpr int kPopupTitleFlags = 0x254;
constexpr int kPopupBodyFlags = 0x240;
constexpr int kLabelFlags = 0xA00;
constexpr int kNotificationTitles = 40;
constexpr std::size_t kTopBar = 12;
constexpr std::size_t kTopBarTitle = 4;
constexpr std::size_t kHudBar = 10;
constexpr std::size_t kHudBarLine = 7;
constexpr std::size_t kHotspotType = 10;
constexpr std::size_t kHotspotName = 16;
constexpr std::size_t kHotspotBarText = 17;
constexpr std::size_t kLocationName = 2;

struct Surface {
    const char* name;
    int flags;
    std::vector<uint32_t> under;
    std::vector<int> texts;
};

TEST(SampleContrast, EveryShownTextReadsInEveryPaletteOnItsSurface) {
    const SampleStory story = sampleStory();
    std::vector<int> titles, bodies, placeNames, placeLines, itemNames, itemLabels, itemLines;
    if (const auto pack = story.textPacks.find(kNotificationTitles); pack != story.textPacks.end()) {
        for (std::size_t index = 0; index < pack->second.size(); ++index) {
            titles.push_back(kNotificationTitles << 8 | static_cast<int>(index));
        }
    }
    const std::vector<int16_t>& templates = story.gui.menuTemplates;
    for (std::size_t at = 0; at + MenuTemplate::SIZE <= templates.size(); at += MenuTemplate::SIZE) {
        titles.push_back(templates[at + MenuTemplate::title]);
        bodies.push_back(templates[at + MenuTemplate::body]);
    }
    for (const std::vector<int16_t>& table : story.flagTables) {
        for (std::size_t at = 1; at < table.size(); at += 2) {
            bodies.push_back(table[at]);
        }
    }
    for (const std::vector<int16_t>& location : story.locations.records) {
        if (location.size() > kLocationName) {
            bodies.push_back(location[kLocationName]);
        }
    }
    for (std::size_t at = 0; at + kObjectRecordWords <= story.objectRecords.size(); at += kObjectRecordWords) {
        itemNames.push_back(story.objectRecords[at + 1]);
        itemLabels.push_back(story.objectRecords[at + 2]);
        itemLines.push_back(story.objectRecords[at + 3]);
    }
    bodies.insert(bodies.end(), itemNames.begin(), itemNames.end());
    for (const auto& [entry, actors] : story.actors) {
        for (const std::vector<int16_t>& actor : actors) {
            if (actor.size() > kHotspotBarText && actor[0] == kHotspotType) {
                placeNames.push_back(actor[kHotspotName]);
                placeLines.push_back(actor[kHotspotBarText]);
            }
        }
    }
    std::vector<int> topBarTexts = placeNames;
    topBarTexts.insert(topBarTexts.end(), itemLabels.begin(), itemLabels.end());
    std::vector<int> hudBarTexts = placeLines;
    hudBarTexts.insert(hudBarTexts.end(), itemLines.begin(), itemLines.end());
    const std::vector<Element> topBar = layerElements(story.gui.layers.at(kTopBar));
    const std::vector<Element> hudBar = layerElements(story.gui.layers.at(kHudBar));
    // The HUD bar's line stands on the bar's centre button: in the pink of its resting look there, and
    // in white on its pressed look (the game sets the line's palette with the button's look). The
    // button's own words are among the texts.
    std::vector<int> buttonTexts = hudBarTexts;
    buttonTexts.insert(buttonTexts.end(), {0x1702, 0x1703, 0x2E54, 0x1512, 0x1513, 0x1514, 0x1515, 0x1706});
    const int lineFlags = hudBar.at(kHudBarLine).flags & ~TextBoxFlags::PALETTE;
    const Surface surfaces[] = {
        {"the centre button's words", lineFlags | BAR_TEXT_PALETTE, {kRestingButton}, buttonTexts},
        {"the pressed centre button's words", lineFlags, {kPressedButton}, buttonTexts},
        {"a popup's title", kPopupTitleFlags, {kPopupPanel}, titles},
        {"a popup's body", kPopupBodyFlags, {kPopupPanel}, bodies},
        {"the top bar's title", topBar.at(kTopBarTitle).flags, coloursUnder(topBar, kTopBarTitle), topBarTexts},
        {"the HUD bar's line", hudBar.at(kHudBarLine).flags, coloursUnder(hudBar, kHudBarLine), hudBarTexts},
        {"a picked place's label", kLabelFlags, {kLabelPanel}, placeNames},
        {"the examine panel's item name", kLabelFlags, {kLabelPanel}, itemNames},
    };
    int measured = 0;
    for (const Surface& surface : surfaces) {
        EXPECT_FALSE(surface.under.empty()) << surface.name;
        for (int id : std::set<int>(surface.texts.begin(), surface.texts.end())) {
            const std::string words = sampleText(story, id);
            if (words.empty()) {
                continue;
            }
            for (uint32_t under : surface.under) {
                ++measured;
                expectReadable(inksOf(words, surface.flags, surface.name), under,
                               std::string(surface.name) + " \"" + words + "\"");
            }
        }
    }
    EXPECT_GT(measured, 40);
}

// A text's palette codes ("^" and a digit) name palettes both fonts have.
TEST(SampleContrast, TextsNameOnlyPalettesTheFontsHave) {
    const SampleStory story = sampleStory();
    const std::size_t fewest = std::min(sampleFontInks(0).size(), sampleFontInks(1).size());
    for (const auto& [pack, texts] : story.textPacks) {
        for (std::size_t index = 0; index < texts.size(); ++index) {
            const std::string& text = texts[index];
            for (std::size_t at = text.find('^'); at != std::string::npos && at + 1 < text.size();
                 at = text.find('^', at + 2)) {
                const char code = text[at + 1];
                if (code >= '0' && code <= '9') {
                    EXPECT_LT(static_cast<std::size_t>(code - '0'), fewest)
                        << "text " << index << " of pack " << pack << ": \"" << text << "\"";
                }
            }
        }
    }
}

}  // namespace
