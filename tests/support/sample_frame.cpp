// The sample story's frame: what the game shows before and around the places. Start-up with its two
// logos and the sound question, the text fonts, the title page and the main menu, the HUD bar, the
// softkey bar and the top bar, the loading screen, and the interface sprites they draw (buttons and
// softkeys, markers and arrows, the cursor, the clue marker and the progress bar).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/script/actions.h"
#include "tests/support/sample_story.h"

namespace {

// Entry 47: the maker's logo. Frame 0 is the whole logo with its top left corner at the origin (the
// game centres it by its size): the word in dark slate with a grey shadow over an orange bar. The
// animation shows it still, lets a hop run through the letters one by one (frames 1 to 7) and ends
// still.
Bytes buildMakerLogo() {
    SpriteDefinition sprite;
    sprite.encoding = 0x64F0;
    sprite.palettes = {{0x00000000, 0xFF1F3A5F, 0xFFB8C4CE, 0xFFE67E22}};
    // Light letters with a mid-blue shadow, readable on the harbour's dark blue.
    const GlyphStyle style{4, 7, 3, 4, 2, 0};
    const PlacedWord word = placeWord(sprite, "QUORVEX", style, 6);

    SpriteModule bar;
    bar.width = static_cast<uint8_t>(std::min(120, word.width));
    bar.height = 3;
    bar.pixels.assign(static_cast<std::size_t>(bar.width) * bar.height, 3);
    const auto barModule = static_cast<uint8_t>(sprite.modules.size());
    sprite.modules.push_back(bar);

    const std::size_t frameCount = word.letters.size() + 1;
    FrameTable frames(frameCount);
    for (std::size_t frame = 0; frame < frameCount; ++frame) {
        std::vector<SpriteFrameElement> elements = wordElements(frames, word, static_cast<int>(frame) - 1, 4);
        elements.push_back({barModule, static_cast<int8_t>((word.width - bar.width) / 2), static_cast<int8_t>(word.height + 4), 0});
        frames.set(frame, elements);
    }
    frames.writeTo(sprite);

    sprite.steps.push_back({0, 6});
    for (std::size_t frame = 1; frame < frameCount; ++frame) {
        sprite.steps.push_back({static_cast<uint8_t>(frame), 2});
    }
    sprite.steps.push_back({0, 12});
    sprite.animations = {{static_cast<uint8_t>(sprite.steps.size()), 0}};
    return buildSprite(sprite);
}

// Entry 48: the title logo. Frames 0 to 3 are the word in navy with a pale blue shadow over a band
// of water whose waves stand a quarter period further on in each frame (four wave modules); the
// animation rolls the waves three times round and ends on the last frame.
Bytes buildTitleLogo() {
    SpriteDefinition sprite;
    sprite.encoding = 0x56F2;
    sprite.palettes = {{0x00000000, 0xFF17324D, 0xFF9CC3E0, 0xFFE3F4FF, 0xFF2E86C1, 0xFF1B5E8C}};
    // Light letters with a mid-blue shadow, readable on the harbour's dark blue.
    const GlyphStyle style{4, 7, 3, 4, 2, 0};
    const PlacedWord word = placeWord(sprite, "TIDEWATCH", style, 6);

    constexpr int kWaveWidth = 112;
    constexpr int kWaveHeight = 16;
    constexpr int kPeriod = 28;  // four whole waves per module, so that copies join up
    constexpr int kPhases = 4;
    const auto firstWave = static_cast<uint8_t>(sprite.modules.size());
    for (int phase = 0; phase < kPhases; ++phase) {
        SpriteModule wave;
        wave.width = kWaveWidth;
        wave.height = kWaveHeight;
        for (int y = 0; y < kWaveHeight; ++y) {
            for (int x = 0; x < kWaveWidth; ++x) {
                const double angle = 2.0 * 3.14159265358979 * (x + phase * kPeriod / kPhases) / kPeriod;
                const long surface = 5 + std::lround(3.0 * std::sin(angle));
                const uint8_t index = y < surface - 1 ? 0 : y <= surface ? 3 : y < 12 ? 4 : 5;
                wave.pixels.push_back(index);
            }
        }
        sprite.modules.push_back(wave);
    }

    FrameTable frames(kPhases);
    const int bandX = (word.width - 2 * kWaveWidth) / 2;
    const int bandY = word.height + 4;
    for (int phase = 0; phase < kPhases; ++phase) {
        std::vector<SpriteFrameElement> elements = wordElements(frames, word, -1, 0);
        const auto wave = static_cast<uint8_t>(firstWave + phase);
        elements.push_back({wave, static_cast<int8_t>(bandX), static_cast<int8_t>(bandY), 0});
        elements.push_back({wave, static_cast<int8_t>(bandX + kWaveWidth), static_cast<int8_t>(bandY), 0});
        frames.set(static_cast<std::size_t>(phase), elements);
    }
    frames.writeTo(sprite);

    for (int step = 0; step < 3 * kPhases; ++step) {
        sprite.steps.push_back({static_cast<uint8_t>(step % kPhases), 3});
    }
    sprite.animations = {{static_cast<uint8_t>(sprite.steps.size()), 0}};
    return buildSprite(sprite);
}

// A band of a wide button: a border along the top and bottom, and on the sides asked for.
// The HUD bar's centre button, where every screen that has it answers a tap on it (the case file's
// page button answers 19 rows lower too).
constexpr int16_t kCentreButtonX = 333;
constexpr int16_t kCentreButtonY = 408;
constexpr int16_t kCentreButtonWidth = 133;
constexpr int16_t kCentreButtonHeight = 33;

SpriteModule buttonBand(int width, int height, int fill, int border, bool left, bool right) {
    return shapeModule(width, height, [=](int x, int y) {
        const bool edge = y < 3 || y >= height - 3 || (left && x < 3) || (right && x >= width - 3);
        return edge ? border : fill;
    });
}

// Interface sprite 0: frames 11 and 12 the plain and highlighted wide buttons (358 x 60), made of
// two nested halves since an element's offset reaches 127 at most; frames 13 to 20 the softkey
// buttons, each look followed by its pressed look, drawn 12 pixels left of and 4 below the point the
// game paints them at so that they sit on the softkey bar's panels; animations 0 and 1 the HUD's
// buttons (frames 21 and 22); frames 4 and 10 the HUD bar's case-file button and its pressed look;
// frame 23 the "Back" button placed by its panel's corner; frames 5 to 8 the HUD bar's centre button
// (the OK button, and the case file's page button) in its four looks.
Bytes buildButtonSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFF1B3A5C, 0xFF9CC3E0, 0xFF2E86C1,
                                           0xFFFFE066, 0xFF17324D, 0xFFFFFFFF, 0xFF2B5F8A};
    std::vector<SpriteModule> modules;
    for (auto [fill, border] : {std::pair{1, 2}, std::pair{3, 4}}) {
        modules.push_back(buttonBand(120, 60, fill, border, true, false));
        modules.push_back(buttonBand(120, 60, fill, border, false, false));
        modules.push_back(buttonBand(120, 60, fill, border, false, true));
    }
    modules.push_back(buttonBand(88, 60, 5, 2, true, true));
    // The softkey's button (module 7) and its pressed look (8): light blue when pressed.
    constexpr int kSoftkeyWidth = 92;
    constexpr int kSoftkeyHeight = 74;
    modules.push_back(buttonBand(kSoftkeyWidth, kSoftkeyHeight, 5, 2, true, true));
    modules.push_back(buttonBand(kSoftkeyWidth, kSoftkeyHeight, 2, 4, true, true));
    // The HUD bar's case-file button (module 9): a yellow folder with its tab, outlined in navy; its
    // rim (10), light blue like the softkeys' around the navy panel the bar draws under it, and its
    // pressed look (11), light blue with a yellow rim, as a pressed softkey.
    modules.push_back(shapeModule(56, 44, [](int x, int y) {
        if (y < 6) {
            return x < 22 ? (y < 2 || x < 2 || x >= 20 ? 5 : 4) : 0;
        }
        return x < 2 || y < 8 || x >= 54 || y >= 42 ? 5 : 4;
    }));
    constexpr int kHudButtonWidth = 100;
    constexpr int kHudButtonHeight = 72;
    modules.push_back(buttonBand(kHudButtonWidth, kHudButtonHeight, 0, 2, true, true));
    modules.push_back(buttonBand(kHudButtonWidth, kHudButtonHeight, 2, 4, true, true));
    constexpr uint8_t kNested = 0x10;
    std::vector<std::vector<SpriteFrameElement>> frames(24);
    for (uint8_t look = 0; look < 2; ++look) {
        const auto first = static_cast<uint8_t>(3 * look);
        frames[2u * look] = {{first, 0, 0, 0}, {static_cast<uint8_t>(first + 1), 120, 0, 0}};
        frames[2u * look + 1] = {{static_cast<uint8_t>(first + 1), 0, 0, 0}, {static_cast<uint8_t>(first + 2), 119, 0, 0}};
        frames[11u + look] = {{static_cast<uint8_t>(2 * look), 0, 0, kNested},
                              {static_cast<uint8_t>(2 * look + 1), 119, 0, kNested}};
    }
    // The softkeys' panels are 12 pixels left of where the game paints their buttons, and 4 lower.
    // The game picks a button by the softkey's entry, so each look carries the one word its entries
    // mean (sampleSoftkeyWords()): white on the button, navy on the pressed look.
    constexpr int8_t kSoftkeyPanelDx = -12;
    constexpr int8_t kSoftkeyPanelDy = 4;
    for (std::size_t frame = 13; frame <= 20; ++frame) {
        const bool pressed = frame % 2 == 0;
        const std::string word = sampleSoftkeyWord(static_cast<int>(frame));
        const auto wordIndex = static_cast<uint8_t>(modules.size());
        modules.push_back(wordModule(word, GlyphStyle{3, 7, static_cast<uint8_t>(pressed ? 5 : 6), 0, 0, 0}, 3));
        const SpriteModule& label = modules.back();
        frames[frame] = {{static_cast<uint8_t>(pressed ? 8 : 7), kSoftkeyPanelDx, kSoftkeyPanelDy, 0},
                         {wordIndex, static_cast<int8_t>(kSoftkeyPanelDx + (kSoftkeyWidth - label.width) / 2),
                          static_cast<int8_t>(kSoftkeyPanelDy + (kSoftkeyHeight - label.height) / 2), 0}};
    }
    // The HUD bar's right button, the case file (frame 4, pressed 10): the rim or the pressed panel,
    // and the folder in its middle.
    constexpr int8_t kFolderX = 22;
    constexpr int8_t kFolderY = 14;
    frames[4] = {{10, 0, 0, 0}, {9, kFolderX, kFolderY, 0}};
    frames[10] = {{11, 0, 0, 0}, {9, kFolderX, kFolderY, 0}};
    frames[21] = {{6, 0, 0, 0}};
    frames[22] = {{6, 0, 0, 0}};
    // Frame 23: the right softkey's "Back" button (frame 17) with its panel's top left corner at the
    // point, for a screen that draws the button in its own layer.
    frames[23] = {{17, -kSoftkeyPanelDx, -kSoftkeyPanelDy, kNested}};
    // The HUD bar's centre button, no larger than the place a tap on it answers in: frame 5 at rest and 8 while an item is looked at, navy with a light-blue rim as the
    // softkeys, under the label's pink; frame 6 pressed and 7 for an item used, a lighter blue with a
    // yellow rim, under the label's white.
    const auto centreButton = static_cast<uint8_t>(modules.size());
    modules.push_back(buttonBand(kCentreButtonWidth, kCentreButtonHeight, 5, 2, true, true));
    modules.push_back(buttonBand(kCentreButtonWidth, kCentreButtonHeight, 7, 4, true, true));
    frames[5] = frames[8] = {{centreButton, 0, 0, 0}};
    frames[6] = frames[7] = {{static_cast<uint8_t>(centreButton + 1), 0, 0, 0}};
    return shapeSprite(palette, modules, frames, {{{21, 1}}, {{22, 1}}});
}

