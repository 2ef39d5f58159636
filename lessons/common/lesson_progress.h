// LessonProgress: the progress of the open lesson item, which belongs to the lesson's scene and
// goes with it (nothing of it outlives the lesson, and a lesson opened again starts from nothing).
//
// The pieces, drop targets, pop-in, idle prompt and answer feedback of a lesson scene read and
// write one LessonProgress: it is held by an OpenLesson component on a root object of that scene
// (the first one asked for it adds it there). A lesson kind's targets start a new count where
// their item or phase starts (a drop target's enable and disable), as before.
// Meets: DragPiece and the kinds' pieces, targets, pop-ins and idle prompts, the lesson kinds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "lessons/common/lesson_piece.h"

struct LessonProgress {
    // ---- Dragging
    bool dragged = false;          // the item's first drag has begun (the scatter ends)
    float canvasScale = 1;         // the lesson canvas's scale factor
    bool canvasScaleRead = false;  // ... has been read for this item
    // ---- Placing
    int pieces = 0;              // pieces started
    int targets = 0;             // drop targets started
    int placed = 0;              // pieces placed
    bool complete = false;       // every piece is in
    bool completionRun = false;  // the completion step has run
    bool cheerMayCome = true;    // the completion's cheering character may still come
    bool shortcutUsed = false;   // the developers' Space shortcut has completed the item
    // ---- The order of the number lessons' targets
    int nextSlot = 0;           // the next target's slot in the placement order
    int nextSibling = 0;        // the next target's creation order in its phase
    bool slotsCounted = false;  // the addition's slots have been counted down from its end
};

class OpenLesson : public engine::Component {
    ENGINE_COMPONENT(OpenLesson)
  public:
    LessonProgress progress;
    LessonCast cast;  // the lesson's pieces as its shared moments reach them

    // The progress of the lesson scene `inLesson` belongs to (added to the scene's first root
    // object at the first ask).
    static LessonProgress& Of(const engine::Object& inLesson);
    // The progress, if the scene has one already (never adds one: for a lesson going away).
    static LessonProgress* Find(const engine::Object* inLesson);
    // The same for the lesson's pieces.
    static LessonCast& CastOf(const engine::Object& inLesson);
    static LessonCast* FindCast(const engine::Object* inLesson);

  private:
    static OpenLesson* FindOpen(const engine::Object* inLesson);
    static OpenLesson& OpenOf(const engine::Object& inLesson);
};
