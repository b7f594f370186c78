// The one place tests build their data: byte writers in both byte orders, modified UTF-8, the
// string-constant pool, and the resource archive. Every fixture is made in code from the formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    ByteWriter& u8(uint32_t value);
    ByteWriter& u16be(uint32_t value);
    ByteWriter& u32be(uint32_t value);
    ByteWriter& u64be(uint64_t value);
    ByteWriter& u16le(uint32_t value);
    ByteWriter& u32le(uint32_t value);
    ByteWriter& bytes(const Bytes& more);
    ByteWriter& text(const std::string& latin1);
    // An unsigned 16-bit byte length, then the text in modified UTF-8 (the text given as UTF-8).
    ByteWriter& utf(const std::string& utf8);

    const Bytes& data() const { return m_data; }
    std::size_t size() const { return m_data.size(); }

private:
    Bytes m_data;
};

// Modified UTF-8 of a text given as UTF-8 (U+0000 as C0 80), without the length.
Bytes modifiedUtf8(const std::string& utf8);

// "/constants.bin": a big-endian count, then every constant as readUTF reads it.
Bytes buildConstantsPool(const std::vector<std::string>& constants);

// The constants the runtime's own classes name by number, with recognisable texts; every other
// number n up to the pool's size holds "constant n".
std::vector<std::string> defaultTestConstants();

// "data.bar": a 16-bit entry count, the index records (name, offset, size) and the entries' bytes.
struct ArchiveEntry {
    std::string name;
    Bytes bytes;
};
Bytes buildArchive(const std::vector<ArchiveEntry>& entries);

// "app.jad": one "key: value" line per property, each ended by CR LF.
Bytes buildAppDescriptor(const std::vector<std::pair<std::string, std::string>>& properties);

// A canonical 44-byte PCM WAV header ("RIFF", "WAVE", "fmt ", "data") followed by the samples. The
// sample byte count at offset 40 is declaredSampleBytes when one is given, else the real count.
Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples);
Bytes buildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample, const Bytes& samples,
               uint32_t declaredSampleBytes);

// 16-bit samples as little-endian bytes.
Bytes pcm16(const std::vector<int16_t>& samples);

// An Ogg Vorbis stream of `frames` frames of a 440 Hz tone, encoded with libvorbisenc. Only in
// programs that compile this builder with TIDEWATCH_FIXTURE_OGG and link the encoder statically with
// its symbols hidden (tests/device/CMakeLists.txt shows how): libvorbis shares function names with
// Tremor, which the players decode with.
Bytes buildOggVorbis(int channels, int sampleRate, int frames);

// A picture for the PNG writer. samples holds one value per channel, row by row (1 channel for
// grey and palette, 2 grey + alpha, 3 RGB, 4 RGBA), each below 1 << bitDepth.
struct PngPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;  // Adam7
    std::vector<uint16_t> samples;
    std::vector<uint32_t> palette;       // 0xRRGGBB per entry
    std::vector<uint8_t> paletteAlpha;   // a tRNS chunk for the first entries, when not empty
};
// The PNG file libpng's writer makes of the picture; empty when libpng refuses it. Only in programs
// that compile this builder with TIDEWATCH_FIXTURE_PNG and link libpng (the builder's library does).
Bytes buildPng(const PngPicture& picture);

// One PNG chunk: length, type, data and its CRC.
Bytes pngChunk(const std::string& type, const Bytes& data);

// A record store's index file: the last record id given, the record count, then the ids in the
// store's order, each a big-endian signed 32-bit value. A record file is the record's bytes alone.
Bytes buildRecordStoreIndex(int32_t lastRecordId, const std::vector<int32_t>& recordIds);

// A saved game as record 1 of the game's store holds it: 32 sections of the given sizes one after
// the other. Section 0 holds one byte per later section (byte i - 1 for section i), 1 for the
// sections given in `written`, whose bytes fill the start of their section; every byte not written
// holds 'B', and the rest of section 0 holds 0.
Bytes buildSaveRecord(const std::vector<int16_t>& sectionSizes, const std::map<int, Bytes>& written);