// Interface sprite 11, the loading screen's progress bar: animation 0 fills it in ten steps, a
// segment more each step (the element's offsets reach 127 at most, so the bar is 130 wide).
Bytes buildProgressSprite() {
    constexpr int kSegments = 10;
    constexpr int kSegmentWidth = 13;
    const std::vector<uint32_t> palette = {0x00000000, 0xFF80C8FF};
    std::vector<SpriteModule> modules = {filledBox(kSegmentWidth - 1, 16, 1, 1)};
    std::vector<std::vector<SpriteFrameElement>> frames(kSegments);
    std::vector<std::pair<int, int>> steps;
    for (int step = 0; step < kSegments; ++step) {
        for (int segment = 0; segment <= step; ++segment) {
            frames[static_cast<std::size_t>(step)].push_back({0, static_cast<int8_t>(segment * kSegmentWidth), 0, 0});
        }
        steps.emplace_back(step, 1);
    }
    return shapeSprite(palette, modules, frames, {steps});
}

// The loading tips' picture (entry kSampleTipPicture): a stylus touching a place, its tip in a yellow
// ring like the scene cursor's, 56 x 72 pixels with its top left corner at the origin.
Bytes buildTipPicture() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFFE066, 0xFFDDDDDD, 0xFFFF9933};
    constexpr int kWidth = 56;
    constexpr int kHeight = 72;
    constexpr double kTipX = 14.0;
    constexpr double kTipY = 57.0;
    constexpr double kEndX = 52.0;
    constexpr double kEndY = 6.0;
    const SpriteModule picture = shapeModule(kWidth, kHeight, [=](int x, int y) {
        const double dx = x + 0.5 - kTipX;
        const double dy = y + 0.5 - kTipY;
        const double ring = std::sqrt(dx * dx + dy * dy);
        // How far along the stylus (0 at its tip, 1 at its end) and how far off its line.
        const double lengthX = kEndX - kTipX;
        const double lengthY = kEndY - kTipY;
        const double along = (dx * lengthX + dy * lengthY) / (lengthX * lengthX + lengthY * lengthY);
        const double off = std::abs(dx * lengthY - dy * lengthX) / std::sqrt(lengthX * lengthX + lengthY * lengthY);
        if (along >= 0.0 && along <= 1.0 && off <= 1.0 + 3.0 * std::min(along * 6.0, 1.0)) {
            return along < 0.2 ? 3 : 2;
        }
        return ring >= 9.0 && ring <= 12.5 ? 1 : 0;
    });
    return shapeSprite(palette, {picture}, {{{0, 0, 0, 0}}}, {{{0, 1}}});
}

