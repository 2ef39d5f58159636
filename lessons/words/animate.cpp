#include "lessons/words/animate.h"

ENGINE_REGISTER_COMPONENT(Animate);
