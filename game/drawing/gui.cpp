// GUI layers: the element operations the rest of the game shows, hides, moves and changes elements
// with, the dirty bits and redraw modes that make a frame redraw only what changed, the state layers
// with the softkeys each installs, and the draw lists that the list-shaped elements draw.
//
// A change marks the element dirty; the next paint of its layer draws the dirty elements, each
// clipped to its own rectangle with its parent (the background it names) drawn under it. A full
// redraw request (redraw mode 1) draws every element unclipped instead.
//
// The layers and tables are arrays of the Game statics; every access reads them through the statics
// again, because drawing may allocate and move element blocks.
#include "game/drawing/gui.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "device/lcdui.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/states.h"
#include "runtime/debug.h"

namespace {

using lcdui::Graphics;

GameStatics& statics = Game::statics;

// Each layer keeps one 32-bit word of dirty bits, so elements 0 to 31 have a bit and those from 32
// on do not. setDirty passes over the latter, and drawGuiLayer makes up for it by drawing them on
// every pass.
constexpr int32_t kDirtyBits = 32;

// Softkey entries whose left button is entry 0, the entries with the "continue" and "back" looks,
// and the button frames of uiSprites[0].
constexpr int32_t kLeftEntriesShownAsFirst[] = {5, 11};
// These are compared with the right softkey, while kBackEntry is compared with the left one.
constexpr int32_t kContinueEntries[] = {8, 9, 10};
constexpr int32_t kBackEntry = 14;
constexpr int32_t kContinueFrame = 13;
constexpr int32_t kRightFrame = 17;
constexpr int32_t kBackFrame = 19;
constexpr int32_t kLeftFrame = 15;
// The table is a flat run of shorts, three to an entry, so entry 5 starts at short 15. The label
// is the first of the three.
constexpr int32_t kSoftkeyEntrySize = 3;

bool containsValue(const int32_t* first, const int32_t* last, int32_t value) {
    return std::find(first, last, value) != last;
}

IntArray* dirtySet() { return statics.references.guiDirty; }

// Bounds the per-layer dirty words and redraw modes. guiLayer checks against the length of the
// loaded layer array instead.
bool validLayer(int32_t layer) { return layer >= 0 && layer < kGuiLayerCount; }

// Returns a reference into the array so that callers can OR bits in. The caller must already know
// that guiRedrawMode is not null and that the layer is valid.
int32_t& redrawMode(int32_t layer) { return (*statics.references.guiRedrawMode)[layer]; }

// Does no checking of its own; callers pass the list number through validList or an equal range
// test first.
ShortArray* drawList(ObjectArray* lists, int32_t list) { return static_cast<ShortArray*>((*lists)[list]); }

bool validList(int32_t list, const char* operation) {
    if (list >= 0 && list < kDrawListCount) {
        return true;
    }
    debugPrint("%s: there is no draw list %d", operation, static_cast<int>(list));
    return false;
}

// The top state's layer, -1 when it shows none.
int32_t topStateLayer() {
    IntArray* layers = statics.references.stateLayer;
    const int32_t level = statics.stateLevel;
    return layers != nullptr && level >= 0 && level < layers->length ? (*layers)[level] : -1;
}

// Short `index` of the pair layer k installs; -1 when the data gives none.
int32_t softkeyPairValue(int32_t layer, int32_t index) {
    // Index 0 is the right softkey and index 1 the left, the order in which invalidateStateLayer
    // hands them to setSoftkeys. The length test of 2 covers both indexes.
    ObjectArray* pairs = statics.references.softkeyPairs;
    if (pairs == nullptr || layer < 0 || layer >= pairs->length) {
        return -1;
    }
    auto* pair = static_cast<ShortArray*>((*pairs)[layer]);
    return pair != nullptr && pair->length >= 2 ? (*pair)[index] : -1;
}

// The label of a softkey entry; -1 for none or an entry the table does not hold.
int32_t softkeyLabel(int32_t entry) {
    ShortArray* table = statics.references.softkeyTable;
    // The division drops an incomplete entry at the end: a table of 17 shorts holds 5 entries, so
    // entry 5 is refused although its first short exists.
    if (entry < 0 || table == nullptr || entry >= table->length / kSoftkeyEntrySize) {
        return -1;
    }
    return (*table)[entry * kSoftkeyEntrySize];
}

void setClip(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (Graphics* g = statics.references.drawGraphics; g != nullptr) {
        Graphics::setClip(g, x, y, w, h);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the element code shares
// ---------------------------------------------------------------------------------------------

ShortArray* drawing::guiLayer(int32_t layer) {
    ObjectArray* layers = statics.references.guiLayers;
    if (layers == nullptr || layer < 0 || layer >= layers->length) {
        return nullptr;
    }
    return static_cast<ShortArray*>((*layers)[layer]);
}

// A layer that is not there counts as having 0 elements, which lets loops over it and index checks
// against it fail without a test of their own.
int32_t drawing::elementCount(int32_t layer) {
    ShortArray* elements = guiLayer(layer);
    return elements != nullptr ? elements->length / GuiElement::SIZE : 0;
}

// Returns the array of the whole layer, not a pointer to the element; callers add index *
// GuiElement::SIZE themselves. A bad layer number is caught by the index test, because its element
// count is 0.
ShortArray* drawing::elementLayer(int32_t layer, int32_t index, const char* operation) {
    if (statics.references.guiLayers == nullptr) {
        return nullptr;  // the GUI data is not loaded yet
    }
    if (index < 0 || index >= elementCount(layer)) {
        debugPrint("%s: layer %d has no element %d", operation, static_cast<int>(layer), static_cast<int>(index));
        return nullptr;
    }
    return guiLayer(layer);
}

// The shift is done on an unsigned 1 so that element 31 reaches the sign bit without signed
// overflow. An index without a bit is ignored silently.
void drawing::setDirty(int32_t layer, int32_t index) {
    if (validLayer(layer) && index >= 0 && index < kDirtyBits && dirtySet() != nullptr) {
        (*dirtySet())[layer] |= static_cast<int32_t>(1u << index);
    }
}

void drawing::clearDirty(int32_t layer, int32_t index) {
    if (validLayer(layer) && index >= 0 && index < kDirtyBits && dirtySet() != nullptr) {
        (*dirtySet())[layer] &= ~static_cast<int32_t>(1u << index);
    }
}

// Answers false for elements from 32 on, even though drawGuiLayer includes them in its passes.
bool drawing::isDirty(int32_t layer, int32_t index) {
    return validLayer(layer) && index >= 0 && index < kDirtyBits && dirtySet() != nullptr &&
           ((*dirtySet())[layer] & static_cast<int32_t>(1u << index)) != 0;
}

// ---------------------------------------------------------------------------------------------
// Element operations
// ---------------------------------------------------------------------------------------------

void Game::showElement(int32_t layer, int32_t index) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "showElement"); elements != nullptr) {
        int16_t& flags = (*elements)[index * GuiElement::SIZE + GuiElement::FLAGS];
        // Testing the flag first keeps repeated calls cheap: showing an element that is already
        // visible leaves the dirty bit alone and causes no redraw.
        if ((flags & GUI_HIDDEN) != 0) {
            drawing::setDirty(layer, index);
            flags = static_cast<int16_t>(flags & ~GUI_HIDDEN);
        }
    }
}

