/*
 * Turns a rig's setup data and the animations playing on tracks into a list of coloured,
 * transformed parts. initialize() sizes the per-figure state from the rig; setAnimation() and
 * addAnimation() run it themselves when a rig is set but not yet read. Each motion step calls
 * advance(), which moves the track clocks, swaps in queued entries and runs pose(): timelines
 * write bones_ and slots_, bones chain into boneWorld_, and visible slots become parts_. Setters
 * only change state, so parts() shows their effect after the next advance().
 */
#include "engine/motion/skeleton_figure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {
namespace {
// Tolerance in seconds, so that rounding in summed frame times does not delay an end or a queued
// start by a frame.
constexpr float kEps = 1e-6f;

std::string who(const SkeletonFigure& f) {
    const Component& c = f.figureComponent();
    return c.gameObject() ? c.gameObject()->path() : std::string("(figure)");
}
}  // namespace

// ---- Set-up
// ----------------------------------------------------------------------------------------

void SkeletonFigure::initialize(const Rig& r) {
    rig = r;
    initialize();
}

// Running it again drops the tracks, slot changes and setSetupAttachment() overrides; with no rig
// the figure stays empty. data_ must be set before setupPose(), which does nothing without it, and
// before setAnimation(), which would call back into this method.
void SkeletonFigure::initialize() {
    clearState();
    if (!rig) return;
    // `rig` is public and can be reassigned without a new initialize(); this second handle keeps
    // data_ and the pointers taken from it valid meanwhile.
    held_ = rig;
    data_ = rig.data();
    bones_.assign(data_->bones.size(), {});
    boneWorld_.assign(data_->bones.size(), {});
    slots_.assign(data_->slots.size(), {});
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].setupAttachment = data_->slots[i].attachment;
    parts_.reserve(slots_.size());
    tracks_.resize(1);
    setupPose();
    if (!startingAnimation.empty()) setAnimation(0, startingAnimation, startingLoop);
    // A zero step moves no time but fills parts_, so the figure can be drawn before its first
    // motion step.
    advance(0);
}

void SkeletonFigure::clearState() {
    data_ = nullptr;
    held_ = Rig();
    bones_.clear();
    boneWorld_.clear();
    slots_.clear();
    tracks_.clear();
    parts_.clear();
}

// Skips a figure already set up by setAnimation() or addAnimation(), since a second initialize()
// would wipe what they started.
void SkeletonFigure::figureAwake() {
    if (rig && !data_) initialize();
}

void SkeletonFigure::setupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Starts every pose(), so a bone that no current entry keys falls back to setup instead of keeping
// the last frame's values.
void SkeletonFigure::setBonesToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const RigBone& b = data_->bones[i];
        bones_[i] = {b.position, b.rotation, b.scale};
    }
}

// Attachments come from the figure's own setupAttachment, not the rig. pose() does not call this,
// which is why slot values persist between frames.
void SkeletonFigure::setSlotsToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        slots_[i].attachment = slots_[i].setupAttachment;
    }
}

// ---- Tracks
// ----------------------------------------------------------------------------------------

const RigAnimation* SkeletonFigure::lookup(const std::string& name) const {
    if (!data_) {
        logLine("figure " + who(*this) + ": no rig to play '" + name + "'");
        return nullptr;
    }
    const RigAnimation* a = data_->findAnimation(name);
    if (!a)
        logLine("figure " + who(*this) + ": rig " + data_->name + " has no animation '" + name +
                "'");
    return a;
}

TrackEntry* SkeletonFigure::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) return nullptr;
    // Another component may set an animation before this one's awake (content order): set up now.
    if (!data_ && rig) initialize();
    // Looked up before the track is touched, so an unknown name leaves the current entry and its
    // queue playing.
    const RigAnimation* a = lookup(name);
    if (!a) return nullptr;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    auto& entries = tracks_[static_cast<size_t>(track)].entries;
    entries.clear();
    TrackEntry e;
    e.name = name;
    e.animation = a;
    e.loop = loop;
    entries.push_back(std::move(e));
    return &entries.back();
}

