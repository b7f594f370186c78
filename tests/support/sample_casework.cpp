// The sample story: the case file, the tool sweep and an interrogation with evidence from the case file.
#include "tests/support/sample_story.h"

void addSampleCasework(SampleStory& story) {
    static_cast<void>(story);
}
