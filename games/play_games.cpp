/*
 * Registers Controller and SelectTimeline as components with the engine.
 */
#include "games/controller.h"
#include "games/select_timeline.h"

ENGINE_REGISTER_COMPONENT(Controller);
ENGINE_REGISTER_COMPONENT(SelectTimeline);
