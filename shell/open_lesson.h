// OpenLesson: what the layers beside the lessons may ask of the lesson that is open.
//
// The grown-ups' practice run (home) leaves a finished lesson for the next item the way the
// lesson's own back control does. The lessons sit beside the home screen, so the shared lesson
// machinery registers its answer here once; until it does, a request is logged and ignored.
// Meets: the practice run (home), LessonKind (lessons/common).
#pragma once

class OpenLesson {
  public:
    virtual ~OpenLesson() = default;

    // Leaves the open lesson for the home screen through its own back path.
    virtual void Leave() = 0;

    // The registered answer, or a stand-in that logs each request.
    static OpenLesson& Get();
    // Registers the answer (it must outlive every run); null removes it.
    static void Register(OpenLesson* lesson);
};
