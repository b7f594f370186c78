// The sprite-instance pool (sprite_instances.h): creating, changing, animating and drawing slots.
//
// A step's duration byte d lasts d x 30 / 12 ticks, one tick a frame, counted in the slot's timer, a
// signed byte: the count is stored modulo 256 and read back as -128..127. The data was made for that
// (a duration of 52 gives 130 ticks, stored as -126, so the step ends at the next tick; 110 gives 275,
// stored as 19), so the timer stays a byte.
//
// Painting may allocate (a sprite's image cache is made on first use) and so move element blocks:
// the slot arrays are read through the statics on every access, never kept.
#include "game/drawing/sprite_instances.h"

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/sprite.h"
#include "game/frame.h"
#include "game/game.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

// Step records lie back to back, so a record's byte offset is its index times five. For an
// animation whose first step is 7, step 2 starts at byte (7 + 2) x 5 = 45 and its flags are at
// byte 49.
constexpr int32_t kAnimStepSize = 5;
constexpr int32_t kStepFlagsByte = 4;

// The examine panel's item column.
constexpr int32_t kExamineColumnWidth = 52;
constexpr int32_t kExamineColumnHeight = 313;

// Checks the index range and nothing more: a free slot passes too, so the setters below will write
// to one. isLive is the test for a slot that is in use.
bool validSlot(int32_t slot) { return slot >= 0 && slot < kSpriteInstanceSlots; }

int32_t flagsOf(int32_t slot) { return (*references.spriteInstanceFlags)[slot]; }
void setFlags(int32_t slot, int32_t set, int32_t clear) {
    (*references.spriteInstanceFlags)[slot] = static_cast<int8_t>((flagsOf(slot) | set) & ~clear);
}
Sprite* spriteOf(int32_t slot) { return static_cast<Sprite*>((*references.spriteInstanceSprite)[slot]); }
// A position and a slot are different numbers: a release can move a live slot to another position,
// while the slot number that callers hold stays the same until its own release.
int32_t slotAt(int32_t orderPosition) { return (*references.spriteInstanceOrder)[orderPosition]; }

// The flags byte of an animation step; 0 for a step the sprite does not have.
int32_t stepFlags(Sprite* sprite, int32_t animation, int32_t step) {
    if (step < 0 || step >= Sprite::getAnimStepCount(sprite, animation) || sprite->animFirstStep == nullptr ||
        animation >= sprite->animFirstStep->length || sprite->animSteps == nullptr) {
        return 0;
    }
    const int32_t record = ((*sprite->animFirstStep)[animation] + step) * kAnimStepSize;
    if (record < 0 || record + kAnimStepSize > sprite->animSteps->length) {
        return 0;
    }
    return drawing::unsignedByteAt(sprite->animSteps, record + kStepFlagsByte);
}

// The step's duration in ticks, as the slot's timer holds it.
void startStep(int32_t slot, Sprite* sprite, int32_t step) {
    (*references.spriteInstanceStep)[slot] = static_cast<int8_t>(step);
    const int32_t ticks = sprite != nullptr ? Sprite::getStepDuration(sprite, (*references.spriteInstanceAnimation)[slot], step) : 0;
    (*references.spriteInstanceTimer)[slot] = static_cast<int8_t>(ticks);
}

void endAnimation(int32_t slot, Sprite* sprite, int32_t stepCount) {
    const int32_t endEvent = (*references.spriteInstanceEndEvent)[slot];
    switch ((*references.spriteInstanceEndMode)[slot]) {
        case END_CHAIN: {
            const int32_t next = (*references.spriteInstanceNextAnimation)[slot];
            // The follow-up is used once: it brings its own end mode, and the stored next
            // animation goes back to -1. If that end mode is END_CHAIN too, the follow-up's own
            // end takes the other branch and ends the slot. No end event is posted at the
            // hand-over.
            if (next != -1) {
                (*references.spriteInstanceAnimation)[slot] = static_cast<int8_t>(next);
                (*references.spriteInstanceEndMode)[slot] = (*references.spriteInstanceNextEndMode)[slot];
                (*references.spriteInstanceNextAnimation)[slot] = -1;
                startStep(slot, sprite, 0);
            } else {
                // The slot goes in stages. Marked ending in update N, it is no longer drawn; the
                // next update that covers its layer marks it removed, and the release pass of the
                // update after that frees it.
                setFlags(slot, INSTANCE_ENDING, 0);
                Game::postEvent(endEvent);
            }
            break;
        }
        case END_LOOP:
            startStep(slot, sprite, 0);
            Game::postEvent(endEvent);
            break;
        case END_HOLD:
            // The last step is started afresh, so its full duration is in the timer while the slot
            // is held. After releaseHeldSpriteInstance that time runs down, and an unchanged
            // END_HOLD posts the event and holds again.
            startStep(slot, sprite, stepCount - 1);
            setFlags(slot, INSTANCE_HELD, 0);
            Game::postEvent(endEvent);
            break;
        default:
            // Any other end mode would run on into the steps of other animations and past the
            // sprite's step table: it keeps showing the last step instead.
            startStep(slot, sprite, stepCount > 0 ? stepCount - 1 : 0);
            break;
    }
}

}  // namespace

