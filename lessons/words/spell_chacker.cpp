/*
 * Registers the component with an empty completion handler, so calling it changes nothing.
 */
#include "lessons/words/spell_chacker.h"

void SpellChacker::CompleteEvents() {}

ENGINE_REGISTER_COMPONENT(SpellChacker);
