// Copying the program's state and writing it back: the objects reachable from the roots, their
// contents, and the registered statics records. The fuzz host keeps its start-up this way and puts it
// back after every input; the story tests' clean-picture check keeps the state around a full redraw.
// Objects in heap 0 never move, but an array's elements may: contentsOf() finds them where they are
// now, so it is called again when writing back. Nothing here keeps the objects alive; the caller holds
// them (in an array the collector sees) while their copies are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/object_model.h"

namespace keptstate {

using Bytes = std::vector<uint8_t>;

// Every object reachable from the roots (reference statics, string constants, the application's
// reference fields), each once, in the order found.
std::vector<Object*> reachableObjects();

// Where an object's contents are and how many bytes: an array's elements (wherever its block is now),
// or an object's fields after its header up to the end of its block. A String's are none: it never
// changes.
std::pair<uint8_t*, std::size_t> contentsOf(Object* object);

// The pixel arrays of the images among the objects that are drawn into (mutable), or of those that
// are not.
std::unordered_set<Object*> imagePixels(const std::vector<Object*>& objects, bool drawnInto);

// A copy of each object's contents, in the same order; an empty one for the objects in `left`.
std::vector<Bytes> copyContents(const std::vector<Object*>& objects, const std::unordered_set<Object*>& left);
// Writes a copied contents back where the object's contents are now (nothing for an empty one).
void putContentsBack(Object* object, const Bytes& contents);

// A copy of every registered statics record, and the copies written back.
std::vector<Bytes> copyStaticsRecords();
void putStaticsRecordsBack(const std::vector<Bytes>& records);

}  // namespace keptstate
