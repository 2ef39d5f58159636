// The tracing lessons as a lesson kind: registers the kind for the tracing train's category, so
// the shared lesson components (answer feedback, exit slider, clip player) ask it about the open
// tracing lesson. Called once from app/ at start-up; calling it again changes nothing.
// Meets: LessonKind (lessons/common), TraceLesson.
#pragma once

void registerTraceLessons();