// Makes the order list the identity. The pool relies on that list containing each slot exactly
// once, which the swap in releaseSpriteInstance preserves. The other slot arrays keep their old
// contents, as newSpriteInstance fills them in before handing a slot out.
void drawing::resetSpriteInstances() {
    statics.spriteInstanceCount = 0;
    for (int32_t slot = 0; slot < kSpriteInstanceSlots; ++slot) {
        (*references.spriteInstanceOrder)[slot] = static_cast<int16_t>(slot);
        (*references.spriteInstanceSprite)[slot] = nullptr;
    }
}

// Takes the first free entry, which stands right behind the live ones. With three live slots that
// is order[3]; raising the count to four makes it live, and it is updated and drawn last. The
// result is the slot number, not the position.
int32_t Game::newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                int32_t layer, int32_t endMode, bool unread1, bool unread2, int32_t nextAnimation,
                                int32_t nextEndMode, int32_t endEvent, int32_t transform) {
    if (statics.spriteInstanceCount >= kSpriteInstanceSlots) {
        return -1;
    }
    const int32_t slot = slotAt(statics.spriteInstanceCount);
    statics.spriteInstanceCount += 1;
    (*references.spriteInstanceDrawnX)[slot] = 0;
    (*references.spriteInstanceDrawnY)[slot] = 0;
    (*references.spriteInstanceBoxX)[slot] = 0;
    (*references.spriteInstanceBoxY)[slot] = 0;
    (*references.spriteInstanceBoxWidth)[slot] = 0;
    (*references.spriteInstanceBoxHeight)[slot] = 0;
    (*references.spriteInstanceStepEventA)[slot] = 0;
    (*references.spriteInstanceStepEventB)[slot] = 0;
    (*references.spriteInstanceFlags)[slot] = 0;
    (*references.spriteInstanceTransform)[slot] = 0;
    // Must follow the clearing above: initSpriteInstance only adds flag bits, so an earlier user's
    // held, ending or removed bit would survive, and it does not touch the drawn box or the step
    // events at all.
    initSpriteInstance(slot, sprite, palette, x, y, animation, layer, endMode, unread1, unread2, nextAnimation,
                       nextEndMode, endEvent, transform);
    return slot;
}

int32_t Game::newSpriteInstance(Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                                int32_t layer, int32_t endMode, bool unread1) {
    // The defaults mean no follow-up animation, end event 0 and transform 0. With END_CHAIN such
    // an instance therefore plays its animation once and then ends.
    return newSpriteInstance(sprite, palette, x, y, animation, layer, endMode, unread1, false, -1, -1, 0, 0);
}

void Game::initSpriteInstance(int32_t slot, Sprite* sprite, int32_t palette, int32_t x, int32_t y, int32_t animation,
                              int32_t layer, int32_t endMode, bool unread1, bool unread2, int32_t nextAnimation,
                              int32_t nextEndMode, int32_t endEvent, int32_t transform) {
    if (!validSlot(slot)) {
        return;
    }
    (*references.spriteInstanceSprite)[slot] = sprite;
    (*references.spriteInstancePalette)[slot] = static_cast<int8_t>(palette);
    (*references.spriteInstanceX)[slot] = static_cast<int16_t>(x);
    (*references.spriteInstanceY)[slot] = static_cast<int16_t>(y);
    (*references.spriteInstanceTransform)[slot] = static_cast<int8_t>(transform);
    // The sprite has to be stored by now, because setSpriteInstanceAnim reads it back from the
    // slot to find the first step's duration.
    setSpriteInstanceAnim(slot, animation, 0);
    (*references.spriteInstanceLayer)[slot] = static_cast<int8_t>(layer);
    (*references.spriteInstanceEndMode)[slot] = static_cast<int8_t>(endMode);
    setFlags(slot, (unread1 ? INSTANCE_UNREAD_1 : 0) | (unread2 ? INSTANCE_UNREAD_2 : 0) | INSTANCE_VISIBLE, 0);
    (*references.spriteInstanceNextAnimation)[slot] = static_cast<int8_t>(nextAnimation);
    (*references.spriteInstanceNextEndMode)[slot] = static_cast<int8_t>(nextEndMode);
    (*references.spriteInstanceEndEvent)[slot] = static_cast<int16_t>(endEvent);
    (*references.spriteInstanceClipArea)[slot] = CLIP_SCREEN;
}

