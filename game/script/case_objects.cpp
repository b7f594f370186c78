// Case objects and the items the player holds.
#include "game/game.h"

namespace {

constexpr int32_t kObjectRecordSize = 6;
constexpr int32_t OBJECT_HELD = 1;

}  // namespace

void Game::rebuildHeldItems() {
    GameReferenceStatics& references = statics.references;
    ShortArray* records = references.objectRecords;
    IntArray* items = references.examineItems;
    int32_t count = 0;
    // The list holds 13; the records past that many held ones are not listed.
    for (int32_t record = 0; records != nullptr && items != nullptr && count < items->length &&
                             (record + 1) * kObjectRecordSize <= records->length;
         ++record) {
        if (((*records)[record * kObjectRecordSize] & OBJECT_HELD) != 0) {
            (*items)[count] = record * kObjectRecordSize;
            count += 1;
        }
    }
    statics.examineItemCount = count;
}