TrackEntry* SkeletonFigure::addAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
    if (track < 0) return nullptr;
    if (!data_ && rig) initialize();
    // An empty track has nothing to wait for: the entry starts now and `delay` is ignored.
    if (static_cast<int>(tracks_.size()) <= track ||
        tracks_[static_cast<size_t>(track)].entries.empty())
        return setAnimation(track, name, loop);
    const RigAnimation* a = lookup(name);
    if (!a) return nullptr;
    auto& entries = tracks_[static_cast<size_t>(track)].entries;
    const TrackEntry& prev = entries.back();
    TrackEntry e;
    e.name = name;
    e.animation = a;
    e.loop = loop;
    if (delay > 0) {
        e.startAfter = delay;
    } else {
        // startAfter is on the previous entry's clock, which runs on past the duration in a loop.
        // For a current 2 s loop at time 5, floor(5 / 2) + 1 = 3 loops, so d = 6, and a delay of
        // -0.5 gives 5.5. An entry still queued has not started, so one loop counts. The clamp
        // stops a long negative delay at 0.
        float d = prev.duration();
        if (prev.loop && d > 0 && entries.size() == 1) d *= std::floor(prev.time / d) + 1;
        e.startAfter = std::max(0.0f, d + delay);
    }
    entries.push_back(std::move(e));
    return &entries.back();
}

// Makes no completion call. At the next pose the bones lose this track's keys, while slot colours
// and attachments stay as last written.
void SkeletonFigure::clearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(tracks_.size()))
        tracks_[static_cast<size_t>(track)].entries.clear();
}

void SkeletonFigure::clearTracks() {
    for (auto& t : tracks_) t.entries.clear();
}

TrackEntry* SkeletonFigure::current(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    auto& e = tracks_[static_cast<size_t>(track)].entries;
    return e.empty() ? nullptr : &e.front();
}

std::string SkeletonFigure::currentAnimation(int track) const {
    auto* e = const_cast<SkeletonFigure*>(this)->current(track);
    return e ? e->name : std::string();
}

// Not wrapped for a looping entry: 5 s into a 2 s loop it gives 5.
float SkeletonFigure::currentTime(int track) const {
    auto* e = const_cast<SkeletonFigure*>(this)->current(track);
    return e ? e->time : 0.0f;
}

int SkeletonFigure::queued(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return 0;
    auto n = tracks_[static_cast<size_t>(track)].entries.size();
    return n > 0 ? static_cast<int>(n) - 1 : 0;
}

// Before set-up the authored rig answers, so animations can be queried ahead of awake; afterwards
// data_ wins even if `rig` was reassigned.
bool SkeletonFigure::hasAnimation(const std::string& name) const {
    const RigData* d = data_ ? data_ : rig.data();
    return d && d->findAnimation(name);
}

float SkeletonFigure::animationDuration(const std::string& name) const {
    const RigData* d = data_ ? data_ : rig.data();
    const RigAnimation* a = d ? d->findAnimation(name) : nullptr;
    return a ? a->duration : 0.0f;
}

std::vector<std::string> SkeletonFigure::animationNames() const {
    std::vector<std::string> out;
    const RigData* d = data_ ? data_ : rig.data();
    if (d)
        for (auto& a : d->animations) out.push_back(a.name);
    return out;
}

// ---- Slots
// -----------------------------------------------------------------------------------------

int SkeletonFigure::findSlot(const std::string& name) const {
    return data_ ? data_->findSlot(name) : -1;
}

std::string SkeletonFigure::slotName(int slot) const {
    return data_ && slot >= 0 && slot < slotCount() ? data_->slots[static_cast<size_t>(slot)].name
                                                    : std::string();
}

Color SkeletonFigure::slotColor(int slot) const {
    return slot >= 0 && slot < slotCount() ? slots_[static_cast<size_t>(slot)].color
                                           : Color::white();
}

void SkeletonFigure::setSlotColor(int slot, Color c) {
    if (slot >= 0 && slot < slotCount()) slots_[static_cast<size_t>(slot)].color = c;
}

bool SkeletonFigure::setSlotColor(const std::string& slot, Color c) {
    int i = findSlot(slot);
    if (i < 0) return false;
    setSlotColor(i, c);
    return true;
}

