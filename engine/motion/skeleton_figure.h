// Skeletal figures: a rig (rig.h) posed by its animations on tracks.
//
// Three components show a figure, and all of them are a SkeletonFigure (find any of them with
// getComponent<SkeletonFigure>()):
//   SkeletonGraphic    drawn on a canvas with the UI (a Graphic: colour, raycast target, draw order
//                      of the hierarchy); rig units are canvas units.
//   SkeletonAnimation  drawn in the world through the cameras; rig units are world units.
//   SkeletonStateFigure drawn in the world, its animations set by the StateAnimator on its object.
//
// Tracks. Track 0 is the one the app uses; more tracks are applied after it, each over the
// channels it keys. A track plays one entry at a time:
//   setAnimation(track, name, loop) replaces the track's entry (and its queue) now, from time 0;
//   addAnimation(track, name, loop, delay) queues an entry after the last one: with delay <= 0 it
//   starts when the one before it ends (for a looping one, at the end of the loop it is in when
//   queued, or of its first loop when it has not started) plus delay; with delay > 0 it starts
//   `delay` seconds after the one before it starts. The time left over in a frame carries into
//   the next entry, so queued animations keep exact time.
// Time: each frame (motion phase, see motion_service.h) a track advances by the scaled frame time
// x the figure's timeScale x the entry's timeScale. A non-looping entry that reaches its end holds
// its last pose, stays the track's current entry, and `completion` runs once with its name.
// initialize() (at awake, and again on request) reads the rig: bones, slot colours and
// attachments go to the figure's setup pose, the tracks are cleared and `startingAnimation` (if
// any) plays on track 0 with `startingLoop`.
// Pose. Bones are posed from their setup values plus the animations' keys every frame. Slot
// colours and attachments keep the values last set (by an animation key, by code, or by the setup
// pose) until something sets them again. parts() lists the posed parts in draw order for the
// renderer: each part's transform maps the part's own space (its size centred on the origin) into
// the figure object's local space, and its colour is attachment x slot x figure colour.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/schema.h"
#include "engine/motion/motion_service.h"
#include "engine/motion/rig.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class FigureKind { World, UI, StateMachine };

struct TrackEntry {
    std::string name;
    const RigAnimation* animation = nullptr;
    bool loop = false;
    float time = 0;  // seconds since the entry started (scaled by its time scales)
    float timeScale = 1;
    float startAfter = 0;  // queued: starts at this time of the entry before it
    bool completed = false;
    float duration() const { return animation ? animation->duration : 0.0f; }
};

struct PosedPart {
    int slot = 0;
    const RigAttachment* attachment = nullptr;
    Affine transform;  // part space (size centred on the origin) -> figure object's local space
    Vec2 size;
    Color color;
};

class SkeletonFigure {
  public:
    // Authored.
    Rig rig;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;

    // Runs with the animation's name when a non-looping entry reaches its end.
    std::function<void(const std::string& animation)> completion;

    virtual ~SkeletonFigure() = default;
    virtual Component& figureComponent() = 0;
    virtual Color& figureColor() = 0;
    virtual FigureKind kind() const = 0;
    const Component& figureComponent() const {
        return const_cast<SkeletonFigure*>(this)->figureComponent();
    }

    // Re-reads `rig` (see above). initialize(r) sets the rig first.
    void initialize();
    void initialize(const Rig& r);
    // Forgets the rig's state (no parts, no tracks) until the next initialize.
    void clearState();
    bool valid() const { return data_ != nullptr; }

    // Animations. Unknown names are logged and change nothing (null is returned). A returned
    // entry (for its timeScale) stays valid until it ends or its track is set or cleared: use it at
    // once, do not keep it.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* current(int track = 0);
    std::string currentAnimation(int track = 0) const;  // "" when the track is empty
    float currentTime(int track = 0) const;
    int queued(int track = 0) const;  // entries waiting after the current one
    bool hasAnimation(const std::string& name) const;
    float animationDuration(const std::string& name) const;  // 0 when there is no such animation
    std::vector<std::string> animationNames() const;

