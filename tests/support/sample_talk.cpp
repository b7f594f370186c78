// The sample story: a dialogue with a portrait, a focus view with a code and an examine panel.
#include "tests/support/sample_story.h"

void addSampleTalk(SampleStory& story) {
    static_cast<void>(story);
}