std::string SkeletonFigure::attachment(int slot) const {
    if (!data_ || slot < 0 || slot >= slotCount()) return {};
    int a = slots_[static_cast<size_t>(slot)].attachment;
    return a < 0 ? std::string()
                 : data_->slots[static_cast<size_t>(slot)].attachments[static_cast<size_t>(a)].name;
}

// An empty name hides the slot (index -1); an unknown one returns false and changes nothing.
// findSlot() gives -1 without data, so data_ is non-null past the first check.
bool SkeletonFigure::setAttachment(const std::string& slot, const std::string& name) {
    int i = findSlot(slot);
    if (i < 0) return false;
    int a = name.empty() ? -1 : data_->slots[static_cast<size_t>(i)].findAttachment(name);
    if (!name.empty() && a < 0) return false;
    slots_[static_cast<size_t>(i)].attachment = a;
    return true;
}

// The attachment now showing stays until the slots next go to the setup pose. initialize() reads
// the rig's value again and discards this one.
bool SkeletonFigure::setSetupAttachment(const std::string& slot, const std::string& name) {
    int i = findSlot(slot);
    if (i < 0) return false;
    int a = name.empty() ? -1 : data_->slots[static_cast<size_t>(i)].findAttachment(name);
    if (!name.empty() && a < 0) return false;
    slots_[static_cast<size_t>(i)].setupAttachment = a;
    return true;
}

// ---- Time and pose -----------------------------------------------------------------------------

void SkeletonFigure::advance(float dt) {
    if (!data_) return;
    // Names are gathered while the tracks move and reported after pose(), because a callback may
    // set or clear the entries being walked.
    finished_.clear();
    for (auto& track : tracks_) {
        auto& entries = track.entries;
        if (entries.empty()) continue;
        TrackEntry* e = &entries.front();
        e->time += dt * timeScale * e->timeScale;
        // One step can pass several entries. With non-looping A of 1 s at 0.98 and B queued at
        // startAfter 1, a step of 0.05 takes A to 1.03: A completes and is popped, and B starts at
        // 0.03. If B lasts only 0.02, the next round completes it too.
        for (;;) {
            // `completed` stops a held entry from reporting on every later step. Testing the end
            // before the switch lets an entry that ends and is replaced in the same step still
            // report.
            if (!e->loop && !e->completed && e->time >= e->duration() - kEps) {
                e->completed = true;
                finished_.push_back(e->name);
            }
            if (entries.size() < 2 || e->time < entries[1].startAfter - kEps) break;
            // Worked out before pop_front(), which destroys the entry `e` points at and moves
            // entries[1] to the front.
            float over = std::max(0.0f, e->time - entries[1].startAfter);
            entries.pop_front();
            e = &entries.front();
            e->time = over;
        }
    }
    pose();
    if (completion)
        for (auto& name : finished_) {
            try {
                completion(name);
            } catch (const std::exception& ex) {
                logLine("figure " + who(*this) + ": error in completion: " + ex.what());
            }
        }
}

// Bone keys are relative to the rig's setup values, not to bones_, so a later track replaces an
// earlier one: with setup x 10, keys of +3 on track 0 and +5 on track 1 give 15, not 18. Colour
// and attachment keys are absolute.
void SkeletonFigure::applyEntry(const TrackEntry& e) {
    const RigAnimation* a = e.animation;
    if (!a) return;
    float d = a->duration;
    float t = e.time;
    // 5 s into a 2 s loop samples 1. A loop of zero duration must avoid fmod(), which gives NaN
    // for a zero divisor, and takes the clamp instead.
    if (e.loop && d > 0)
        t = std::fmod(t, d);
    else if (t >= d - kEps)
        t = d;  // the last pose exactly, whatever the rounding of time
    float v[4];
    for (const RigTimeline& tl : a->timelines) {
        // A bone index for the first three channels, a slot index for the colour and attachment
        // channels.
        auto i = static_cast<size_t>(tl.target);
        switch (tl.channel) {
            case RigChannel::Translate: {
                tl.sample(t, v, 2);
                const RigBone& b = data_->bones[i];
                bones_[i].position = {b.position.x + v[0], b.position.y + v[1]};
                break;
            }
            case RigChannel::Rotate:
                tl.sample(t, v, 1);
                bones_[i].rotation = data_->bones[i].rotation + v[0];
                break;
            case RigChannel::Scale: {
                tl.sample(t, v, 2);
                const RigBone& b = data_->bones[i];
                bones_[i].scale = {b.scale.x * v[0], b.scale.y * v[1]};
                break;
            }
            case RigChannel::Color:
                tl.sample(t, v, 4);
                slots_[i].color = {v[0], v[1], v[2], v[3]};
                break;
            case RigChannel::Attachment:
                slots_[i].attachment = tl.attachmentAt(t);
                break;
        }
    }
}