    // Setup pose: bones, slot colours and attachments back to the setup data.
    void setupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Slots, by index (draw order) or name.
    int slotCount() const { return static_cast<int>(slots_.size()); }
    int findSlot(const std::string& name) const;
    std::string slotName(int slot) const;
    Color slotColor(int slot) const;
    void setSlotColor(int slot, Color c);
    bool setSlotColor(const std::string& slot, Color c);
    // The slot's current attachment name ("" for none); set by name ("" for none).
    std::string attachment(int slot) const;
    bool setAttachment(const std::string& slot, const std::string& attachment);
    // Changes this figure's setup data (not the shared rig): the slot's setup attachment.
    bool setSetupAttachment(const std::string& slot, const std::string& attachment);

    // Colour of the whole figure (the component's `color`; its alpha fades the figure).
    Color figureColorValue() const { return const_cast<SkeletonFigure*>(this)->figureColor(); }
    void setFigureColor(Color c) { figureColor() = c; }
    void setFigureAlpha(float a) { figureColor().a = a; }

    // Advances the tracks by dt (x the time scales) and poses the figure; advance(0) poses it now.
    void advance(float dt);
    const std::vector<PosedPart>& parts() const { return parts_; }
    // A part's transform into world space.
    Affine partToWorld(const PosedPart& p) const;
    // Bounds of the posed parts in the figure object's local space.
    Rect localBounds() const;

  protected:
    void figureAwake();
    template <class T>
    static void describeFigure(Schema<T>& s) {
        s.field("rig", static_cast<Rig T::*>(&SkeletonFigure::rig))
            .field("startingAnimation",
                   static_cast<std::string T::*>(&SkeletonFigure::startingAnimation))
            .field("startingLoop", static_cast<bool T::*>(&SkeletonFigure::startingLoop))
            .field("timeScale", static_cast<float T::*>(&SkeletonFigure::timeScale));
    }

  private:
    struct BonePose {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
    };
    struct SlotState {
        Color color;
        int attachment = -1;
        int setupAttachment = -1;
    };
    struct Track {
        std::deque<TrackEntry> entries;
    };
    const RigAnimation* lookup(const std::string& name) const;
    void pose();
    void applyEntry(const TrackEntry& e);

    const RigData* data_ = nullptr;
    Rig held_;  // keeps the data alive
    std::vector<BonePose> bones_;
    std::vector<Affine> boneWorld_;
    std::vector<SlotState> slots_;
    std::vector<Track> tracks_;
    std::vector<PosedPart> parts_;
    std::vector<std::string> finished_;
};

// A figure on a canvas.
class SkeletonGraphic : public Graphic, public SkeletonFigure, public motion::Player {
    ENGINE_COMPONENT(SkeletonGraphic)
  public:
    Component& figureComponent() override { return *this; }
    Color& figureColor() override { return color; }
    FigureKind kind() const override { return FigureKind::UI; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override { advance(static_cast<float>(t.dt)); }
    Vec2 preferredSize() const override;

    static void describe(Schema<SkeletonGraphic>& s) {
        s.base<Graphic>();
        describeFigure(s);
    }
};

// A figure in the world.
class SkeletonAnimation : public Component, public SkeletonFigure, public motion::Player {
    ENGINE_COMPONENT(SkeletonAnimation)
  public:
    Color color = Color::white();
    int sortingOrder = 0;

    Component& figureComponent() override { return *this; }
    Color& figureColor() override { return color; }
    FigureKind kind() const override { return FigureKind::World; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override { advance(static_cast<float>(t.dt)); }

    static void describe(Schema<SkeletonAnimation>& s) {
        s.field("color", &SkeletonAnimation::color)
            .field("sortingOrder", &SkeletonAnimation::sortingOrder);
        describeFigure(s);
    }
};

// A figure in the world whose animations are chosen by the StateAnimator on its object.
class SkeletonStateFigure : public Component, public SkeletonFigure, public motion::Player {
    ENGINE_COMPONENT(SkeletonStateFigure)
  public:
    Color color = Color::white();
    int sortingOrder = 0;

    Component& figureComponent() override { return *this; }
    Color& figureColor() override { return color; }
    FigureKind kind() const override { return FigureKind::StateMachine; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override { advance(static_cast<float>(t.dt)); }

    static void describe(Schema<SkeletonStateFigure>& s) {
        s.field("color", &SkeletonStateFigure::color)
            .field("sortingOrder", &SkeletonStateFigure::sortingOrder);
        describeFigure(s);
    }
};

}  // namespace engine
