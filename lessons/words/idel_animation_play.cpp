/*
 * Registers the component; its three reset calls have empty bodies.
 */
#include "lessons/words/idel_animation_play.h"

void IdelAnimationPlay::ResetTime() {}
void IdelAnimationPlay::ResetValue() {}
void IdelAnimationPlay::ResetStrat() {}

ENGINE_REGISTER_COMPONENT(IdelAnimationPlay);