void Game::hideElement(int32_t layer, int32_t index) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "hideElement"); elements != nullptr) {
        int16_t& flags = (*elements)[index * GuiElement::SIZE + GuiElement::FLAGS];
        if ((flags & GUI_HIDDEN) == 0) {
            // A hidden element is marked dirty as well, so the next pass still takes it in along
            // with the elements that have it in their parent chain.
            drawing::setDirty(layer, index);
            flags = static_cast<int16_t>(flags | GUI_HIDDEN);
        }
    }
}

// For an element that does not exist, testElementFlags gives false and the answer here is
// therefore true.
bool Game::isElementVisible(int32_t layer, int32_t index) { return !testElementFlags(layer, index, GUI_HIDDEN); }

// Marks the element dirty even if the flags end up the same. Bits are cleared before others are
// set, so a bit named in both ends up set: flags 0x05 with set 0x02 and clear 0x04 become 0x03.
void Game::setElementFlags(int32_t layer, int32_t index, int32_t set, int32_t clear) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "setElementFlags"); elements != nullptr) {
        drawing::setDirty(layer, index);
        int16_t& flags = (*elements)[index * GuiElement::SIZE + GuiElement::FLAGS];
        flags = static_cast<int16_t>((flags & ~clear) | set);
    }
}

// Unlike setElementFlags this leaves the dirty bit alone, so flags can be taken back without
// asking for another redraw.
void Game::clearElementFlags(int32_t layer, int32_t index, int32_t bits) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "clearElementFlags"); elements != nullptr) {
        int16_t& flags = (*elements)[index * GuiElement::SIZE + GuiElement::FLAGS];
        flags = static_cast<int16_t>(flags & ~bits);
    }
}

