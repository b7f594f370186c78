// The placed things of a scene. Built here: the object's layout and construction, which the game's
// constructor needs for the four room actors; their loading and behaviour come with the scenes.
#pragma once

#include <cstdint>

#include "runtime/arrays.h"
#include "runtime/object_model.h"

struct Sprite;
struct javax_microedition_lcdui_Image;

struct CActor : Object {
    ShortArray* params;       // the seven common words of the actor's record
    ShortArray* extraParams;  // the record's remaining words
    int32_t index;
    int8_t isLinked;
    int8_t isSetUp;
    int8_t kind;
    int16_t spriteId;
    int8_t typeFlag;
    Sprite* sprite;
    javax_microedition_lcdui_Image* snapshot;
    int8_t highlight;
    int32_t linkIndex;
    int16_t animStep;
    int16_t animTimer;  // 255 once the animation has reached its end

    static constexpr int32_t kClassId = ClassId::CActor;
    static const ObjectVirtualTable& virtualTable;

    static void registerFields(CActor* self);
    static void initFields(CActor* self);
    static void _init_(CActor* self);
    static void _clinit_();
    // Makes params (short[7]) and extraParams (short[count]) where they are missing.
    static void allocParams(CActor* self, int32_t count);
};
