// The sample story: the city map, the two mini-games, the slider and the case end with its score.
#include "tests/support/sample_story.h"

void addSampleEndgame(SampleStory& story) {
    static_cast<void>(story);
}
