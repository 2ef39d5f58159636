/*
 * Registers a static reset that returns the requested frame rate to -1.
 */
#include "home/frame_rate.h"

#include "engine/core/world.h"

namespace {
const bool kResetRegistered = [] {
    engine::World::addStaticReset([] { FrameRate::setTargetFrameRate(-1); });
    return true;
}();
}  // namespace
