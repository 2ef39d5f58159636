/*
 * Starts the disposal animations by hand; an empty reference is skipped, so the remaining ones
 * still switch.
 */
#include "lessons/words/sweep_starter.h"

void SweepStarter::PlayNow() {
    if (engine::RowLayout* row = horizontalSpellParentLayoutGroup.get()) row->setEnabled(false);
    if (engine::StateAnimator* a = destroy1Animator.get()) a->setEnabled(true);
    if (engine::StateAnimator* a = destroy2Animator.get()) a->setEnabled(true);
}

ENGINE_REGISTER_COMPONENT(SweepStarter);
