#include "game/world/actor.h"

#include "game/game.h"

const ObjectVirtualTable& CActor::virtualTable = Object::virtualTable;

void CActor::registerFields(CActor* self) {
    Object** const fields[] = {reinterpret_cast<Object**>(&self->params), reinterpret_cast<Object**>(&self->extraParams),
                               reinterpret_cast<Object**>(&self->sprite), reinterpret_cast<Object**>(&self->snapshot)};
    registerReferenceFields(self, fields, 4);
}

void CActor::initFields(CActor* self) {
    registerFields(self);
    self->params = nullptr;
    self->extraParams = nullptr;
    self->index = 0;
    self->isLinked = 0;
    self->isSetUp = 0;
    self->kind = 0;
    self->spriteId = 0;
    self->typeFlag = 0;
    self->sprite = nullptr;
    self->snapshot = nullptr;
    self->highlight = 0;
    self->linkIndex = 0;
    self->animStep = 0;
    self->animTimer = 0;
}

void CActor::_init_(CActor* self) {
    initFields(self);
    self->isSetUp = 0;
    self->animTimer = 255;
}

void CActor::_clinit_() { Game::statics.CActor_unnamedStatic = -1; }

void CActor::allocParams(CActor* self, int32_t count) {
    if (self->params == nullptr) {
        ShortArray* params = newShortArray(7);
        self->params = params;
    }
    if (self->extraParams == nullptr) {
        ShortArray* extra = newShortArray(count);
        self->extraParams = extra;
    }
}
