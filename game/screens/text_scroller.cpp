// The text scroller (state 7): a long text (text pack 45, text 0) scrolls up over the scene band in a
// loop, speeding up to two pixels a frame on its own; the up and down keys and the stylus steer it,
// and the right softkey (or a script's event 9) skips it.
//
// On entry the application's version property is put into the text where the text holds "X.": the
// property's bytes replace the text from there and a line break follows them. A property that is
// missing or would not fit leaves the text as it is.
#include <algorithm>

#include "device/lcdui.h"
#include "device/midlet.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/drawing/text_box.h"
#include "game/events.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/input.h"
#include "game/midlet.h"
#include "game/script/actions.h"
#include "game/states.h"
#include "game/world/actor.h"
#include "runtime/application.h"
#include "runtime/string.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

constexpr int32_t kTextsPack = 6;
constexpr int32_t kTextPack = 45;
// The pack number sits above the low byte and the text's index within it, so this is 45 * 256 + 0
// = 0x2D00.
constexpr int32_t kText = kTextPack << 8;
constexpr int32_t kVersionProperty = 114;
constexpr int32_t kLineGap = 10;

// The scene band the text scrolls over.
constexpr int32_t kBandY = 64;
constexpr int32_t kBandHeight = 324;
// One band height before the text's top: the first line is then drawn at 64 + 324 = 388, just
// under the band, and rises into view.
constexpr int32_t kStartPosition = -kBandHeight;
constexpr int32_t kAnchorTopCentre = 0x11;

// Speeds in 1/256 pixel a frame; rates in 1/256 pixel a frame per second.
constexpr int32_t kStartSpeed = 0x200;
constexpr int32_t kSteerRate = 0xD00;
constexpr int32_t kAutoRate = 0xF00;
constexpr int32_t kFastest = 0x2100;
constexpr int32_t kAutoFastest = 0x200;
constexpr int32_t kDragFactor = 5;

constexpr int32_t kSkipTrace = 113;
constexpr int32_t kSkipSoftkeyEntry = 22;
constexpr int32_t kRedrawUnderlay = 0xF;

Sprite* textFont() {
    ObjectArray* fonts = references.fonts;
    return fonts != nullptr && fonts->length > 0 ? static_cast<Sprite*>((*fonts)[0]) : nullptr;
}

// Both the text height measured on entry and the painting use this value, so they must keep
// sharing it or the loop point drifts from what is drawn. Without a font only the gap of 10
// remains.
int32_t lineHeight() {
    Sprite* font = textFont();
    return (font != nullptr ? Sprite::getLineSpacing(font) : 0) + kLineGap;
}

void spliceVersion() {
    javax_microedition_midlet_MIDlet* midlet = references.midlet;
    String* property = midlet != nullptr ? javax_microedition_midlet_MIDlet::getAppProperty(
                                               midlet, StaticClass::getStringConstant(kVersionProperty))
                                         : nullptr;
    ByteArray* version = property != nullptr ? String::getBytes(property) : nullptr;
    ByteArray* text = Game::getText(kText);
    if (version == nullptr || text == nullptr) {
        return;
    }
    for (int32_t at = 0; at + 1 < text->length; ++at) {
        if ((*text)[at] == 'X' && (*text)[at + 1] == '.') {
            // The bytes are overwritten in place, so the version and its line break must both fit.
            // With 20 bytes of text and the mark at 12, seven version bytes put the break at 19;
            // eight are refused. Only the first mark is considered.
            if (at + version->length >= text->length) {
                return;
            }
            (*text)[at + version->length] = kCarriageReturn;
            for (int32_t i = 0; i < version->length; ++i) {
                (*text)[at + i] = (*version)[i];
            }
            return;
        }
    }
}

void enter() {
    Game::setStateLayer(GUI_LAYER_SCROLLER);
    Game::reloadTextPacks(kTextsPack, -1);
    spliceVersion();
    ByteArray* text = Game::getText(kText);
    // Starts at one because the last line needs no break after it. The count follows the splice,
    // which can add a break or overwrite one.
    int32_t lines = 1;
    for (int32_t i = 0; text != nullptr && i < text->length; ++i) {
        lines += (*text)[i] == kLineFeed || (*text)[i] == kCarriageReturn ? 1 : 0;
    }
    statics.scrollTextHeight = lines * lineHeight();
    statics.scrollPos = kStartPosition;
    statics.scrollStart = kStartPosition;
    statics.scrollPosFixed = kStartPosition * 256;
    statics.scrollSpeed = kStartSpeed;
    // An event left in the queue would make the first update skip the text at once.
    Game::removeEvent(EVENT_PROCEED);
}

void activate() {
    // Makes steer() record the stylus position before comparing against it, so an old position is
    // not taken for a drag. Scroll position and speed are left alone here; only entering resets
    // them.
    statics.scrollFirstSample = 1;
    Game::setViewport(0, kBandY, kGameWidth, kBandHeight);
    if (CActor* room = world::backgroundActor(); world::hasWord(room, world::BackgroundWord::cameraY)) {
        Game::setCameraNow(world::word(room, world::BackgroundWord::cameraX),
                           world::word(room, world::BackgroundWord::cameraY));
    }
    statics.showLayer12 = 0;
    statics.showLayer10 = 0;
}