// A triangle pointing left (or right), centred in its box.
SpriteModule sideArrowModule(int width, int height, bool left, int ink) {
    return shapeModule(width, height, [=](int x, int y) {
        const int column = left ? x : width - 1 - x;
        const int half = (column + 1) * height / (2 * width);
        return std::abs(2 * y + 1 - height) <= 2 * half ? ink : 0;
    });
}

// Interface sprite 5, the markers: animations 0 to 36, the menu's arrows among them (26 and 27 up,
// 28 and 29 down, the second of each pair the pressed look), frames 9 and 10 panel tails, 14 a pip
// and animation 15 a flash. Frame 0 is the mark the case file's selector paints on each side of the
// chosen tab, as is and mirrored; the menu's up arrow has a frame of its own (29). The row brackets
// (animations 3 and 4 left, 0 and 1 right) show nothing: the game sets them beside the help topic's
// name, where a tap does nothing, and beside the best scores' difficulty, whose page draws arrows of
// its own (frames 20 and 21) in the places a tap changes it. The page arrows (22 and 23 left, 24 and
// 25 right, the second the pressed look) are larger ones that the case file sets into its previous-
// and next-page buttons; the text's scroll arrows (32 and 33 up, 34 and 35 down) small arrows in the
// text's arrow column; the list arrows (11 and 12 up, 13 and 14 down) the menu's arrows; frames 8 and
// 24 the row markers of lists with icons; animations 10, 16, 19, 30, 31 and 36 (kSampleNoteIcon) the
// notices' icons.
Bytes buildMarkerSprite() {
    constexpr int kDownArrowDrop = 4;
    const std::vector<uint32_t> palette = {0x00000000, 0xFF80C8FF, 0xFFFFE066, 0xFFFFFFFF, 0xFFFF9933, 0xFF17324D};
    std::vector<SpriteModule> modules = {arrowModule(40, 20, true, 1), arrowModule(40, 20, false, 1),
                                         arrowModule(40, 20, true, 2), arrowModule(40, 20, false, 2),
                                         filledBox(10, 10, 3, 3), arrowModule(16, 12, false, 3),
                                         filledBox(10, 10, 4, 2)};
    // Modules 7 to 10: the page arrows, left and right, light blue and yellow (pressed); 11 and 12
    // the text's scroll arrows.
    for (int ink : {1, 2}) {
        modules.push_back(sideArrowModule(16, 23, true, ink));
        modules.push_back(sideArrowModule(16, 23, false, ink));
    }
    modules.push_back(arrowModule(20, 12, true, 3));
    modules.push_back(arrowModule(20, 12, false, 3));
    // Module 13: the row marker a list with icons paints at each row's top left, before its text.
    modules.push_back(sideArrowModule(7, 10, false, 3));
    // Module 14: the chosen tab's mark, a navy arrow pointing left, for the yellow band.
    modules.push_back(sideArrowModule(8, 12, true, 5));
    // Modules 15 to 18: the notices' icons, 28 x 32 with a light-blue rim where they have one. A note
    // (a white sheet with an orange band along its top and navy lines of writing) for what the case
    // notes, a magnifier for an object found, a map pin for a new place and a yellow tick for a place
    // done.
    constexpr int kIconWidth = 28;
    constexpr int kIconHeight = 32;
    const auto firstIcon = static_cast<uint8_t>(modules.size());
    modules.push_back(shapeModule(kIconWidth, kIconHeight, [](int x, int y) {
        if (x == 0 || y == 0 || x == kIconWidth - 1 || y == kIconHeight - 1) {
            return 1;
        }
        if (y < 7) {
            return 4;
        }
        return y >= 11 && y <= 26 && (y - 11) % 5 < 2 && x >= 5 && x < (y > 22 ? 16 : 23) ? 5 : 3;
    }));
    modules.push_back(shapeModule(kIconWidth, kIconHeight, [](int x, int y) {
        const int dx = 2 * x + 1 - 22;
        const int dy = 2 * y + 1 - 22;
        const int ring = dx * dx + dy * dy;
        if (ring <= 18 * 18) {
            return ring >= 13 * 13 ? 1 : 3;
        }
        const int along = x + y;
        const int across = x - y;
        return along >= 36 && along <= 54 && across >= -3 && across <= 3 ? 4 : 0;
    }));
    modules.push_back(shapeModule(kIconWidth, kIconHeight, [](int x, int y) {
        const int dx = 2 * x + 1 - kIconWidth;
        const int dy = 2 * y + 1 - 20;
        if (dx * dx + dy * dy <= 18 * 18) {
            return dx * dx + dy * dy <= 6 * 6 ? 3 : 4;
        }
        return y >= 19 && y < kIconHeight && x >= 13 && x <= 14 ? 5 : 0;
    }));
    modules.push_back(shapeModule(kIconWidth, kIconHeight, [](int x, int y) {
        // Two strokes: down to the right from (3, 17) to (11, 25), then up to (25, 7).
        const bool shortStroke = x >= 3 && x <= 11 && std::abs((y - 17) - (x - 3)) <= 2;
        const bool longStroke = x >= 11 && x <= 25 && std::abs((25 - y) - (x - 11) * 18 / 14) <= 2;
        return shortStroke || longStroke ? 2 : 0;
    }));
    constexpr std::size_t kNothing = 30;
    constexpr std::size_t kFirstIconFrame = 31;
    constexpr std::size_t kIconCount = 4;
    std::vector<std::vector<SpriteFrameElement>> frames(kFirstIconFrame + kIconCount, {{4, -5, -5, 0}});
    frames[kNothing] = {};
    // The icons stand 5 pixels above their point: the popup sets an icon's top half the icon box
    // (frame 19) above the text's middle, which puts the icon's middle level with the text's.
    for (std::size_t icon = 0; icon < kIconCount; ++icon) {
        frames[kFirstIconFrame + icon] = {{static_cast<uint8_t>(firstIcon + icon), 0, -5, 0}};
    }
    // The row markers, inside the icon column (21 pixels, 32 for the wide icons) and level with the
    // row's first line.
    frames[8] = {{13, 6, 2, 0}};
    frames[24] = {{13, 12, 2, 0}};
    // The list arrows (animations 11 to 14: up, up pressed, down, down pressed) hang below their
    // point like the menu's down arrows.
    frames[25] = {{0, -20, 0, 0}};
    frames[26] = {{2, -20, 0, 0}};
    frames[27] = {{1, -20, 0, 0}};
    frames[28] = {{3, -20, 0, 0}};
    // The chosen tab's marks: the selector paints this frame at its point half the name's width and 9
    // pixels right of the tab's middle, where the name is centred, and mirrored as far left of it, 8
    // pixels above the band's middle: the mark starts at its point, pointing back at the name, and
    // its mirror ends as far left of the name, pointing at it.
    frames[0] = {{14, 0, 2, 0}};
    // The up arrows hang from their point too: in a popup's long list the point lies 10 pixels under
    // the line below its title, and the arrow stands between that line and the first button.
    frames[29] = {{0, -20, 0, 0}};
    frames[1] = {{2, -20, 0, 0}};
    // The down arrows hang below their point, as the lists place them: clear of the last row above.
    frames[2] = {{1, -20, kDownArrowDrop, 0}};
    frames[3] = {{3, -20, kDownArrowDrop, 0}};
    frames[9] = {{5, -8, 0, 0}};
    frames[10] = {{5, -8, 0, 2}};
    frames[15] = {{6, -5, -5, 0}};
    // The page arrows hang from their point (the top of the 23 pixels the case file centres), inside
    // the buttons the case file takes taps in.
    frames[16] = {{7, -8, 0, 0}};
    frames[17] = {{9, -8, 0, 0}};
    frames[18] = {{8, -12, 0, 0}};
    frames[19] = {{10, -12, 0, 0}};
    // The best scores page's arrows, drawn by its layer with their top left corner at the element's.
    frames[20] = {{7, 0, 0, 0}};
    frames[21] = {{8, 0, 0, 0}};
    frames[22] = {{11, -5, 0, 0}};
    frames[23] = {{12, -5, 0, 0}};
    // The notices' icons, by the animations the game names for them: the note for a raised flag (16
    // and 19) and a notice of the sample's own (kSampleNoteIcon), the magnifier for an object found or
    // noted (10), the pin for a new place on the map (30), the tick for a place done (31).
    constexpr auto kNoteIcon = static_cast<std::size_t>(kSampleNoteIcon);
    std::vector<std::vector<std::pair<int, int>>> animations(kNoteIcon + 1, {{14, 1}});
    const auto iconFrame = [](std::size_t icon) { return static_cast<int>(kFirstIconFrame + icon); };
    for (std::size_t note : {std::size_t{16}, std::size_t{19}, kNoteIcon}) {
        animations[note] = {{iconFrame(0), 1}};
    }
    animations[10] = {{iconFrame(1), 1}};
    animations[30] = {{iconFrame(2), 1}};
    animations[31] = {{iconFrame(3), 1}};
    animations[26] = {{29, 1}};
    animations[27] = {{1, 1}};
    animations[28] = {{2, 1}};
    animations[29] = {{3, 1}};
    animations[15] = {{15, 2}, {14, 2}};
    for (std::size_t bracket : {0, 1, 3, 4}) {
        animations[bracket] = {{kNothing, 1}};
    }
    for (int arrow = 0; arrow < 4; ++arrow) {
        animations[static_cast<std::size_t>(22 + arrow)] = {{16 + arrow, 1}};
    }
    for (int arrow = 0; arrow < 4; ++arrow) {
        animations[static_cast<std::size_t>(11 + arrow)] = {{25 + arrow, 1}};
    }
    animations[32] = {{22, 1}};
    animations[33] = {{22, 1}};
    animations[34] = {{23, 1}};
    animations[35] = {{23, 1}};
    return shapeSprite(palette, modules, frames, animations);
}

