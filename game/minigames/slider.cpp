// The slider (state 18) over location 3's scene: two arrow actors move a slider actor, and five actors
// fixed to it, left and right within fixed bounds. Nothing is loaded: the screen works on the scene
// that is already shown, and closes when the scripts post the result event, or when the player leaves
// it with the right softkey, "Back" as in the other mini-games. Left so, the hotspots that ride on the
// slider no longer answer: they were made selectable for the slider by the script that opened it, and
// picked in the view below they would act as if the slider had been brought home.
#include <algorithm>

#include "device/lcdui.h"
#include "game/drawing/gui.h"
#include "game/drawing/hud.h"
#include "game/drawing/sprite.h"
#include "game/game.h"
#include "game/hint_word.h"
#include "game/input.h"
#include "game/minigames/minigames.h"
#include "game/states.h"
#include "game/world/location.h"

using namespace minigames;

namespace {

GameStatics& statics = Game::statics;
GameReferenceStatics& references = Game::statics.references;

constexpr int32_t kSliderActor = 7;
constexpr int32_t kLeftArrowActor = 9;
constexpr int32_t kRightArrowActor = 10;
// Moved with the slider, in this order.
constexpr int32_t kCompanionActors[] = {17, 18, 19, 21, 20};
constexpr int32_t kSliderLeftmost = 450;
constexpr int32_t kSliderRightmost = 666;
constexpr int32_t kSliderStep = 3;

// The arrows' animations: at rest, and while the slider moves left or right (or the left shortcut
// button animates).
constexpr int32_t ANIM_LEFT_ARROW_REST = 5;
constexpr int32_t ANIM_RIGHT_ARROW_REST = 8;
constexpr int32_t ANIM_LEFT_ARROW_PUSHED = 7;
constexpr int32_t ANIM_RIGHT_ARROW_IDLE = 9;
constexpr int32_t ANIM_LEFT_ARROW_IDLE = 6;
constexpr int32_t ANIM_RIGHT_ARROW_PUSHED = 10;
constexpr int32_t STATE_ARROW_SHOWN = 6;

constexpr int32_t kLeftArrowArea[] = {700, 135, 50, 75};
constexpr int32_t kRightArrowArea[] = {750, 135, 50, 75};

// The softkey entry of the screens that are left with the right softkey, whose tap they take.
constexpr int32_t kLeaveSoftkeyEntry = 3;

constexpr int32_t kHintWord = HINT_HOTSPOT_FORM | FOLLOW_NONE | CURSOR_NONE;
constexpr int32_t kSliderCameraX = 750;
constexpr int32_t kSliderCameraY = 195;
constexpr int32_t kSliderBarText = 0x1709;
constexpr int32_t kFigureX = 141;
constexpr int32_t kFigureY = 187;
constexpr int32_t TRACE_FIGURE = 132;

void setArrowStates(int32_t state) {
    setWord(levelActor(kLeftArrowActor), ActorWord::state, state);
    setWord(levelActor(kRightArrowActor), ActorWord::state, state);
}

void restartAnimation(int32_t actorIndex, int32_t animation) {
    CActor* actor = levelActor(actorIndex);
    setWord(actor, ActorWord::animation, animation);
    if (actor != nullptr) {
        actor->animStep = 0;
        actor->animTimer = 0;
    }
}

bool pointerIn(const int32_t (&area)[4]) { return Game::isPointerInArea(area[0], area[1], area[2], area[3]); }

void putRidingHotspotsAway() {
    for (int32_t companion : kCompanionActors) {
        CActor* actor = levelActor(companion);
        if (actor != nullptr && actor->kind == ACTOR_HOTSPOT) {
            setWord(actor, ActorWord::state, word(actor, ActorWord::state) & ~ACTOR_SELECTABLE);
        }
    }
}

void updateSlider() {
    setWord(levelActor(kLeftArrowActor), ActorWord::animation, ANIM_LEFT_ARROW_REST);
    setWord(levelActor(kRightArrowActor), ActorWord::animation, ANIM_RIGHT_ARROW_REST);
    const bool leave = Game::isKeyPressed(KEY_RIGHT_SOFTKEY) ||
                       Game::isAreaTapped(kRightSoftkeyZoneX, kSoftkeyBarY, kSoftkeyZoneWidth, kSoftkeyBarHeight);
    if (Game::removeEvent(EVENT_RESULT)) {
        Game::popState();
    } else if (leave) {
        putRidingHotspotsAway();
        Game::popState();
    } else if (Game::isKeyHeld(KEYS_LEFT) || pointerIn(kLeftArrowArea)) {
        restartAnimation(kLeftArrowActor, ANIM_LEFT_ARROW_PUSHED);
        restartAnimation(kRightArrowActor, ANIM_RIGHT_ARROW_IDLE);
        Game::moveSlider(-kSliderStep);
    } else if (Game::isKeyHeld(KEYS_RIGHT) || pointerIn(kRightArrowArea)) {
        restartAnimation(kLeftArrowActor, ANIM_LEFT_ARROW_IDLE);
        restartAnimation(kRightArrowActor, ANIM_RIGHT_ARROW_PUSHED);
        Game::moveSlider(kSliderStep);
    } else if (statics.leftButtonInstance != -1) {
        restartAnimation(kRightArrowActor, ANIM_RIGHT_ARROW_IDLE);
        restartAnimation(kLeftArrowActor, ANIM_LEFT_ARROW_IDLE);
    }
    Game::updateSceneInput();
    Game::updateHudButtons();
    Game::updateBlink();
    Game::pickHotspot();
    Game::scriptTick();
}

void paintSlider() {
    Game::paintActors(statics.actorLayerMask, statics.paintLayer, true, 0);
    IntArray* stack = references.stateStack;
    const int32_t level = statics.stateLevel;
    const bool dialogOnTop =
        stack != nullptr && level >= 0 && level < stack->length && ((*stack)[level] & ~kStateActivated) == STATE_DIALOG_BOX;
    if (statics.currentLocation == LOCATION_SLIDER && !dialogOnTop) {
        Game::trace(TRACE_FIGURE);
        ObjectArray* figures = references.locationFigures;
        auto* figure = figures != nullptr && figures->length > 0 ? static_cast<Sprite*>((*figures)[0]) : nullptr;
        if (figure != nullptr && references.drawGraphics != nullptr) {
            Sprite::paintFrame(figure, references.drawGraphics, 0, kFigureX, kFigureY, Sprite::FLIP_HORIZONTAL, 0, 0);
        }
    }
    drawing::paintHud();
}

void activateSlider() {
    Game::setViewport(0, 64, 800, 324);
    Game::resetCursor();
    Game::showCursorIndicators();
    CActor* background = backgroundActor();
    Game::setCameraNow(word(background, BackgroundWord::cameraX), word(background, BackgroundWord::cameraY));
    // No cursor input and no view follow: the cursor only marks hotspots.
    statics.hintWord = keepHintFlags(kHintWord);
    statics.scrollLeft = 0;
    statics.scrollRight = statics.sceneWidth;
    Game::setCamera(kSliderCameraX, kSliderCameraY);
    Game::hideCursor();
    statics.showLayer12 = 1;
    statics.showLayer10 = 1;
    Game::setBar(kSliderBarText, BAR_ICON_IDLE, word(background, BackgroundWord::leftButton),
                 word(background, BackgroundWord::rightButton));
    setArrowStates(STATE_ARROW_SHOWN);
    Game::setSoftkeys(kLeaveSoftkeyEntry, 0);
}

}  // namespace

