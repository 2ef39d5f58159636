#include "lessons/trace/trace_lessons.h"

#include "engine/core/log.h"
#include "engine/core/schema.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/stop_all.h"
#include "lessons/trace/trace_lesson.h"

namespace {

class TraceKind : public LessonKind {
  public:
    Opening OpeningFor(Category::CategoryType) const override {
        return {"PlayScreenTrace", "Dragging Screen", false};
    }

    // The task is the whole character: every stroke written.
    bool TaskComplete(const FeedbackManager&) const override {
        TraceLesson* lesson = TraceLesson::instance.get();
        return lesson && lesson->complete;
    }

    // The written character has filled in and been said when the cheering starts; nothing
    // follows the cheering.
    void CompleteTask(FeedbackManager& feedback) override { feedback.iscompleteevent = true; }

    bool DraggingComplete() const override {
        TraceLesson* lesson = TraceLesson::instance.get();
        return lesson && lesson->complete;
    }

    void Leave() override {
        if (TraceLesson* lesson = TraceLesson::instance.get())
            lesson->OnClickBackScreen();
        else
            engine::logLine("CloseEvent: the tracing lesson has no TraceLesson to leave with");
    }

    engine::Camera* LessonCamera() const override {
        TraceLesson* lesson = TraceLesson::instance.get();
        return lesson ? lesson->lessonCamera.get() : nullptr;
    }

    // A tracing lesson has no explanation clip and so no sound after one.
    void PlayClosingSound(StopAll&) override {}
};

}  // namespace

void registerTraceLessons() {
    // The lesson's component is known to the scene loader from here too, so the whole kind comes
    // in with this one call.
    static const engine::ComponentRegistrar component(engine::componentType<TraceLesson>());
    static TraceKind kind;
    LessonKind::Register({Category::CategoryType::Trace}, kind);
}