// Interface sprite 2, the scene cursor: a ring in every one of its 17 animations, and sprite 10,
// the clue marker: a pulsing dot in its three.
Bytes buildCursorSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFFE066, 0xFF17324D};
    // Frame 0 the cursor's ring; frame 1 the small square the selection's four corner marks show
    // (animations 6 to 9), unlike the cursor and too small to hide what they frame; frame 2 the
    // dialogue's "go on" sign (animation 12), a small arrow that the box's code places 61 and 35
    // pixels in from its bottom right corner and the frame moves into the corner, under the text.
    std::vector<std::vector<SpriteFrameElement>> frames = {
        {{1, -14, -14, 0}, {0, -12, -12, 0}}, {{2, -4, -4, 0}}, {{3, 43, 24, 0}}};
    std::vector<std::vector<std::pair<int, int>>> animations(17, {{0, 1}});
    for (int corner = 6; corner <= 9; ++corner) {
        animations[static_cast<std::size_t>(corner)] = {{1, 1}};
    }
    animations[12] = {{2, 1}};
    return shapeSprite(palette, {ringModule(24, 3, 1), ringModule(28, 2, 2), filledBox(8, 8, 1, 2),
                                 arrowModule(12, 8, false, 1)},
                       frames, animations);
}

Bytes buildClueMarkerSprite() {
    const std::vector<uint32_t> palette = {0x00000000, 0xFFFF9933};
    std::vector<std::vector<SpriteFrameElement>> frames = {{{0, -6, -6, 0}}, {{1, -4, -4, 0}}};
    return shapeSprite(palette, {ringModule(12, 6, 1), ringModule(8, 4, 1)}, frames,
                       std::vector<std::vector<std::pair<int, int>>>(3, {{0, 4}, {1, 4}}));
}

}  // namespace