// ---- Game data: the data index, numbered data packs, text packs and typed tables, all big-endian.

// defaultTestConstants() with the texts the game names its resources by: 137 the path prefix "/",
// 138 the index "dataindex", 139 the pack number's leading zeros "00", 140 and 141 a pack name's
// prefix "pack" and suffix ".dat".
std::vector<std::string> gameTestConstants();
inline constexpr char kGameDataIndexName[] = "dataindex";
// Pack p's resource name under gameTestConstants(), without the leading "/": "pack007.dat".
std::string gameDataPackName(int pack);

// One index word: bits 24-30 the pack, bits 0-23 the entry's position in it.
uint32_t dataIndexWord(int pack, int index);
// The index: the pack count (one byte), the entry count, one word per entry id.
Bytes buildDataIndex(uint8_t packCount, const std::vector<uint32_t>& entryWords);
// A pack: the entry count, then each entry as a 4-byte length and its bytes.
Bytes buildDataPack(const std::vector<Bytes>& entries);
// The index and the packs as named resources; entry ids count up through pack 0, then pack 1, ...
std::vector<ArchiveEntry> buildGameData(const std::vector<std::vector<Bytes>>& packs);

// A text pack: the text count (one byte), then per text its length (one byte; 255 means a 2-byte
// length follows) and its bytes.
Bytes buildTextPack(const std::vector<std::string>& texts);

// The typed tables: a short array is a count of records and count x recordSize shorts; a list of
// short arrays is a count of arrays and the arrays.
void writeShortArray(ByteWriter& writer, const std::vector<int16_t>& values, int recordSize);
void writeShortArrays(ByteWriter& writer, const std::vector<std::vector<int16_t>>& arrays, int recordSize);

// A GUI element as a layer holds it: eight signed 16-bit values. The flags' high bits are 0x1000
// hidden, 0x2000 changed, 0x4000 blinking, 0x8000 animating; parent is the index of the element drawn
// under this one (-1 none).
struct GuiElementDefinition {
    int16_t type = 15;  // draws nothing
    int16_t param = -1;
    int16_t flags = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t parent = -1;
};
// A layer's shorts: each element's eight values in the order above, element after element.
std::vector<int16_t> guiLayerShorts(const std::vector<GuiElementDefinition>& elements);

// The GUI data entry (53): softkey pairs (records of 3), layers (elements of 8), menu templates
// (records of 14), list sources (items of 4: item bits, text, action, action flags) and the softkey
// table (entries of 3: label text, action, click sound), each a list of short arrays or one short
// array as writeShortArrays and writeShortArray write them.
struct GuiTables {
    std::vector<std::vector<int16_t>> softkeyPairs;
    std::vector<std::vector<int16_t>> layers;
    std::vector<int16_t> menuTemplates;
    std::vector<std::vector<int16_t>> listSources;
    std::vector<int16_t> softkeyTable;
};
Bytes buildGuiTables(const GuiTables& tables);

// The location records (data entry 54): the LocationRecords as one short array of records of 8
// (map state, an unread value, name TextId, actor entry, script entry, TextId whose high byte is the
// location's text pack, an unread value, map-sign actor id), then the clue lists per location and
// the case-flag lists per case stage, each a list of short arrays.
struct LocationTables {
    std::vector<std::vector<int16_t>> records;  // 8 values each
    std::vector<std::vector<int16_t>> clueLists;
    std::vector<std::vector<int16_t>> stageFlagLists;
};
Bytes buildLocationTables(const LocationTables& tables);

// A level actor entry: records back to back, each a signed count n of 16-bit words (at least 7 in the
// game's data), then the n words little-endian.
Bytes buildLevelRecords(const std::vector<std::vector<int16_t>>& records);

