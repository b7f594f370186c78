// The sample story's ids that its chapters and the story tests share: the places, the actors a player
// picks or sees move, the flags the story raises, the case file's objects and the data entries more
// than one chapter adds to. The sample is built with these names and the story tests wait for them, so
// that a test says kNightSafe where the sample's office has its night safe.
#pragma once

#include <cstdint>

#include "game/script/script.h"

namespace sample {

// Locations.
inline constexpr int kCredits = 0;          // the credits, rolled over the harbour at dusk
inline constexpr int kCityMap = 1;
inline constexpr int kLighthouse = 3;
inline constexpr int kHarbourHall = 5;
inline constexpr int kHarbourMastersHouse = 6;
inline constexpr int kPictureWall = 7;
inline constexpr int kCardTable = 8;
inline constexpr int kHarbourOffice = 9;    // where a new game begins, on the harbour front
inline constexpr int kTownHall = 13;
inline constexpr int kInterviewRoom = 15;

// The clerk of the Harbour Office as a speaker: his list in the tip table names his portrait.
inline constexpr int kClerkSpeaker = 3;

// The Harbour Office's level actors and scripts (data entries), which the later chapters add to.
inline constexpr int kOfficeActors = 60;
inline constexpr int kOfficeScripts = 62;

// Actors of the Harbour Office: the counter window where the clerk answers, the key box, the night
// safe, and the key box's code windows and keys (the first of each; the others follow).
inline constexpr int16_t kCounterWindow = 300;
inline constexpr int16_t kKeyBox = 301;
inline constexpr int16_t kNightSafe = 302;
inline constexpr int16_t kFirstCodeWindow = 310;
inline constexpr int16_t kFirstKeyBoxKey = 320;
// The city map's signs of the places.
inline constexpr int16_t kOfficeSign = 500;
inline constexpr int16_t kHallSign = 501;
inline constexpr int16_t kLighthouseSign = 502;
inline constexpr int16_t kTownHallSign = 503;
// The town hall's desk: the mayor's, that takes the report once the case is known, and the same desk
// before that, where the mayor asks for it.
inline constexpr int16_t kMayorsDesk = 560;
inline constexpr int16_t kMayorsDeskBeforeTheCase = 562;
// The lighthouse's lens, its carriage, and the beam lit when the lens is in place.
inline constexpr int16_t kLighthouseLens = 541;
inline constexpr int16_t kLensCarriage = 543;
inline constexpr int16_t kLighthouseBeam = 548;

// Flags (flag table << 8 | flag): the clerk at the door after the office's arrival script, the
// ledger found in the night safe, the ticket and the key noted by the quay's sweeps, the case solved.
inline constexpr int16_t kClerkFlag = 0x107;
inline constexpr int16_t kLedgerFlag = 0x206;
inline constexpr int kTicketTable = 17;
inline constexpr int kKeyTable = 18;
inline constexpr int16_t kTicketFlag = kTicketTable << 8 | 7;
inline constexpr int16_t kKeyFlag = kKeyTable << 8 | 7;
inline constexpr int16_t kCaseSolvedFlag = 0x000B;

// Case objects: the evidence of the quay and the house, the old chart of the harbour hall, and the
// witness of the interview room (location 15's witness is case object 15 + 52).
inline constexpr int kNightLog = 20;
inline constexpr int kLatch = 21;
inline constexpr int kTicket = 22;
inline constexpr int kKey = 23;
inline constexpr int kChart = 30;
inline constexpr int kWitness = 67;

// The object record of the night key the key box gives.
inline constexpr int16_t kKeyRecord = 1;

// The GUI layer of the page that lists the difficulties after "New game".
inline constexpr int32_t kDifficultyLayer = 26;

}  // namespace sample
