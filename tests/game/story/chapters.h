// The sample story's chapters as stops, shared by each chapter's own test and by the playthrough that
// plays them one after another. Each adds its stops to a list whose last stop is the player at rest
// where the chapter begins, and gives that stop the act that starts the chapter. The stops keep what
// they share in objects of their own, so they outlive the function that builds them; they look at the
// screen through `test`, which must outlive the play.
#pragma once

#include <string>
#include <vector>

#include "tests/game/story/story_host.h"

// In the Harbour Office with its arrival scene over: the clerk's words, the key box's code, the key
// in the night safe. Ends in the office at rest.
void addTalkStops(StoryTest& test, std::vector<StoryStop>& stops);
// In the Harbour Office: the quay's sweeps, the harbour master's house, the case file and the
// interview. Ends in the house's hallway.
void addCaseworkStops(StoryTest& test, std::vector<StoryStop>& stops);
// In the house's hallway once the witness has owned up: back out to the harbour front, then the city
// map, the hall's two games, the lighthouse's slider and the report that ends the case. Ends in the
// town hall after the case's pages.
void addEndgameStops(StoryTest& test, std::vector<StoryStop>& stops);
// In the Harbour Office at rest: the in-game menu (the right softkey), "Save" and its notice, and
// "Main menu". Ends in the main menu, which now offers "Continue".
void addSaveStops(StoryTest& test, std::vector<StoryStop>& stops);
// In the main menu at rest (its first button highlighted): "About" highlighted with the up arrow (the
// highlight wraps round to "Quit", then to "About") and confirmed with the left softkey's corner; the
// credits roll in the text scroller over the harbour at dusk until the right softkey (F2) leaves them.
// Ends in the main menu again.
void addCreditsStops(StoryTest& test, std::vector<StoryStop>& stops, const std::string& when);