void Game::setSpriteInstanceVisible(int32_t slot, bool visible) {
    if (validSlot(slot)) {
        setFlags(slot, (visible ? INSTANCE_VISIBLE : 0) | INSTANCE_CHANGED, visible ? 0 : INSTANCE_VISIBLE);
    }
}

// Restarts the step's time even if the slot already shows that step, so calling it again every
// tick can keep the animation from advancing. End mode and held bit stay as they are: a held slot
// shows the new step but stands still until released.
void Game::setSpriteInstanceAnim(int32_t slot, int32_t animation, int32_t step) {
    if (!validSlot(slot)) {
        return;
    }
    (*references.spriteInstanceAnimation)[slot] = static_cast<int8_t>(animation);
    startStep(slot, spriteOf(slot), step);
    setFlags(slot, INSTANCE_CHANGED, 0);
}

// A move does not set the changed bit, so spriteInstanceChanged does not report it.
void Game::setSpriteInstancePosition(int32_t slot, int32_t x, int32_t y) {
    if (validSlot(slot)) {
        (*references.spriteInstanceX)[slot] = static_cast<int16_t>(x);
        (*references.spriteInstanceY)[slot] = static_cast<int16_t>(y);
    }
}

// Has to come after the slot is filled in, since initSpriteInstance puts the clip area back to
// CLIP_SCREEN.
void Game::setSpriteInstanceClip(int32_t slot, int32_t area) {
    if (validSlot(slot)) {
        (*references.spriteInstanceClipArea)[slot] = static_cast<int8_t>(area);
    }
}

void Game::endSpriteInstance(int32_t slot) {
    if (validSlot(slot)) {
        setFlags(slot, INSTANCE_ENDING, 0);
    }
}

void Game::releaseHeldSpriteInstance(int32_t slot) {
    if (validSlot(slot)) {
        setFlags(slot, 0, INSTANCE_HELD);
    }
}

void Game::endSpriteInstances(Sprite* sprite, int32_t animation) {
    for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
        const int32_t slot = slotAt(position);
        if (spriteOf(slot) == sprite && (animation == -1 || (*references.spriteInstanceAnimation)[slot] == animation)) {
            setFlags(slot, INSTANCE_ENDING, 0);
        }
    }
}

// Answers the first match in order. Since a release moves the last live entry forward, that need
// not be the oldest one, and a slot that is already ending still matches.
int32_t Game::findSpriteInstance(Sprite* sprite, int32_t animation) {
    for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
        const int32_t slot = slotAt(position);
        if (spriteOf(slot) == sprite && (animation == -1 || (*references.spriteInstanceAnimation)[slot] == animation)) {
            return slot;
        }
    }
    return -1;
}

int32_t Game::getSpriteInstanceAnim(int32_t slot) {
    return validSlot(slot) ? (*references.spriteInstanceAnimation)[slot] : -1;
}

Sprite* Game::getSpriteInstanceSprite(int32_t slot) { return validSlot(slot) ? spriteOf(slot) : nullptr; }

bool Game::isSpriteInstanceVisible(int32_t slot) {
    return validSlot(slot) && (flagsOf(slot) & INSTANCE_VISIBLE) != 0;
}

// Takes a position in the order, not a slot number. With order 5, 2, 7, 1 and four live, releasing
// position 1 gives 5, 1, 7, 2 and three live: slot 2 is the next one handed out, and slot 1 is now
// drawn before slot 7.
void Game::releaseSpriteInstance(int32_t orderPosition) {
    if (orderPosition < 0 || orderPosition >= statics.spriteInstanceCount) {
        return;
    }
    statics.spriteInstanceCount -= 1;
    ShortArray& order = *references.spriteInstanceOrder;
    const int16_t released = order[orderPosition];
    order[orderPosition] = order[statics.spriteInstanceCount];
    order[statics.spriteInstanceCount] = released;
    (*references.spriteInstanceSprite)[released] = nullptr;
}