// One matching bit is enough; the bits need not all be set.
bool Game::testElementFlags(int32_t layer, int32_t index, int32_t bits) {
    ShortArray* elements = drawing::elementLayer(layer, index, "testElementFlags");
    return elements != nullptr && (drawing::elementField(elements, index, GuiElement::FLAGS) & bits) != 0;
}

void Game::setElementRect(int32_t layer, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "setElementRect"); elements != nullptr) {
        // The element is marked without comparing the old and new rectangles, so a caller that
        // sets the same rectangle each frame also has it redrawn each frame.
        drawing::setDirty(layer, index);
        const int32_t at = index * GuiElement::SIZE;
        (*elements)[at + GuiElement::X] = static_cast<int16_t>(x);
        (*elements)[at + GuiElement::Y] = static_cast<int16_t>(y);
        (*elements)[at + GuiElement::WIDTH] = static_cast<int16_t>(w);
        (*elements)[at + GuiElement::HEIGHT] = static_cast<int16_t>(h);
    }
}

// The result goes into the shared frameRect array, which redrawGuiLayer also uses as its clip for
// GUI_REDRAW_FRAME_RECT. It must be used before something else writes there. If the element does
// not exist, the previous contents stay.
void Game::getElementRect(int32_t layer, int32_t index) {
    ShortArray* elements = drawing::elementLayer(layer, index, "getElementRect");
    IntArray* rect = statics.references.frameRect;
    if (elements == nullptr || rect == nullptr) {
        return;
    }
    // Copies four consecutive fields starting at X, in the order in which redrawGuiLayer passes
    // them to setClip.
    for (int32_t i = 0; i < 4; ++i) {
        (*rect)[i] = drawing::elementField(elements, index, GuiElement::X + i);
    }
}

void Game::setElementParam(int32_t layer, int32_t index, int32_t value) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "setElementParam"); elements != nullptr) {
        int16_t& param = (*elements)[index * GuiElement::SIZE + GuiElement::PARAM];
        // The comparison is made before the value is narrowed to 16 bits, so a value outside that
        // range counts as a change on each call.
        if (param != value) {
            param = static_cast<int16_t>(value);
            // Raises GUI_CHANGED and, through setElementFlags, the dirty bit too. An unchanged
            // parameter reaches neither.
            setElementFlags(layer, index, GUI_CHANGED, 0);
        }
    }
}

void Game::setElementType(int32_t layer, int32_t index, int32_t value) {
    if (ShortArray* elements = drawing::elementLayer(layer, index, "setElementType"); elements != nullptr) {
        int16_t& type = (*elements)[index * GuiElement::SIZE + GuiElement::TYPE];
        if (type != value) {
            type = static_cast<int16_t>(value);
            setElementFlags(layer, index, GUI_CHANGED, 0);
        }
    }
}

