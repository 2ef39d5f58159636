// TraceLesson: the controller of the tracing lesson scene "PlayScreenTrace", where a child writes a
// capital, a small letter or a digit with a finger.
//
// When the scene opens (and again on Next, Previous and Restart) it reads the selected wagon's
// character (LevelScreenEvent::loadObject) and its record in "Trace/Strokes", and builds under
// its own object the character object named by the character ("A", "g", "8"): its rectangle is
// the character's box, `characterHeight` canvas units high, centred; its children are the outline
// the finger follows ("Outline", which takes the touches), the filled picture ("Fill", hidden
// until the end), the ink of the written strokes ("Written"), the ink of the stroke under way
// ("Ink"), and where the finger goes down next ("Dot", with its "Arrow" turned the way the stroke
// goes): the current stroke's start, or the end of the ink a lifted finger left. The finger's
// screen position is turned into the box's pixels and judged by a StrokeJudge whose tolerance is
// `toleranceFactor` stem widths, so it scales with the stroke's width on screen.
//
// Ink is a row of round blots, `inkSpacing` stem widths apart, `inkSize` stem widths across (the
// dot `dotSize` stem widths, its arrow `arrowSize` of the dot). A stroke that fades (the finger
// left the path or went back) loses its ink over `fadeSeconds` and its dot shows again: no error
// sound, no vibration. After the last stroke the written ink gives way to the filled character over
// `fillSeconds`, the voice says the character (its record's line), a cheering character comes
// (FeedbackManager) and the event "learning_completed" is sent with the detail "Trace/" + the
// character.
//
// Next and previous step along the train the lesson was opened from (next hides on its last
// wagon, previous on its first); Restart writes the same character again; the back button and the
// Escape key leave the lesson. Meets: StrokeJudge, FeedbackManager (through the lesson kind of
// trace_lessons.cpp), GameController (leaving), InputManager, SoundManager, EventLog,
// LevelScreenEvent (selection, the train's labels).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/trace/stroke_judge.h"
#include "lessons/trace/trace_records.h"

class TraceLesson : public engine::Component {
    ENGINE_COMPONENT(TraceLesson)
  public:
    inline static engine::Ref<TraceLesson> instance;

    // ---- Authored
    engine::Ref<engine::Camera> lessonCamera;
    engine::Ref<engine::Object> nextButton, prevButton;
    engine::Ref<engine::AudioSource> voiceSource;     // says the written character
    engine::Ref<engine::AudioSource> completeSource;  // the completion jingle
    std::string strokesRecord = "Trace/Strokes";
    float characterHeight = 700;    // canvas units
    float toleranceFactor = 0.9f;   // stem widths either side of the centre line
    float startReachFactor = 1.2f;  // stem widths from the dot a stroke may begin
    float inkSize = 0.8f;           // stem widths
    float dotSize = 1.1f;           // stem widths
    float arrowSize = 0.8f;         // of the dot's size
    float inkSpacing = 0.25f;       // stem widths
    float fadeSeconds = 0.35f;
    float fillSeconds = 0.6f;
    engine::Color inkColor{0.23f, 0.18f, 0.42f, 1};
    engine::Color dotColor{0.18f, 0.68f, 0.38f, 1};
    engine::Picture blotPicture, dotPicture, arrowPicture;

    // ---- Run-time state
    bool complete = false;

    // The traced character (null before the lesson is built or when its record is missing).
    engine::Object* characterObject() const { return character_.get(); }
    const StrokeJudge& judge() const { return judge_; }
    // The traced character's record (null when there is none).
    const TraceCharacter* traced() const { return traced_; }

    void Build();
    void OnNextButtonClick();
    void OnPreviousButtonClick();
    void OnReloadClick();
    void OnClickBackScreen();

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    unsigned pointerHandlers() const override {
        return engine::kPointerDown | engine::kPointerUp | engine::kBeginDrag | engine::kDrag |
               engine::kEndDrag;
    }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    void onBeginDrag(engine::PointerEvent& e) override;
    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;

    static void describe(engine::Schema<TraceLesson>& s) {
        s.field("lessonCamera", &TraceLesson::lessonCamera)
            .field("nextButton", &TraceLesson::nextButton)
            .field("prevButton", &TraceLesson::prevButton)
            .field("voiceSource", &TraceLesson::voiceSource)
            .field("completeSource", &TraceLesson::completeSource)
            .field("strokesRecord", &TraceLesson::strokesRecord)
            .field("characterHeight", &TraceLesson::characterHeight)
            .field("toleranceFactor", &TraceLesson::toleranceFactor)
            .field("startReachFactor", &TraceLesson::startReachFactor)
            .field("inkSize", &TraceLesson::inkSize)
            .field("inkSpacing", &TraceLesson::inkSpacing)
            .field("dotSize", &TraceLesson::dotSize)
            .field("arrowSize", &TraceLesson::arrowSize)
            .field("fadeSeconds", &TraceLesson::fadeSeconds)
            .field("fillSeconds", &TraceLesson::fillSeconds)
            .field("inkColor", &TraceLesson::inkColor)
            .field("dotColor", &TraceLesson::dotColor)
            .field("blotPicture", &TraceLesson::blotPicture)
            .field("dotPicture", &TraceLesson::dotPicture)
            .field("arrowPicture", &TraceLesson::arrowPicture)
            .method("OnNextButtonClick", &TraceLesson::OnNextButtonClick)
            .method("OnPreviousButtonClick", &TraceLesson::OnPreviousButtonClick)
            .method("OnReloadClick", &TraceLesson::OnReloadClick)
            .method("OnClickBackScreen", &TraceLesson::OnClickBackScreen);
    }

  private:
    // Box pixels (y down) <-> the character object's local canvas units (y up, centre origin).
    TracePoint toBox(engine::Vec2 screen) const;
    engine::Vec2 fromBox(TracePoint p) const;
    void Answer(StrokeJudge::Verdict v);
    void DrawInk();
    void FadeInk();
    void StartFreshInk();
    void Rebuild();
    void ShowDot();
    void Finish();
    void Step(int step);
    void UpdateStepButtons();
    engine::Object* Blot(engine::Object* parent, TracePoint at, float size, engine::Color color,
                         const engine::Picture& picture, const char* name);

    std::shared_ptr<const TraceStrokes> record_;
    const TraceCharacter* traced_ = nullptr;
    engine::Ref<engine::Object> character_, written_, ink_, dot_, arrow_, fill_;
    StrokeJudge judge_;
    float scale_ = 1;      // canvas units per box pixel
    size_t inkDrawn_ = 0;  // judge ink points already drawn as blots
    TracePoint lastBlot_;
};
