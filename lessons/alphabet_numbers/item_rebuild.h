// The alphabet and number lessons' in-place rebuild: next, previous and reload change the
// selection and call AllDateReset, which has the persistent GameController cover the screen now
// (a letter lesson's explanation clip goes at once, a number lesson's final sound stops) and 1 s
// later, behind the cover, rebuilds the lesson for the item now selected (FadeInDataForAlphabet);
// the screen uncovers 0.15 s after that. A component that is missing is logged and skipped.
// What the old item owns and how it comes down is the open kind's (PieceLessonKind::EndItem,
// ClearItem). Meets: GameController (RebuildLesson), LetterNumberLesson, PieceLessonKind,
// PiecePopIn, FeedbackManager.
#pragma once

class GameController;

void AllDateReset(GameController& gc);
// The rebuild steps, run behind the cover.
void FadeInDataForAlphabet();
