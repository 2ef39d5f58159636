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

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

class LessonPiece : public engine::Component {
  public:
    engine::Ref<engine::Object> animatedObj;  // the piece's animated form, once it has one
    engine::Ref<engine::Image> _characterImage;
    engine::Ref<engine::AudioSource> _charcaterAudioSource;
    bool _isPlaying = false;
    engine::Vec3 _orginal{1, 1, 1};  // the rest size, taken at the start
    float _smoothness = 5;           // how fast it eases back to that size, per second (authored)

    virtual void PlayAnim() = 0;
    virtual void StopAnim() = 0;
    void PlaySound();
    void StopSound();

  protected:
    // Whether the piece's first child (its drop trigger) keeps its own size while the piece grows
    // and eases back.
    virtual bool TriggerKeepsItsSize() const = 0;
    // The piece grows to `factor` times its rest size (a factor of 0: its unit size) and plays;
    // a trigger that keeps its size shrinks by `triggerGrowth` against it.
    void Grow(float factor, float triggerGrowth);
    // Its animated form shows in place of its picture, or the picture again.
    void ShowForm(bool on);
    // A piece not playing eases back to its rest size, a little each frame.
    void update() override;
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