// A background map piece: width and height in tiles (signed bytes), an unused int, then the tiles row
// by row, big-endian (-1 an empty tile). The tiles are written as given, whatever the size says.
Bytes buildMapPiece(int8_t width, int8_t height, const std::vector<int16_t>& tiles);

// ---- Sprites and fonts: the game's sprite format, little-endian.

// A frame element: a module, or with flag 0x10 a nested frame, at (dx, dy); flag bits 0 and 1 flip it
// horizontally and vertically.
struct SpriteFrameElement {
    uint8_t index = 0;
    int8_t dx = 0;
    int8_t dy = 0;
    uint8_t flags = 0;
};
// An animation step: a frame shown for duration (x 30 / 12 ticks) at (dx, dy), with flip and event flags.
struct SpriteAnimStep {
    uint8_t frame = 0;
    uint8_t duration = 0;
    int8_t dx = 0;
    int8_t dy = 0;
    uint8_t flags = 0;
};
// A frame's elements or an animation's steps: how many, from which.
struct SpriteRange {
    uint8_t count = 0;
    int16_t first = 0;
};
// A module: its size and its pixels, encoded with the sprite's encoding unless given encoded.
struct SpriteModule {
    uint8_t width = 0;
    uint8_t height = 0;
    std::vector<uint8_t> pixels;   // width x height palette indices, row by row
    std::optional<Bytes> encoded;  // when set, written as the module's bytes as they stand
};
// A whole sprite as written: the six-byte header, the module, element, frame, step and animation
// tables, and, when there are modules, the palettes, the encoding and every module's bytes. Each
// palette is written with exactly the colour count's colours (missing ones 0, extra ones left out).
struct SpriteDefinition {
    std::vector<SpriteModule> modules;
    std::vector<SpriteFrameElement> elements;
    std::vector<SpriteRange> frames;
    std::vector<SpriteAnimStep> steps;
    std::vector<SpriteRange> animations;
    uint16_t paletteFormat = 0x8888;
    std::vector<std::vector<uint32_t>> palettes;  // stored values: 32 bits for 0x8888, else the low 16
    int colourCount = -1;       // the count byte's value (0..255); -1: the size of palette 0 (256 written as 0)
    int paletteCountByte = -1;  // the P byte; -1: palettes.size() (lets a test write a bad count)
    uint16_t encoding = 0x5602;
};
Bytes buildSprite(const SpriteDefinition& sprite);
// The module bytes of pixel indices in one of the seven encodings (colourCount as in the C byte's
// meaning, 256 for 0). The packed encodings fill the last byte with index 0; the run-length ones
// write runs where they are shorter. Any other encoding gives one byte per pixel.
Bytes encodeSpritePixels(uint16_t encoding, int colourCount, const std::vector<uint8_t>& pixels);
// The stored value of an ARGB colour in one of the four palette formats. 0x4444, 0x5515 and 0x6505
// keep the top bits of each channel; 0x5515 counts alpha 0x80 and above as opaque; 0x6505 writes a
// colour with alpha below 0x80 as the key colour 0xF81F and an opaque colour that would be the key
// as 0xF81E. Any other format gives the colour unchanged.
uint32_t spritePaletteColour(uint16_t paletteFormat, uint32_t argb);

// A bitmap font as the game's text drawing reads it: module 0 is the space (its width the space, its
// height the line height), frame 0 holds every glyph element from element 0, element c - 32 for
// character c (the game builds that character map itself); characters 33..126 get glyphs of a small
// built-in face, one module each. inkColours: one palette per entry (index 0 transparent, 1 the ink).
// The face is 5 x 8 dots (row 7 for descenders), proportional: a glyph module is its ink columns
// plus one column of spacing, every dot scale x scale pixels, and 8 x scale high; the space is 3 x
// scale wide (a scale up to 16 keeps every module within the format's limits). Palettes are 0x8888
// with two colours.
struct FontDefinition {
    int scale = 1;
    std::vector<uint32_t> inkColours = {0xFFFFFFFF};
    uint16_t encoding = 0x64F0;
    // Glyphs are drawn for '!' up to this character; the rest have no glyph.
    char lastCharacter = '~';
};
Bytes buildFont(const FontDefinition& font);

