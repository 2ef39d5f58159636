#include "lessons/words/char_animation.h"

void CharAnimation::PlayAnim() {}
void CharAnimation::StopAnim() {}

ENGINE_REGISTER_COMPONENT(CharAnimation);