void Game::updateSpriteInstances(int32_t layer) {
    // The entry swapped into a released position is examined before the position moves on.
    for (int32_t position = 0; position < statics.spriteInstanceCount;) {
        if ((flagsOf(slotAt(position)) & INSTANCE_REMOVED) != 0) {
            releaseSpriteInstance(position);
        } else {
            position += 1;
        }
    }
    for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
        const int32_t slot = slotAt(position);
        // The layer limits the animating but not the release pass above, which covers all layers.
        if (layer == -1 || (*references.spriteInstanceLayer)[slot] == layer) {
            animateSpriteInstance(slot);
        }
    }
}

void Game::animateSpriteInstance(int32_t slot) {
    if (!validSlot(slot)) {
        return;
    }
    const int32_t flags = flagsOf(slot);
    // Tested before the ending bit: a slot that is both held and ending is not drawn, yet it keeps
    // its place in the pool until the hold is released.
    if ((flags & INSTANCE_HELD) != 0) {
        return;
    }
    if ((flags & INSTANCE_ENDING) != 0) {
        setFlags(slot, INSTANCE_REMOVED, 0);
        return;
    }
    Sprite* sprite = spriteOf(slot);
    if (sprite == nullptr) {
        return;
    }
    // A timer of 3 goes 2, 1, 0, and the step changes on the third tick. The cast back to a signed
    // byte keeps the count modulo 256.
    const auto timer = static_cast<int8_t>((*references.spriteInstanceTimer)[slot] - 1);
    (*references.spriteInstanceTimer)[slot] = timer;
    if (timer >= 1) {
        return;
    }
    const int32_t animation = (*references.spriteInstanceAnimation)[slot];
    const int32_t step = (*references.spriteInstanceStep)[slot] + 1;
    const int32_t stepCount = Sprite::getAnimStepCount(sprite, animation);
    setFlags(slot, INSTANCE_CHANGED, 0);
    if (step < stepCount) {
        // The flags are those of the step being entered. Step 0 is started by
        // setSpriteInstanceAnim or endAnimation, which do not look at the flags, so an event bit
        // on it posts nothing there.
        const int32_t stepFlagsByte = stepFlags(sprite, animation, step);
        if ((stepFlagsByte & STEP_EVENT_A) != 0) {
            postEvent((*references.spriteInstanceStepEventA)[slot]);
        }
        if ((stepFlagsByte & STEP_EVENT_B) != 0) {
            postEvent((*references.spriteInstanceStepEventB)[slot]);
        }
        startStep(slot, sprite, step);
        return;
    }
    endAnimation(slot, sprite, stepCount);
}

