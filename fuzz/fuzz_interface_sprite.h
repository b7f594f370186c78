// The sprite the game's targets put in the interface sprite slots, so that the elements, menus and
// markers that draw from them have frames and animations: small modules in three colours, frames of
// one to three of them, and animations of a few steps.
#pragma once

#include <cstring>
#include <vector>

#include "game/drawing/sprite.h"
#include "runtime/arrays.h"
#include "tests/support/fixture_builder.h"

inline const Bytes& interfaceSpriteBytes() {
    static const Bytes made = [] {
        SpriteDefinition sprite;
        sprite.palettes = {{0, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}};
        for (uint8_t m = 0; m < 4; ++m) {
            const auto width = static_cast<uint8_t>(3 + m);
            const std::vector<uint8_t> pixels(static_cast<std::size_t>(4 * width), static_cast<uint8_t>(m % 3 + 1));
            sprite.modules.push_back({width, 4, pixels, std::nullopt});
            sprite.elements.push_back({m, static_cast<int8_t>(m), 0, 0});
        }
        sprite.frames = {{1, 0}, {2, 1}, {1, 2}, {3, 1}};
        sprite.steps = {{0, 2}, {1, 3}, {2, 1}, {3, 2}};
        sprite.animations = {{4, 0}, {2, 1}, {0, 0}};
        return buildSprite(sprite);
    }();
    return made;
}

// The sprite read into a new Sprite the way the game reads its own; null when it cannot be made.
inline Sprite* newInterfaceSprite() {
    const Bytes& made = interfaceSpriteBytes();
    ByteArray* bytes = newByteArray(static_cast<int32_t>(made.size()));
    Sprite* sprite = newObject<Sprite>();
    if (bytes == nullptr || sprite == nullptr) {
        return nullptr;
    }
    std::memcpy(bytes->m_data, made.data(), made.size());
    Sprite::_init_(sprite);
    return Sprite::parseSpriteData(sprite, bytes, 0) ? sprite : nullptr;
}