// Words in the built-in face, as the sample paints them into its pictures where the game draws no text.
// How a glyph of the face becomes a module: scale x scale pixels per dot, the first `rows` dot
// rows, ink in index `ink`; with shadowOffset > 0 a copy in index `shadow` lies that many pixels
// right and down behind the ink; `spacing` empty columns follow.
struct GlyphStyle {
    int scale = 1;
    int rows = 8;
    uint8_t ink = 1;
    uint8_t shadow = 0;
    int shadowOffset = 0;
    int spacing = 0;
};
// A glyph as a module: the columns that have dots, from the left, in the given style.
SpriteModule glyphModule(unsigned char c, const GlyphStyle& style);
// A word of the face's letters as one module, `gap` pixels between letters: the way words are
// painted into a picture's frames (the softkeys' buttons) where the game draws no text.
SpriteModule wordModule(const std::string& word, const GlyphStyle& style, int gap);

// A sprite's frames by their elements, written as one element table. The first frames are set in
// place; frames added after them are stored once however often they are added.
class FrameTable {
public:
    explicit FrameTable(std::size_t placed) : m_frames(placed) {}

    void set(std::size_t frame, std::vector<SpriteFrameElement> elements) { m_frames[frame] = std::move(elements); }
    // The frame of these elements: one set or added before, else a new one after all the others.
    uint8_t add(const std::vector<SpriteFrameElement>& elements);
    // Appends every frame and its elements to the sprite's tables.
    void writeTo(SpriteDefinition& sprite) const;

private:
    std::vector<std::vector<SpriteFrameElement>> m_frames;
};

// A word of the face's letters set left to right from x 0 with `gap` pixels between them; each
// distinct letter becomes one module of the sprite.
struct PlacedLetter {
    uint8_t module = 0;
    int x = 0;
};
struct PlacedWord {
    std::vector<PlacedLetter> letters;
    int width = 0;
    int height = 0;
};
PlacedWord placeWord(SpriteDefinition& sprite, const std::string& word, const GlyphStyle& style, int gap);
// The word as two nested frames, so that every offset fits a signed byte: the second half starts at
// the last letter within reach of the origin. The letter `raised` (-1 none) sits `lift` pixels higher.
// Gives the two elements that place the halves.
std::vector<SpriteFrameElement> wordElements(FrameTable& frames, const PlacedWord& word, int raised, int lift);

// The sample "data.bar" that tools/make_sample_archive writes and the program's end-to-end test runs on:
// the game's string constants, application properties, and the sample story's game data laid out as
// the start-up reads it (see tests/support/sample_story.h for what is where).
Bytes buildSampleArchive();
// The sample archive's entries before they are written: "constants.bin", "app.jad", the data index and
// the packs (buildGameData), for a test that changes one of them.
std::vector<ArchiveEntry> sampleArchiveEntries();
// The sample archive's game data: its packs in order, entry ids counting up through them.
std::vector<std::vector<Bytes>> sampleGamePacks();
// One entry of the sample's game data by its id; empty when there is none.
Bytes sampleGameEntry(int entry);

// The sample archive's sounds, as packs of their own: the first holds the empty entries 59 to 101,
// then 13 empty packs, and the last sounds 102 to 123 as short WAV tones (102 the title music, 115
// and 116 the softkey clicks). The sample puts the first as pack 8 and the last as pack 16; a test
// that puts them after two packs of its own has them as packs 2 to 16.
std::vector<std::vector<Bytes>> sampleSoundPacks();
// The sample's string constants: the game tests' pool with the four sound content types
// (constants 1 to 4), the record stores' file-name pieces (6, 7, 8 and 10: "~", "rms_", ".db", "_")
// and the saved game's store name (constant 61).
std::vector<std::string> sampleArchiveConstants();

