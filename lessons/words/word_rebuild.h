// The word lesson's in-place rebuild: next, previous and restart change the selection and call
// DataResetForwords, which has the persistent GameController cover the screen, stops the final
// panel's sound, and 1 s later (the screen is covered by then) FadeInDataForWords puts every
// lesson component back to a fresh item in a fixed order; the screen uncovers 0.15 s later. Only
// the word lesson's buttons call it, while "PlayScreen" is the active scene; a component that is
// missing is logged and skipped.
// Meets: GameController (RebuildLesson), GamePlayScreenScripts, WordPopIn, Animate,
// WordIdlePrompt, WordData, FeedbackManager.
#pragma once

class GameController;

void DataResetForwords(GameController& gc);
// The rebuild steps, run behind the cover.
void FadeInDataForWords();
