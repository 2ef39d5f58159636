// LessonPiece: a lesson piece (a word's letter, a letter lesson's glyph or picture, a number's
// digit) as the lesson's shared moments reach it: the idle prompt brings one alive for a moment,
// the celebration brings every one alive. The kinds' animation components derive from it and say
// how their pieces play and rest.
//
// LessonCast: the pieces of the open lesson as those moments find them. It belongs to the lesson
// (OpenLesson holds it beside the progress) and goes with it, so nothing of one lesson's pieces
// reaches the next. Its lists are weak: a piece destroyed between items drops out by itself.
// Meets: LessonIdlePrompt, OpenLesson, the kinds' animation components and drop targets.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class LessonPiece : public engine::Component {
  public:
    virtual void PlayAnim() = 0;
    virtual void StopAnim() = 0;
};

struct LessonCast {
    // Every piece that has started (and since the kind last cleared the list): the celebration
    // plays them, in the order they started.
    std::vector<engine::Ref<LessonPiece>> all;
    // The pieces the idle prompt may bring alive (a placed piece leaves the list).
    std::vector<engine::Ref<LessonPiece>> idle;
    // The piece the idle prompt brought alive last.
    engine::Ref<LessonPiece> prompted;

    // Joins the celebration (the piece's start); the pieces of earlier items that are gone leave
    // the list then.
    void Join(LessonPiece& piece);
    // Every piece that has joined and still lives plays.
    void PlayAll();
    // The piece may no longer come alive by itself.
    void Forget(const LessonPiece* piece);
};
