// The background of a scene: a map of square tiles from a tileset sprite, joined from map pieces, and
// the tile cache that keeps the drawn background between frames.
//
// A tile is a signed 16-bit value: bits 0-13 the tileset frame, bits 14-15 the flips it is painted
// with; -1 is an empty tile, filled with the background colour (the background actor's
// BackgroundWord::backdropColour). A map piece's data entry is big-endian: width and height in tiles
// (signed bytes), an int not used, then the tiles row by row.
//
// The cache is an image used as a circular buffer: tile (c, r) lives at ((tileWidth x c) mod W,
// (tileHeight x r) mod H), so scrolling draws only the newly exposed columns and rows, and the
// cache reaches the screen in four blits at the wrap offsets. The ring holds a whole number of tiles
// each way, as many as a view of the scene band can touch at once (one more than it covers whole when
// it starts inside a tile: 24 x 10 tiles of 36 pixels, 26 x 12 of 32), no more than the map has and
// never fewer than the least cache of 828 x 324 holds whole. A ring of fewer tiles would show, at the
// view's far edge, pixels of some other place; one that cuts a tile at its end, part of that tile
// where the next one belongs. The image grows where it must when the background is set up
// (tileCacheWidth, tileCacheHeight).
#pragma once

#include <cstdint>

inline constexpr int32_t kMapPieceHeader = 6;
// The tile cache's least size.
inline constexpr int32_t kTileCacheWidth = 828;
inline constexpr int32_t kTileCacheHeight = 324;
inline constexpr int32_t kEmptyTile = -1;
inline constexpr int32_t kTileFrameMask = 0x3FFF;
inline constexpr int32_t kTileFlipShift = 14;
// Every tile is clipped to this square in the cache.
inline constexpr int32_t kTileClip = 36;
// The comparison stripes: a matching cell, a differing one.
inline constexpr int32_t kCellMatchColour = static_cast<int32_t>(0xFF00FF00);
inline constexpr int32_t kCellDifferColour = static_cast<int32_t>(0xFFFF6A00);