namespace {

// The top bar is drawn again only where it changes, but an instance drawn over it (the HUD's flash
// of a solved case object, a map sign's marker reaching above the scene) changes it every frame,
// and what it drew last would stay when it blinks off, moves or ends. While one is drawn there,
// every element of the bar is drawn again under it on the next frame (once more after it has gone).
void keepTopBarUnder(int32_t slot) {
    IntArray* dirty = references.guiDirty;
    if (dirty == nullptr || GUI_LAYER_OVERLAY >= dirty->length) {
        return;
    }
    const int32_t top = (*references.spriteInstanceBoxY)[slot];
    const int32_t height = (*references.spriteInstanceBoxHeight)[slot];
    if (height > 0 && top < kSceneBandY && top + height > 0) {
        (*dirty)[GUI_LAYER_OVERLAY] = -1;
    }
}

// Draws one live slot and records the box it drew (0, 0, 0, 0 when it draws nothing).
void drawSlot(int32_t slot, bool useClip) {
    Sprite* sprite = spriteOf(slot);
    Graphics* g = references.currentGraphics;
    const int32_t flags = flagsOf(slot);
    if (sprite == nullptr || g == nullptr || (flags & INSTANCE_ENDING) != 0 || (flags & INSTANCE_VISIBLE) == 0) {
        (*references.spriteInstanceBoxX)[slot] = 0;
        (*references.spriteInstanceBoxY)[slot] = 0;
        (*references.spriteInstanceBoxWidth)[slot] = 0;
        (*references.spriteInstanceBoxHeight)[slot] = 0;
        return;
    }
    // The current palette belongs to the sprite, which several slots may share, so it is switched
    // for this paint and put back afterwards.
    const int32_t savedPalette = Sprite::getCurrentPalette(sprite);
    const int32_t palette = (*references.spriteInstancePalette)[slot];
    if (palette != savedPalette) {
        Sprite::setCurrentPalette(sprite, palette);
    }
    if (useClip) {
        // The clip is not put back afterwards: what is drawn next finds this slot's area still
        // set.
        Game::setClipArea(g, (*references.spriteInstanceClipArea)[slot]);
    }
    const int32_t x = (*references.spriteInstanceX)[slot];
    const int32_t y = (*references.spriteInstanceY)[slot];
    const int32_t animation = (*references.spriteInstanceAnimation)[slot];
    const int32_t step = (*references.spriteInstanceStep)[slot];
    const int32_t transform = (*references.spriteInstanceTransform)[slot];
    Sprite::paintAnimStep(sprite, g, animation, step, x, y, transform, 0, 0);
    if (palette != savedPalette) {
        Sprite::setCurrentPalette(sprite, savedPalette);
    }
    (*references.spriteInstanceDrawnX)[slot] = static_cast<int16_t>(x);
    (*references.spriteInstanceDrawnY)[slot] = static_cast<int16_t>(y);
    IntArray* rect = references.spriteInstanceRect;
    // Asked for at origin 0, 0, so the rectangle is relative to the slot's position, in
    // fixed-point units, with its edges as left, top, right, bottom. The pixel position is added
    // after the shift. The array is shared by all slots, so its values are used up here.
    Sprite::getAnimStepBounds(sprite, rect, animation, step, 0, 0, transform);
    const int32_t left = (*rect)[0];
    const int32_t top = (*rect)[1];
    (*references.spriteInstanceBoxX)[slot] = static_cast<int16_t>(x + (left >> drawing::kFractionBits));
    (*references.spriteInstanceBoxY)[slot] = static_cast<int16_t>(y + (top >> drawing::kFractionBits));
    (*references.spriteInstanceBoxWidth)[slot] = static_cast<int16_t>(((*rect)[2] - left) >> drawing::kFractionBits);
    (*references.spriteInstanceBoxHeight)[slot] = static_cast<int16_t>(((*rect)[3] - top) >> drawing::kFractionBits);
    keepTopBarUnder(slot);
}

// Searches the live part of the order, so a free slot answers false even though its number is in
// range.
bool isLive(int32_t slot) {
    for (int32_t position = 0; validSlot(slot) && position < statics.spriteInstanceCount; ++position) {
        if (slotAt(position) == slot) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Game::drawSpriteInstances(int32_t layer, bool useClip) {
    for (int32_t position = 0; position < statics.spriteInstanceCount; ++position) {
        const int32_t slot = slotAt(position);
        if ((*references.spriteInstanceLayer)[slot] == layer) {
            drawSlot(slot, useClip);
        }
    }
}

void drawing::drawSpriteInstance(int32_t slot, bool useClip) {
    if (!isLive(slot)) {
        return;
    }
    drawSlot(slot, useClip);
    setFlags(slot, 0, INSTANCE_CHANGED);
}

void Game::setClipArea(javax_microedition_lcdui_Graphics* g, int32_t area) {
    if (g == nullptr) {
        return;
    }
    switch (area) {
        case CLIP_SCREEN:
            Graphics::setClip(g, 0, 0, kGameWidth, kGameHeight);
            break;
        case CLIP_VIEW:
            Graphics::setClip(g, statics.viewClip[0], statics.viewClip[1], statics.viewClip[2], statics.viewClip[3]);
            break;
        case CLIP_SCENE_BAND:
            Graphics::setClip(g, kSceneBandX, kSceneBandY, kSceneBandWidth, kSceneBandHeight);
            break;
        case CLIP_EXAMINE_COLUMN:
            // Despite its name, examinePanelX holds both corner coordinates, x then y. The column
            // starts one pixel inside: a panel at 100, 40 is clipped to columns 101 to 152 and
            // rows 41 to 353.
            Graphics::setClip(g, statics.examinePanelX[0] + 1, statics.examinePanelX[1] + 1, kExamineColumnWidth,
                              kExamineColumnHeight);
            break;
        default:
            break;
    }
}

bool drawing::spriteInstanceChanged(int32_t slot) { return isLive(slot) && (flagsOf(slot) & INSTANCE_CHANGED) != 0; }