void Game::sliderViewState(int32_t level, int32_t message) {
    switch (message) {
        case MSG_ENTER:
            statics.currentLocation = states::readSceneParams(level).location;
            setArrowStates(0);
            statics.selectedActor = -1;
            break;
        case MSG_ACTIVATE: activateSlider(); break;
        case MSG_UPDATE: updateSlider(); break;
        case MSG_PAINT: paintSlider(); break;
        case MSG_DEACTIVATE:
            statics.viewInitialised = 0;
            setArrowStates(0);
            break;
        case MSG_EXIT: statics.viewInitialised = 0; break;
        default: break;
    }
}

void Game::moveSlider(int32_t step) {
    if (statics.currentLocation != LOCATION_SLIDER) {
        return;
    }
    if (step > 1) {
        step >>= 1;
    }
    CActor* slider = levelActor(kSliderActor);
    if (slider == nullptr) {
        return;
    }
    const int32_t old = word(slider, ActorWord::x);
    const int32_t x = std::clamp(old + step, kSliderLeftmost, kSliderRightmost);
    const int32_t moved = x - old;
    setWord(slider, ActorWord::x, x);
    for (int32_t companion : kCompanionActors) {
        CActor* actor = levelActor(companion);
        setWord(actor, ActorWord::x, static_cast<int16_t>(word(actor, ActorWord::x) + moved));
    }
}
