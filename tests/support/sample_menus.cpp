// The sample story: the main menu's pages, the in-game menu and the text scroller.
#include "tests/support/sample_story.h"

void addSampleMenus(SampleStory& story) {
    static_cast<void>(story);
}
