/*
 * Rewrites the global scale unconditionally, so a changed timeScall applies next update.
 */
#include "home/train_stop.h"

#include "engine/core/world.h"

ENGINE_REGISTER_COMPONENT(TrainStop);

void TrainStop::update() {
    engine::gameTime().setTimeScale(timeScall);
}