void SkeletonFigure::pose() {
    setBonesToSetupPose();
    for (auto& track : tracks_)
        if (!track.entries.empty()) applyEntry(track.entries.front());
    // A single pass needs each parent to come before its children in the rig; otherwise
    // boneWorld_[p] would still hold the last frame's transform. A negative parent marks a root.
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& b = bones_[i];
        Affine local = Affine::trs(b.position, b.rotation, b.scale);
        int p = data_->bones[i].parent;
        boneWorld_[i] = p >= 0 ? boneWorld_[static_cast<size_t>(p)] * local : local;
    }
    parts_.clear();
    Color fc = figureColor();
    for (size_t i = 0; i < slots_.size(); ++i) {
        int a = slots_[i].attachment;
        if (a < 0) continue;
        const RigSlot& s = data_->slots[i];
        const RigAttachment& att = s.attachments[static_cast<size_t>(a)];
        PosedPart part;
        part.slot = static_cast<int>(i);
        part.attachment = &att;
        // Applied right to left: attachment placement within the bone, then the bone within the
        // figure object.
        part.transform = boneWorld_[static_cast<size_t>(s.bone)] *
                         Affine::trs(att.offset, att.rotation, att.scale);
        part.size = att.size;
        Color sc = slots_[i].color;
        part.color = {att.color.r * sc.r * fc.r, att.color.g * sc.g * fc.g,
                      att.color.b * sc.b * fc.b, att.color.a * sc.a * fc.a};
        parts_.push_back(part);
    }
}

Affine SkeletonFigure::partToWorld(const PosedPart& p) const {
    const Component& c = figureComponent();
    return c.gameObject() ? c.gameObject()->localToWorld() * p.transform : p.transform;
}

// All four corners are needed because rotation can make any of them the extreme. A 4 x 2 part
// given a quarter turn about the origin has corners at x = ±1, y = ±2, so the result is {-1, -2,
// 2, 4}.
Rect SkeletonFigure::localBounds() const {
    if (parts_.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : parts_) {
        Vec2 h = p.size / 2;
        Vec2 c[4] = {p.transform.apply({-h.x, -h.y}), p.transform.apply({h.x, -h.y}),
                     p.transform.apply({h.x, h.y}), p.transform.apply({-h.x, h.y})};
        for (auto& q : c) {
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- Components --------------------------------------------------------------------------------

void SkeletonGraphic::awake() {
    Graphic::awake();
    figureAwake();
}
// Disabling only leaves the stage and keeps the tracks, so enabling again resumes from the same
// time.
void SkeletonGraphic::onEnable() {
    motion::Service::get().add(motion::Stage::Figures, this);
}
void SkeletonGraphic::onDisable() {
    // find() can return null, unlike the get() used on enable; then there is nothing to leave.
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Figures, this);
}
Vec2 SkeletonGraphic::preferredSize() const {
    Rect r = localBounds();
    return {r.w, r.h};
}

void SkeletonAnimation::awake() {
    figureAwake();
}
void SkeletonAnimation::onEnable() {
    motion::Service::get().add(motion::Stage::Figures, this);
}
void SkeletonAnimation::onDisable() {
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Figures, this);
}

// StateAnimator::enter() may have called setAnimation() before this; figureAwake() then leaves
// that animation running.
void SkeletonStateFigure::awake() {
    figureAwake();
}
void SkeletonStateFigure::onEnable() {
    motion::Service::get().add(motion::Stage::Figures, this);
}
void SkeletonStateFigure::onDisable() {
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Figures, this);
}

ENGINE_REGISTER_COMPONENT(SkeletonGraphic);
ENGINE_REGISTER_COMPONENT(SkeletonAnimation);
ENGINE_REGISTER_COMPONENT(SkeletonStateFigure);

}  // namespace engine