// ---- Event scripts (little-endian): the script data entry of a location.

// A command: its opcode and its operand bytes as written. scriptCommand writes 16-bit words and pads
// them with zeros to the opcode's operand size, so the command is one the loader accepts.
struct ScriptCommand {
    int16_t opcode = 0;
    Bytes operands;
};
ScriptCommand scriptCommand(int16_t opcode, const std::vector<int16_t>& words = {});
// The operand bytes the format fixes for an opcode: track commands below 100 (11, 12, 21, 23, 24, 31,
// 41, 43, 44, 34 and 38: 4; 13: 5; 22, 32, 42: 1; 35 and 39: 6; 36: 8; 37: 2; others 0) and the
// script commands 100..162; -1 past 162.
int scriptOperandBytes(int opcode);
// A keyframe: its time in script units (the tick is time x 30 / 12) and its commands.
struct ScriptKeyframe {
    int16_t time = 0;
    std::vector<ScriptCommand> commands;
};
// A track: type 1 camera, 2 actor (with its actor id), any other commands; smooth 1 interpolates.
struct ScriptTrack {
    int8_t type = 3;
    int8_t smooth = 0;
    uint16_t actorId = 0;
    std::vector<ScriptKeyframe> keyframes;
};
struct ScriptDefinition {
    uint16_t id = 0;
    std::vector<ScriptTrack> tracks;
};
// The entry: a signed count byte, then per script its id, a signed track count, two unread bytes and
// the tracks; per track its type, smooth flag, actor id (actor tracks only), a 16-bit keyframe count
// and the keyframes; per keyframe its time, a signed command count and the commands.
Bytes buildScripts(const std::vector<ScriptDefinition>& scripts);

// ---- Scene views: level records of the actors the location views read, as buildLevelRecords takes
// them. Words 0..6 are the type (a row of the game's actor table), the id, x, y, the layer mask, a
// per-kind word (a hotspot's clue marker) and the state flags (2: selectable); the kind's extra
// words follow.
std::vector<int16_t> actorRecord(int16_t type, int16_t id, int16_t state, const std::vector<int16_t>& extraWords);
// A hotspot (type 10, 18 words): its rectangle in the scene, pick layer, focus script, name,
// bottom-bar text and the script its use runs; no parallax.
struct HotspotRecord {
    int16_t id = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t state = 2;
    int16_t layer = 0;
    int16_t focusScript = -1;
    int16_t name = -1;
    int16_t barText = -1;
    int16_t clueMarker = 0;
    int16_t script = 0;
};
std::vector<int16_t> hotspotRecord(const HotspotRecord& hotspot);
// A room background (type 0, 20 words) with the scene view's settings in extra words 4..12: the
// camera's start, the hint word, the HUD title, the two HUD buttons (1 shown), the right and left
// softkey entries and the music.
struct BackgroundRecord {
    int16_t cameraX = 400;
    int16_t cameraY = 162;
    int16_t hint = 0x2;
    int16_t title = -1;
    int16_t leftButton = 0;
    int16_t rightButton = 0;
    int16_t rightSoftkey = -1;
    int16_t leftSoftkey = -1;
    int16_t music = -1;
    // Extra words 1 and 2: the background's tile size.
    int16_t tileWidth = 0;
    int16_t tileHeight = 0;
    // Words 4 and 6: the scene layers it is painted on and its state flags. A scene view paints a
    // background on its first layer (mask 1) that is shown (state 0x4); the 0s leave it unpainted.
    int16_t layerMask = 0;
    int16_t state = 0;
};
std::vector<int16_t> backgroundRecord(const BackgroundRecord& background);
