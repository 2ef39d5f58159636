// The motion phase of a world: one engine system in the frame's Tweens phase that advances, in
// this fixed order:
//   1. timeline players (they start the clip and figure animations of their tracks),
//   2. tweens and sequences (tween.h),
//   3. state animators, 4. clip animations (so an authored animation wins over a tween of the same
//      value, as in the frame order other engines use),
//   5. skeletal figures, 6. particle systems (after everything that moves their objects).
// Each player kind advances in the order its components were enabled. The service is made on
// first use in each world and registers its system then, so every World gets its own.
// Engine-internal: components register themselves in onEnable and leave in onDisable.
#pragma once

#include <memory>
#include <vector>

#include "engine/motion/motion_random.h"

namespace engine {
class WindZone;
class World;
namespace tween {
struct TweenData;
}
}  // namespace engine

namespace engine::motion {

enum class Stage { Timelines, Animators, Clips, Figures, Particles, kCount };

struct StepTimes {
    double dt = 0;          // scaled frame time
    double unscaledDt = 0;  // real frame time
};

class Player {
  public:
    virtual ~Player() = default;
    virtual void motionStep(const StepTimes& t) = 0;
};

class Service {
  public:
    Service();
    // The service of the current world (made on first use).
    static Service& get();
    // The service of the current world if it has been made, else null (for teardown paths).
    static Service* find();

    void add(Stage s, Player* p);
    void remove(Stage s, Player* p);
    void addWind(WindZone* w);
    void removeWind(WindZone* w);
    const std::vector<WindZone*>& winds() const { return winds_; }

    // Tweens, in creation order. Children of sequences are not in this list.
    std::vector<std::shared_ptr<tween::TweenData>>& tweens() { return tweens_; }
    Rng& rng() { return rng_; }

    void step();

  private:
    void runTweens();
    std::vector<Player*> players_[static_cast<int>(Stage::kCount)];
    bool dirty_[static_cast<int>(Stage::kCount)] = {};
    std::vector<WindZone*> winds_;
    std::vector<std::shared_ptr<tween::TweenData>> tweens_;
    Rng rng_{0x7715};
    World* world_ = nullptr;
};

}  // namespace engine::motion
