// The tracing lessons' content record ("Trace/Strokes", written by tools/trace/generate.py): for
// each character its picture box, its stem width and its strokes, every point in the box's own
// pixels (y down, from its top left), the outline and filled pictures and the voice line said
// once it is written.
// Meets: TraceLesson, which reads it when a lesson opens.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"

struct TraceCharacter {
    std::string ch;  // the character as the train labels it: "A", "g", "8"
    std::string id;  // its file name: "cap_A", "small_g", "digit_8"
    float width = 0, height = 0;
    float strokeWidth = 0;
    engine::Picture blank, fill;
    engine::AudioClip voice;
    std::vector<std::vector<engine::Vec2>> strokes;

    static void describe(engine::Schema<TraceCharacter>& s) {
        s.field("ch", &TraceCharacter::ch)
            .field("id", &TraceCharacter::id)
            .field("width", &TraceCharacter::width)
            .field("height", &TraceCharacter::height)
            .field("strokeWidth", &TraceCharacter::strokeWidth)
            .field("blank", &TraceCharacter::blank)
            .field("fill", &TraceCharacter::fill)
            .field("voice", &TraceCharacter::voice)
            .field("strokes", &TraceCharacter::strokes);
    }
};

struct TraceStrokes {
    static constexpr const char* kTypeName = "TraceStrokes";
    std::string note;
    std::vector<TraceCharacter> characters;

    static void describe(engine::Schema<TraceStrokes>& s) {
        s.field("note", &TraceStrokes::note).field("characters", &TraceStrokes::characters);
    }
};