int32_t Game::getElementParam(int32_t layer, int32_t index) {
    ShortArray* elements = drawing::elementLayer(layer, index, "getElementParam");
    // The 0 for an element that is not there cannot be told from a stored parameter of 0.
    return elements != nullptr ? drawing::elementField(elements, index, GuiElement::PARAM) : 0;
}

// Stops at the first match and does nothing if the layer has no such element, so resetDrawList can
// ask for several types without knowing which ones the layer holds.
void Game::dirtyFirstOfType(int32_t layer, int32_t type) {
    ShortArray* elements = drawing::guiLayer(layer);
    const int32_t count = drawing::elementCount(layer);
    for (int32_t i = 0; i < count; ++i) {
        if (drawing::elementField(elements, i, GuiElement::TYPE) == type) {
            drawing::setDirty(layer, i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing layers
// ---------------------------------------------------------------------------------------------

bool Game::drawGuiLayer(int32_t layer, bool clipped) {
    Graphics* g = statics.references.drawGraphics;
    if (g == nullptr) {
        return clipped;
    }
    // The clip on entry is the area the caller allows for the whole pass. It is kept here because
    // drawing an element may narrow it.
    const int32_t clipX = Graphics::getClipX(g);
    const int32_t clipY = Graphics::getClipY(g);
    const int32_t clipWidth = Graphics::getClipWidth(g);
    const int32_t clipHeight = Graphics::getClipHeight(g);
    // The dirty set as the draw starts: drawing an element clears its bit, and a parent drawn
    // earlier in the pass must still bring the elements over it.
    const auto dirtyAtStart =
        static_cast<uint32_t>(validLayer(layer) && dirtySet() != nullptr ? (*dirtySet())[layer] : 0);
    auto wasDirty = [dirtyAtStart](int32_t index) {
        return index >= 0 && index < kDirtyBits && (dirtyAtStart & (1u << index)) != 0;
    };
    const int32_t count = drawing::elementCount(layer);
    // A parent number outside the layer counts as no parent, so the chains hold valid indexes and
    // can be used on inPass and drawn directly. The layer is fetched anew on each call.
    auto parentOf = [layer, count](int32_t index) {
        const int32_t parent = drawing::elementField(drawing::guiLayer(layer), index, GuiElement::PARENT);
        return parent >= 0 && parent < count ? parent : kNoParent;
    };
    // An element's chain: itself, then its parent, the parent's parent and so on, as deep as an
    // element draws its parents under itself.
    auto chainOf = [&parentOf](int32_t index, int32_t (&chain)[kMaximumParentDepth + 1]) {
        int32_t length = 0;
        // The test lets at most kMaximumParentDepth + 1 entries in, exactly the size of the array.
        for (int32_t at = index; at != kNoParent && length <= kMaximumParentDepth; at = parentOf(at)) {
            // A repeated element ends the walk, so if 3 names 5 and 5 names 3, the chain of 3 is
            // 3, 5.
            if (std::find(chain, chain + length, at) != chain + length) {
                break;
            }
            chain[length++] = at;
        }
        return length;
    };
    // The pass draws the dirty elements, those from 32 on, and every element over a dirty one (a
    // parent drawn again would cover it).
    std::vector<bool> inPass(static_cast<std::size_t>(count), false);
    for (int32_t i = 0; i < count; ++i) {
        int32_t chain[kMaximumParentDepth + 1];
        const int32_t length = chainOf(i, chain);
        // If element 0 is a dirty background and element 4 names it as parent, 4 joins the pass
        // although its own bit is clear. The test uses the snapshot, so clearing bits during the
        // draw cannot change the choice.
        inPass[static_cast<std::size_t>(i)] =
            i >= kDirtyBits || std::any_of(chain, chain + length, [&wasDirty](int32_t at) { return wasDirty(at); });
    }
    // Each element of the pass is drawn once, in the layer's order, except that one waits for the
    // elements of its chain that the pass draws and that come later in the layer: a parent listed
    // after its child would cover it. What waited follows at once, in the layer's order.
    std::vector<bool> drawn(static_cast<std::size_t>(count), false);
    auto ready = [&](int32_t index) {
        int32_t chain[kMaximumParentDepth + 1];
        const int32_t length = chainOf(index, chain);
        // Starts after the element itself, which would otherwise wait for itself. Ancestors that
        // are not in the pass hold nothing up, since they will not be painted over their children.
        return std::none_of(chain + 1, chain + length, [&](int32_t at) {
            return inPass[static_cast<std::size_t>(at)] && !drawn[static_cast<std::size_t>(at)];
        });
    };
    auto draw = [&](int32_t index) {
        drawn[static_cast<std::size_t>(index)] = true;
        // Puts the caller's clip back before each element, so that what the previous one left does
        // not cut this one off.
        if (clipped) {
            Graphics::setClip(g, clipX, clipY, clipWidth, clipHeight);
        }
        drawGuiElement(layer, index, clipped);
    };
    for (int32_t i = 0; i < count; ++i) {
        if (!inPass[static_cast<std::size_t>(i)] || drawn[static_cast<std::size_t>(i)] || !ready(i)) {
            continue;
        }
        draw(i);
        // Looks only at lower indexes, since the outer loop still gets to the higher ones. Take
        // three dirty elements where 0 names 2 and 1 names 0: both 0 and 1 wait, 2 is drawn, then
        // 0 and then 1, giving the order 2, 0, 1.
        for (int32_t j = 0; j < i; ++j) {
            if (inPass[static_cast<std::size_t>(j)] && !drawn[static_cast<std::size_t>(j)] && ready(j)) {
                draw(j);
                // Needed because the element just drawn may release one with a lower index that
                // was already passed over. The search ends, since each restart has marked one more
                // element as drawn.
                j = -1;  // what waited for this one is looked for from the layer's start again
            }
        }
    }
    // Parents that form a cycle wait for each other; they are drawn last, in the layer's order.
    for (int32_t i = 0; i < count; ++i) {
        // Also picks up elements outside the cycle whose chain runs into it, because ready never
        // became true for them either.
        if (inPass[static_cast<std::size_t>(i)] && !drawn[static_cast<std::size_t>(i)]) {
            draw(i);
        }
    }
    return clipped;
}

bool Game::redrawGuiLayer(int32_t layer, int32_t offsetX, int32_t offsetY) {
    // The offsets are stored for the element drawing and stay in the statics after the call, even
    // when it returns early.
    statics.guiOffsetX = offsetX;
    statics.guiOffsetY = offsetY;
    if (!validLayer(layer) || statics.references.guiRedrawMode == nullptr || dirtySet() == nullptr) {
        return false;
    }
    // If several modes are set, full wins over cursor and cursor over frame rectangle. With none
    // set, the bits raised by the element operations alone choose what is drawn.
    const int32_t mode = redrawMode(layer);
    bool clipped = false;
    if ((mode & GUI_REDRAW_FULL) != 0) {
        // The clip opens to the whole screen and the -1 below sets all 32 dirty bits. Painting
        // that area can cover the softkey bar, so the bar is marked as well.
        setClip(0, 0, kGameWidth, kGameHeight);
        (*dirtySet())[layer] = -1;
        statics.softkeyBarDirty = 1;
    } else if ((mode & GUI_REDRAW_CURSOR) != 0) {
        // The cursor's box at the camera point before the last move and at the current one.
        const int32_t x = statics.viewX + statics.viewWidth / 2 - statics.viewCentreX +
                          std::min(statics.previousCameraX, statics.cameraX) - statics.cursorWidth / 2;
        const int32_t y = statics.viewY + statics.viewHeight / 2 - statics.viewCentreY +
                          std::min(statics.previousCameraY, statics.cameraY);
        // Widening by the distance moved makes one box cover both positions. With a cursor 24 wide
        // and a camera going from 100 to 108, the box starts at 100 - 12 = 88 and is 32 wide,
        // reaching 120: the old place is 88 to 112, the new one 96 to 120.
        const int32_t w = statics.cursorWidth + std::abs(statics.cameraX - statics.previousCameraX);
        const int32_t h = statics.cursorHeight + std::abs(statics.cameraY - statics.previousCameraY);
        setClip(x, y, w, h);
        (*dirtySet())[layer] = -1;
        clipped = true;
    } else if ((mode & GUI_REDRAW_FRAME_RECT) != 0) {
        // Without a rectangle the clip already on the graphics stays in force.
        if (IntArray* rect = statics.references.frameRect; rect != nullptr) {
            setClip((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
        }
        (*dirtySet())[layer] = -1;
        clipped = true;
    }
    const bool result = drawGuiLayer(layer, clipped);
    // Reset after drawing and fetched through the statics again, so a mode bit raised for this
    // layer during the draw is dropped too.
    redrawMode(layer) = 0;
    return result;
}

// ---------------------------------------------------------------------------------------------
// State layers and softkeys
// ---------------------------------------------------------------------------------------------

void Game::setStateLayer(int32_t layer) {
    // A layer of -1 is ignored rather than stored, so this cannot be used to take a state's layer
    // away.
    if (statics.references.softkeyPairs == nullptr || layer == -1) {
        return;
    }
    IntArray* layers = statics.references.stateLayer;
    const int32_t level = statics.stateLevel;
    if (layers == nullptr || level < 0 || level >= layers->length) {
        return;
    }
    (*layers)[level] = layer;
    // Must follow the store, because invalidateStateLayer reads the layer back from the slot of
    // this level.
    invalidateStateLayer(level);
}

void Game::invalidateStateLayer(int32_t level) {
    IntArray* layers = statics.references.stateLayer;
    if (layers == nullptr || level < 0 || level >= layers->length) {
        return;
    }
    const int32_t layer = (*layers)[level];
    if (layer == -1) {
        return;
    }
    if (validLayer(layer) && statics.references.guiRedrawMode != nullptr) {
        redrawMode(layer) |= GUI_REDRAW_FULL;
    }
    // While a state is painted as an underlay, its layer is still marked for redraw, but the
    // installed softkeys are left as they are.
    if (statics.underlayPaintDepth == 0) {
        setSoftkeys(softkeyPairValue(layer, 0), softkeyPairValue(layer, 1));
    }
    // The value -1 is kept, and redrawSoftkeyLayer draws nothing while it is negative; other
    // values go back to 0.
    if (statics.softkeyLayerActive != -1) {
        statics.softkeyLayerActive = 0;
    }
}

// The bar and redraw bits are raised even if the state has no layer, in which case
// invalidateStateLayer returns early. The overlay and bar layers are marked only while their show
// flags are set.
void Game::invalidateScreen(int32_t level) {
    invalidateStateLayer(level);
    if (statics.references.guiRedrawMode != nullptr) {
        if (statics.showLayer12 != 0) {
            redrawMode(GUI_LAYER_OVERLAY) |= GUI_REDRAW_FULL;
        }
        if (statics.showLayer10 != 0) {
            redrawMode(GUI_LAYER_BAR) |= GUI_REDRAW_FULL;
        }
    }
    statics.softkeyBarDirty = 1;
    statics.redrawBits |= kRedrawEverything;
}

void Game::setSoftkeys(int32_t right, int32_t left) {
    statics.rightSoftkey = right;
    // Entries 5 and 11 are stored as 0, so the label lookup below finds that of entry 0.
    statics.leftSoftkey =
        containsValue(std::begin(kLeftEntriesShownAsFirst), std::end(kLeftEntriesShownAsFirst), left) ? 0 : left;
    // Frames and offsets start from 0 because the branches below set them only in some cases;
    // otherwise the look of the previous softkeys would remain.
    statics.leftSoftkeyFrame = 0;
    statics.rightSoftkeyFrame = 0;
    statics.rightSoftkeyOffsetX = 0;
    statics.rightSoftkeyOffsetY = 0;
    if (right == -1 && left == -1) {
        setSoftkeyTexts(-1, -1);
        statics.softkeyBarDirty = 1;
        return;
    }
    // Uses the stored entries, after the replacement above. For right 9 and left 11, the right
    // button gets its own label and frame 13, the left button the label of entry 0 and frame 15.
    setSoftkeyTexts(softkeyLabel(statics.rightSoftkey), softkeyLabel(statics.leftSoftkey));
    if (containsValue(std::begin(kContinueEntries), std::end(kContinueEntries), statics.rightSoftkey)) {
        statics.rightSoftkeyFrame = kContinueFrame;
    } else if (statics.rightSoftkey != -1) {
        statics.rightSoftkeyFrame = kRightFrame;
        // The shift depends on the top state and its layer, so both must be in place before the
        // softkeys are set. setStateLayer keeps to this by storing the layer first.
        if (topStateId() == STATE_GUI_PAGE && topStateLayer() == GUI_PAGE_TOPICS) {
            statics.rightSoftkeyOffsetY = kTopicsSoftkeyOffsetY;
        }
    }
    if (statics.leftSoftkey == kBackEntry) {
        statics.leftSoftkeyFrame = kBackFrame;
    } else if (left != -1) {
        statics.leftSoftkeyFrame = kLeftFrame;
    }
    statics.softkeyBarDirty = 1;
}

void Game::redrawSoftkeyLayer() {
    // Nothing is drawn when both entries are -1, so a state without softkeys does not get the bar
    // painted.
    if (statics.softkeyBarDirty == 0 || statics.softkeyLayerActive < 0 ||
        (statics.leftSoftkey == -1 && statics.rightSoftkey == -1) || statics.references.guiRedrawMode == nullptr) {
        return;
    }
    // Without this bit redrawGuiLayer would draw just the elements that happen to be dirty.
    redrawMode(GUI_LAYER_SOFTKEYS) |= GUI_REDRAW_FULL;
    redrawGuiLayer(GUI_LAYER_SOFTKEYS, 0, 0);
}

void Game::redrawOverlayLayer() {
    if (statics.showLayer12 != 0) {
        redrawGuiLayer(GUI_LAYER_OVERLAY, 0, 0);
        // Drawn after the layer so that the rectangles lie on top of it.
        drawHighlightRects();
    }
}

// ---------------------------------------------------------------------------------------------
// Draw lists
// ---------------------------------------------------------------------------------------------

void Game::resetDrawList(int32_t list) {
    if (!validList(list, "resetDrawList")) {
        return;
    }
    GameReferenceStatics& references = statics.references;
    // Clears the full capacity, not just the used part, so that slots past the count hold text -1.
    // The selection is left alone here; buildDrawList resets it.
    for (int32_t item = 0; item < kDrawListCapacity; ++item) {
        (*drawList(references.drawListText, list))[item] = -1;
        (*drawList(references.drawListFlags, list))[item] = 0;
        (*drawList(references.drawListKind, list))[item] = kDefaultItemKind;
    }
    (*references.drawListCount)[list] = 0;
    // The elements showing the lists must be redrawn as their contents are going away. addListItem
    // marks nothing itself and relies on this.
    if (const int32_t layer = topStateLayer(); layer != -1) {
        dirtyFirstOfType(layer, GUI_TYPE_MENU_LIST);
        dirtyFirstOfType(layer, GUI_TYPE_TAB_ROW);
        dirtyFirstOfType(layer, GUI_TYPE_LIST_ARROWS);
    }
}

void Game::addListItem(int32_t textId, int32_t flags, int32_t kind, int32_t list) {
    if (!validList(list, "addListItem")) {
        return;
    }
    GameReferenceStatics& references = statics.references;
    // The count is also the next free slot. It is raised after the three arrays have been filled,
    // and an item that does not fit is dropped with a message.
    const int32_t item = (*references.drawListCount)[list];
    if (item < 0 || item >= kDrawListCapacity) {
        debugPrint("addListItem: draw list %d is full", static_cast<int>(list));
        return;
    }
    (*drawList(references.drawListText, list))[item] = static_cast<int16_t>(textId);
    (*drawList(references.drawListFlags, list))[item] = static_cast<int16_t>(flags);
    (*drawList(references.drawListKind, list))[item] = static_cast<int16_t>(kind);
    (*references.drawListCount)[list] = item + 1;
}

void Game::addListItemDefault(int32_t textId, int32_t flags, int32_t list) {
    addListItem(textId, flags, kDefaultItemKind, list);
}

void Game::buildDrawList(int32_t source, int32_t flags, int32_t list) {
    if (!validList(list, "buildDrawList")) {
        return;
    }
    // Comes before the source is checked, so a source that does not exist leaves an empty list
    // rather than the old one.
    resetDrawList(list);
    GameReferenceStatics& references = statics.references;
    (*references.drawListSelection)[list] = 0;
    (*references.drawListFirst)[list] = 0;
    (*references.drawListLast)[list] = 0;
    // The options list opens on a remembered row: the game mode statistic when painted as an
    // underlay, the page row otherwise.
    if (source == LIST_SOURCE_OPTIONS) {
        (*references.drawListSelection)[list] =
            statics.underlayPaintDepth != 0 ? statistic(STAT_GAME_MODE) : statics.pageRow;
    }
    ObjectArray* sources = references.listSources;
    const bool hasSource = sources != nullptr && source >= 0 && source < sources->length;
    auto* items = hasSource ? static_cast<ShortArray*>((*sources)[source]) : nullptr;
    if (items == nullptr) {
        reportDamagedData("buildDrawList: there is no list source %d", static_cast<int>(source));
        return;
    }
    // Reads records whose first word holds the item bits and the second the text id. An incomplete
    // record at the end is not read.
    for (int32_t at = 0; at + kListItemWords <= items->length; at += kListItemWords) {
        const int32_t bits = (*items)[at];
        // Skipped items take no slot, so positions in the draw list can differ from those in the
        // source. findListSourceItem exists to map them back.
        if ((bits & LIST_ITEM_DISABLED) != 0) {
            continue;
        }
        // Checked ahead of addListItem so that an overlong source is reported as damaged data. The
        // items added so far stay in the list.
        if ((*references.drawListCount)[list] >= kDrawListCapacity) {
            reportDamagedData("buildDrawList: list source %d has more than %d items", static_cast<int>(source),
                              static_cast<int>(kDrawListCapacity));
            return;
        }
        // The mask clears bits 2 to 5 and 0x10 puts the value 4 into them, leaving the other low
        // bits alone: flags 0x49 become 0x41 and then 0x51.
        const int32_t itemFlags = (bits & LIST_ITEM_PALETTE_4) != 0 ? (flags & 0xFFC3) | 0x10 : flags;
        // The whole word of item bits is stored as the kind.
        addListItem((*items)[at + 1], itemFlags, bits, list);
    }
}

int32_t Game::findListSourceItem(int32_t source) {
    GameReferenceStatics& references = statics.references;
    const int32_t list = statics.currentDrawList;
    ObjectArray* sources = references.listSources;
    if (list < 0 || list >= kDrawListCount || sources == nullptr || source < 0 || source >= sources->length) {
        return -1;
    }
    const int32_t selection = (*references.drawListSelection)[list];
    auto* items = static_cast<ShortArray*>((*sources)[source]);
    // The selection is checked against the capacity, not the item count; an unused slot passes and
    // yields text -1.
    if (items == nullptr || selection < 0 || selection >= kDrawListCapacity) {
        return -1;
    }
    const int16_t text = (*drawList(references.drawListText, list))[selection];
    for (int32_t index = 0; (index + 1) * kListItemWords <= items->length; ++index) {
        // Matches by text and returns the position in the source, disabled records included. With
        // a disabled first record followed by two enabled ones, selection 1 is the third record
        // and gives 2. The first match decides: if it is not actionable the result is -1, and
        // later records are not tried.
        if ((*items)[index * kListItemWords + 1] == text) {
            return ((*items)[index * kListItemWords] & LIST_ITEM_ACTIONABLE) != 0 ? index : -1;
        }
    }
    return -1;
}
