// The completion flag of the alphabet and number lessons' drop targets, read by the shared
// lesson components (answer feedback, exit slider). The drop targets themselves come with those
// lessons; the flag is lesson-wide, cleared when a target is enabled and at every new run.
#pragma once

struct SpellCheckerAlphabetNumber {
    inline static bool iscomplete = false;  // completion has been detected
};
