/*
 * Runs the motion work of one world as a single system in its Tweens phase. Components enter and
 * leave per-stage lists, and step() walks those lists in a fixed order with the tweens between
 * timelines and animators. Leaving only blanks a slot; the list is compacted once its stage has
 * been walked.
 */
#include "engine/motion/motion_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::motion {

namespace {
constexpr const char* kKey = "engine.motion";
}

Service::Service() : world_(&World::current()) {
    // The system captures this, so the service must stay at its address for as long as the world
    // runs it.
    world_->addSystem(Phase::Tweens, [this] { step(); });
}

Service& Service::get() {
    return world().service<Service>(kKey);
}

Service* Service::find() {
    return World::exists() ? world().findService<Service>(kKey) : nullptr;
}

void Service::add(Stage s, Player* p) {
    auto& list = players_[static_cast<int>(s)];
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

void Service::remove(Stage s, Player* p) {
    int i = static_cast<int>(s);
    // Marked, not erased: a player may leave while its stage is being stepped.
    for (auto& q : players_[i])
        if (q == p) {
            q = nullptr;
            dirty_[i] = true;
        }
}

void Service::addWind(WindZone* w) {
    if (std::find(winds_.begin(), winds_.end(), w) == winds_.end()) winds_.push_back(w);
}

void Service::removeWind(WindZone* w) {
    winds_.erase(std::remove(winds_.begin(), winds_.end(), w), winds_.end());
}

void Service::step() {
    StepTimes t;
    t.dt = world_->time().deltaTime();
    t.unscaledDt = world_->time().unscaledDeltaTime();
    auto run = [&](Stage s) {
        int i = static_cast<int>(s);
        auto& list = players_[i];
        // Indexed, with the size read again each turn: a step may add players, which can move the
        // list's storage, and those players are stepped in this same pass.
        for (size_t k = 0; k < list.size(); ++k) {
            Player* p = list[k];
            if (!p) continue;
            try {
                p->motionStep(t);
            } catch (const std::exception& e) {
                // One failing player is logged and the rest still step.
                logLine(std::string("error in a motion step: ") + e.what());
            }
        }
        if (dirty_[i]) {
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            dirty_[i] = false;
        }
    };
    run(Stage::Timelines);
    runTweens();
    run(Stage::Animators);
    run(Stage::Clips);
    run(Stage::Figures);
    run(Stage::Particles);
}

}  // namespace engine::motion
