// The background of a scene: a map of square tiles from a tileset sprite, joined from map pieces, and
// the tile cache that keeps the drawn background between frames.
//
// A tile is a signed 16-bit value: bits 0-13 the tileset frame, bits 14-15 the flips it is painted
// with; -1 is an empty tile, filled with the background colour (word 0 of the background actor's
// extra words). A map piece's data entry is big-endian: width and height in tiles (signed bytes), an
// int not used, then the tiles row by row.
//
// The cache is an image used as a circular buffer: tile (c, r) lives at ((tileWidth x c) mod 828,
// (tileHeight x r) mod 324), so scrolling draws only the newly exposed columns and rows, and the
// cache reaches the screen in four blits at the wrap offsets.
#pragma once

#include <cstdint>

inline constexpr int32_t kMapPieceHeader = 6;
inline constexpr int32_t kEmptyTile = -1;
inline constexpr int32_t kTileFrameMask = 0x3FFF;
inline constexpr int32_t kTileFlipShift = 14;
// Every tile is clipped to this square in the cache.
inline constexpr int32_t kTileClip = 36;
// The comparison stripes: a matching cell, a differing one.
inline constexpr int32_t kCellMatchColour = static_cast<int32_t>(0xFF00FF00);
inline constexpr int32_t kCellDifferColour = static_cast<int32_t>(0xFFFF6A00);