// Scales a per-second rate to this frame's milliseconds: 50 ms at 0xF00 gives 3840 * 50 / 1000 =
// 192, or 0.75 pixel a frame. The product is 64 bits wide so that a very long frame cannot
// overflow it.
int32_t rateFor(int32_t perSecond) {
    return static_cast<int32_t>(static_cast<int64_t>(statics.frameDelta) * perSecond / 1000);
}

void steer() {
    const bool inSkipZone = Game::isPointerInArea(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight) ||
                            Game::isPointerDraggedInArea(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth,
                                                         kSoftkeyBarHeight);
    int32_t& speed = statics.scrollSpeed;
    // The order is the priority: held keys win over the stylus, and a finger in the skip zone
    // leaves the speed as it was. A positive speed moves the text up, so the up key lowers it.
    if (Game::isKeyHeld(KEYS_UP)) {
        speed = std::clamp(speed - rateFor(kSteerRate), -kFastest, kFastest);
    } else if (Game::isKeyHeld(KEYS_DOWN)) {
        speed = std::clamp(speed + rateFor(kSteerRate), -kFastest, kFastest);
    } else if (inSkipZone) {
        // The finger is on its way to the skip button.
    } else if (statics.scrollFirstSample != 0) {
        statics.scrollFirstSample = 0;
        statics.pointerPrevX = statics.pointerX;
        speed = std::clamp(speed + rateFor(kAutoRate), -kFastest, kAutoFastest);
    } else if (statics.pointerX != statics.pointerPrevX) {
        // The text follows the stylus.
        const int64_t follow =
            static_cast<int64_t>(statics.pointerX - statics.pointerPrevX) * rateFor(kSteerRate) * kDragFactor;
        // The drag replaces the speed instead of adding to it. At 50 ms a frame each pixel of
        // difference gives 166 * 5 = 830, so 11 pixels reach the limit of 8448. Clamping comes
        // before the narrowing cast.
        speed = static_cast<int32_t>(std::clamp<int64_t>(follow, -kFastest, kFastest));
    } else if (statics.pointerState == POINTER_PRESSED) {
        speed = 0;
    } else {
        // The upper limit here is the lower automatic one: a faster forward speed drops to two
        // pixels a frame at once, while a backward speed is worked off gradually through zero.
        speed = std::clamp(speed + rateFor(kAutoRate), -kFastest, kAutoFastest);
    }
}

void move() {
    statics.scrollPosFixed += statics.scrollSpeed;
    // The shift rounds down for negative positions too, so the motion stays even across zero.
    statics.scrollPos = statics.scrollPosFixed >> 8;
    // The loop runs both ways: backing out past the start goes to the end, where the whole text
    // has left the band's top. The fixed-point value is reset as well, or the next frame would
    // undo the jump.
    if (statics.scrollPos < statics.scrollStart) {
        statics.scrollPos = statics.scrollTextHeight;
        statics.scrollPosFixed = statics.scrollPos * 256;
    } else if (statics.scrollPos > statics.scrollTextHeight) {
        statics.scrollPos = statics.scrollStart;
        statics.scrollPosFixed = statics.scrollPos * 256;
    }
}

void update(int32_t level) {
    if (Game::isKeyPressed(KEY_RIGHT_SOFTKEY) || Game::removeEvent(EVENT_PROCEED) ||
        Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight, true)) {
        Game::trace(kSkipTrace);
        statics.listScroll = 0;
        statics.pageScroll = 0;
        Game::doAction(ACTION_QUIT_TO_MAIN_MENU, 1);
    } else {
        steer();
    }
    // Runs in the skipping frame too, after the action has been requested.
    move();
    Game::invalidateScreen(level);
    statics.softkeyLayerActive = -1;
    // The flag governs only the softkey label; the key, the tap and the event skip without it.
    if (statics.scrollerSoftkeys != 0) {
        Game::setSoftkeys(kSkipSoftkeyEntry, 0);
        statics.softkeyBarDirty = 1;
    }
}

void paintScroller(int32_t level) {
    const int32_t height = lineHeight();
    int32_t firstLine = 0;
    int32_t y = kBandY - statics.scrollPos;
    if (statics.scrollPos >= 0 && height > 0) {
        firstLine = statics.scrollPos / height;
        y = kBandY - statics.scrollPos % height;
    }
    Game::paintLevelBelow(level, kRedrawUnderlay);
    if (const int32_t layer = (*references.stateLayer)[level]; layer != -1) {
        Game::redrawGuiLayer(layer, 0, 0);
    }
    Graphics* g = references.drawGraphics;
    Sprite* font = textFont();
    ByteArray* text = Game::getText(kText);
    if (g != nullptr && font != nullptr && text != nullptr && height > 0) {
        Graphics::setClip(g, 0, kBandY, kGameWidth, kBandHeight);
        statics.textDrawFrom = 0;
        statics.textRevealEnd = text->length;
        Sprite::drawTextPage(font, g, text, kGameCentreX, y, kAnchorTopCentre, firstLine, kBandHeight / height + 1, -1);
    }
    statics.softkeyBarDirty = 1;
}

}  // namespace

void Game::scrollTextState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER: enter(); break;
        case MSG_ACTIVATE: activate(); break;
        case MSG_UPDATE: update(level); break;
        case MSG_PAINT: paintScroller(level); break;
        case MSG_EXIT:
            unloadTextPack(kTextPack);
            statics.scrollerSoftkeys = 0;
            break;
        default: break;
    }
}