std::vector<uint32_t> sampleFontInks(int font) {
    // Seven palettes each, as the game names up to palette 6 (the bar's label). The game draws an
    // answered question in palette 4 of the first font on its light bar, so that one is dark (and a
    // text that starts with "^4" is dark there and light blue in the second font's bars); palette 2
    // is dark in the second font only, for the case file's tabs.
    if (font == 0) {
        return {0xFFFFFFFF, 0xFFFFEE88, 0xFFB4B4B4, 0xFFFF9933, 0xFF1A2E6B, 0xFF8BE28B, 0xFFFF8FB0};
    }
    return {0xFFFFFFFF, 0xFFFFEE88, 0xFF2B2B2B, 0xFFFF9933, 0xFFD0ECFF, 0xFF8BE28B, 0xFFFF8FB0};
}

std::string sampleSoftkeyWord(int frame) {
    switch (frame) {
        case 13: case 14: return "Menu";  // the right softkey of entries 8 to 10
        case 15: case 16: return "Done";  // the left softkey of any entry but 14
        case 17: case 18:                 // the right softkey of the other entries
        case 19: case 20: return "Back";  // the left softkey of entry 14
        default: return "";
    }
}

void addSampleFrame(SampleStory& story) {
    // Text pack 17, kept from the start on: the sound question's two answers (texts 4 and 9), the
    // main menu's items and the title page's lines.
    const std::vector<std::string> kept = {"", "", "", "", "Sound off", "", "", "", "", "Sound on", "Continue",
                                           "New game", "Options", "Extras", "Help", "About", "Quit",
                                           "Tap to begin", "A small harbour story"};
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (!kept[index].empty()) {
            story.text(17, static_cast<int>(index), kept[index]);
        }
    }
    // Text pack 21: the start-up question (text 0), the loading text (3) and the notice (0x17).
    story.text(21, 0, "Play with sound?");
    story.text(21, 3, "Loading");
    story.text(21, 0x17, "Tidewatch is a sample story. Nothing in it is real.");
    // The HUD bar's centre button in the places (text 0x1703, or 0x2E54 while the place picked last
    // has words of its own for the bar) and on the city map (0x1702): it uses the place picked, as a
    // click on the place does.
    story.text(23, 3, "Use");
    story.text(46, 0x54, "Use");
    story.text(23, 2, "Go there");
    // Entry 49: the data entries of the interface sprites, slot by slot. Slots the sample draws
    // nothing in share the markers. Entries 124 to 126 are not free for them: the game loads the
    // figures it paints over the town hall and the lighthouse from there.
    constexpr int16_t kButtons = 136;
    constexpr int16_t kMarkers = 137;
    constexpr int16_t kCursor = 138;
    constexpr int kFirstFigureEntry = 124;
    constexpr int kLastFigureEntry = 126;
    constexpr int16_t kClueMarker = 127;
    constexpr int16_t kProgressBar = 146;
    story.uiSprites.assign(13, kMarkers);
    story.uiSprites[0] = kButtons;
    story.uiSprites[2] = kCursor;
    story.uiSprites[10] = kClueMarker;
    story.uiSprites[11] = kProgressBar;
    // Entry 50: the menu's picture, the title logo.
    story.put(50, buildTitleLogo());
    // The start-up logos and the two text fonts (white, yellow, grey, orange, blue, green and pink
    // ink).
    story.put(47, buildMakerLogo());
    story.put(48, buildTitleLogo());
    story.put(51, buildFont({1, sampleFontInks(0), 0x64F0}));
    story.put(52, buildFont({2, sampleFontInks(1), 0x27F1}));
    story.put(kButtons, buildButtonSprite());
    story.put(kMarkers, buildMarkerSprite());
    story.put(kCursor, buildCursorSprite());
    story.put(kClueMarker, buildClueMarkerSprite());
    story.put(kProgressBar, buildProgressSprite());
    story.put(kSampleTipPicture, buildTipPicture());
    // The location figures (entries 124 to 126): the sample's places have no one standing in them,
    // so each figure is a frame with nothing in it.
    for (int figure = kFirstFigureEntry; figure <= kLastFigureEntry; ++figure) {
        story.put(figure, shapeSprite({0x00000000}, {filledBox(1, 1, 0, 0)}, {{}}, {{{0, 1}}}));
    }

    GuiTables& gui = story.gui;
    gui.softkeyPairs.assign(27, {-1, -1, 0});
    gui.layers.assign(27, {});
    // A few layers, drawn with the sample's fonts and texts: the HUD bar (10) with the bar label
    // (text 0, in the first font's seventh ink, which the game gives the label at rest) on the centre
    // button (element 5, which the game shows with the label and whose frame it sets by the button's
    // look) and its hidden buttons (the right one, the case file, drawn on a panel), the softkey bar's
    // two slots (11), the top bar (12) with its title (element 4) and hidden counters, and the loading
    // screen (14) with the progress bar.
    constexpr int16_t kHidden = 0x1000;
    // The case-file button's panel: a round-cornered fill in the navy of the softkeys' buttons, which
    // the button's frame rims.
    constexpr int16_t kHudButtonPanel = 0x134;
    constexpr int16_t kRoundFill = 8;
    // The label (element 7) lies inside the centre button's rim (element 5, drawn under it as its
    // parent), in the first font, in which the places' and items' lines fit the button. The centre's frame (element 6), which the
    // game shows over a picked place's label, draws nothing and has no place, so that it never
    // clears the button.
    constexpr int16_t kCentreButton = 5;
    constexpr int16_t kLabelInset = 3;
    gui.layers[10] = guiLayerShorts({
        {10, 0x124, 0x248, 0, 388, 800, 92, -1},
        {15, -1, kHidden, 141, 390, 100, 72, 0},
        {9, kHudButtonPanel, static_cast<int16_t>(kHidden | kRoundFill), 558, 390, 100, 72, 0},
        {19, 4, static_cast<int16_t>(kHidden | 0xA00), 558, 390, 100, 72, 2},
        {15, -1, kHidden, 141, 390, 100, 72, 0},
        {19, 5, kHidden, kCentreButtonX, kCentreButtonY, kCentreButtonWidth, kCentreButtonHeight, 0},
        {15, -1, kHidden, 0, 0, 0, 0, -1},
        {0, 0x0000, 0xA04, kCentreButtonX + kLabelInset, kCentreButtonY + kLabelInset,
         kCentreButtonWidth - 2 * kLabelInset, kCentreButtonHeight - 2 * kLabelInset, kCentreButton},
    });
    // The softkey bar's slots draw nothing of their own: a softkey's button frame covers its slot, and
    // an empty slot shows what lies under it.
    gui.layers[11] = guiLayerShorts({{15, -1, 0, 4, 401, 92, 74, -1}, {15, -1, 0, 704, 401, 92, 74, -1}});
    gui.layers[12] = guiLayerShorts({
        {13, 0x123, 0x369, 0, 0, 800, 64, -1},
        {15, -1, kHidden, 0, 0, 0, 0, -1},
        {3, 0, static_cast<int16_t>(kHidden | 0x900), 700, 20, 80, 24, 0},
    });
    // The top bar's later elements (3 to 14: the location HUD's counters and marks) draw nothing yet,
    // but for element 4, the title the screen sets there: the location's, or the name of the place the
    // stylus or the keys picked in it.
    constexpr int kTitleElement = 4;
    for (int element = 3; element <= 14; ++element) {
        const std::vector<int16_t> shorts = element == kTitleElement
                                                ? guiLayerShorts({{0, -1, 0xA11, 0, 0, 800, 64, 0}})
                                                : guiLayerShorts({{15, -1, kHidden, 0, 0, 0, 0, -1}});
        gui.layers[12].insert(gui.layers[12].end(), shorts.begin(), shorts.end());
    }
    // The loading screen: the location's name over the band, the tip's picture (its bottom right
    // corner at the element's point), title, subtitle and text, the progress bar in its frame with
    // "Loading" beside it while the program runs, then "Tap to continue" with a line under it at the
    // bottom. A hidden element is cleared by drawing its parent over its place, so "Loading" keeps
    // clear of the cue, and the bar's frame, drawn over the bar, has no parent.
    gui.layers[14] = guiLayerShorts({
        {9, 0x000, 1, 0, 0, 800, 480, -1},
        {10, 0x036, 0x258, 0, 160, 800, 120, 0},
        {0, story.text(kSampleLoadingTexts, kSampleFirstLoadingText, "Tidewatch"), 0xA01, 0, 40, 800, 60, 0},
        {27, -1, 0, 760, 380, 1, 1, 0},
        {26, 0, 0, 335, 400, 130, 16, 0},
        {9, 0xDDD, 2, 332, 397, 136, 22, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {0, -1, 0xA04, 100, 290, 600, 30, 0},
        {0, -1, 0x240, 100, 320, 600, 30, 0},
        {0, -1, 0x240, 100, 350, 600, 30, 0},
        {0, -1, 0xA11, 0, 160, 800, 120, 1},
        {0, story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 2, "Tap to continue"),
         static_cast<int16_t>(kHidden | 0xA01), 0, 425, 800, 30, 0},
        {9, 0xFFF, static_cast<int16_t>(kHidden | 1), 330, 457, 140, 2, 0},
        {0, story.text(kSampleLoadingTexts, kSampleFirstLoadingText + 1, "Loading"), 0x801, 480, 397, 120, 22, 0},
    });
    // The title page (7): the title logo (the menu's picture, icon sprite 4) over the harbour blue,
    // a line of story and the prompt.
    gui.layers[7] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {23, 0, 0x200, 0, 120, 800, 120, 0},
        {0, 0x1112, 0xA04, 0, 270, 800, 40, 0},
        {0, 0x1111, 0xA01, 0, 400, 800, 40, 0},
    });
    // The main menu (8): the same backdrop and picture, the buttons of list 0 (rows from y 247), and
    // the selection rectangle as element 7. The menu places and shows its arrows itself, each in one
    // look at a time; an arrows element here would put their normal looks up again at every redraw.
    gui.layers[8] = guiLayerShorts({
        {9, 0x124, 1, 0, 0, 800, 480, -1},
        {23, 0, 0x200, 0, 40, 800, 120, 0},
        {4, -1, 16, 200, 250, 400, 177, 0},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 0, 0, 0, 0, -1},
        {15, -1, 0, 200, 247, 400, 60, -1},
    });
    // List source 0, the main menu: continue (while a game is saved), new game, options, the
    // extras (never offered in the sample), help, about and quit.
    gui.listSources.assign(4, {});
    story.setListSource(0, {1, 0x110A, ACTION_CONTINUE_GAME, 0,
                            4, 0x110B, ACTION_CHOOSE_NEW_GAME_MODE, 0,
                            4, 0x110C, ACTION_OPEN_OPTIONS_PAGE, 0,
                            1, 0x110D, ACTION_CLOSE, 0,
                            4, 0x110E, ACTION_NONE, 0,
                            4, 0x110F, ACTION_NONE, 0,
                            4, 0x1110, ACTION_QUIT, 0});
    // Softkey entry 0, which the game gives both keys of the sound question and the left key of a
    // dialogue or a focus view, has no label: its keys do nothing there and show no button.
    gui.softkeyTable = {-1, ACTION_NONE, 0};

    // Eighteen locations, none visited until a chapter fills its record: an empty scene and no
    // scripts (entry 61).
    for (int location = 0; location < 18; ++location) {
        story.locations.records.push_back({0, 0, -1, 61, 61, 0x0000, 0, -1});
        story.locations.clueLists.push_back({});
    }
    story.locations.stageFlagLists = {{}};
    story.setFlagTable(0, {0, 0});
}
