/*
 * Moves a clock along and sets the tracks to match it. play() and setTime() call evaluate() at
 * once, while motionStep() calls it with the span of time that has just passed; evaluate() sets
 * states for the new time and, with triggers on, fires what the span crossed. The bindings fired
 * on the way may call play() or stop() on this same player, so both of those change serial_, and
 * the running calls compare it with a saved copy and give up once it differs.
 */
#include "engine/motion/timeline_player.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/motion/skeleton_figure.h"

namespace engine {
namespace {
constexpr double kEps = 1e-6;

// A static inside the function is built at its first use, so setting it does not depend on the
// start-up order of source files. It stays empty until setSoundCuePlayer() fills it, which
// evaluate() tests before calling it.
TimelinePlayer::SoundCuePlayer& soundCues() {
    static TimelinePlayer::SoundCuePlayer p;
    return p;
}

constexpr std::pair<TimelineTrackKind, const char*> kKinds[] = {
    {TimelineTrackKind::Activation, "activation"},
    {TimelineTrackKind::Clip, "clip"},
    {TimelineTrackKind::Figure, "figure"},
    {TimelineTrackKind::Sound, "sound"},
};
constexpr std::pair<TimelineWrap, const char*> kWraps[] = {
    {TimelineWrap::Hold, "hold"},
    {TimelineWrap::Loop, "loop"},
    {TimelineWrap::None, "none"},
};
}  // namespace

void FieldCodec<TimelineTrackKind, void>::decode(const Json& j, TimelineTrackKind& out,
                                                 LoadContext& ctx) {
    motion::decodeNamed(j, out, ctx, kKinds);
}
void FieldCodec<TimelineWrap, void>::decode(const Json& j, TimelineWrap& out, LoadContext& ctx) {
    motion::decodeNamed(j, out, ctx, kWraps);
}

void TimelinePlayer::setSoundCuePlayer(SoundCuePlayer p) {
    soundCues() = std::move(p);
}

// A positive `duration` wins. Otherwise the latest track end or marker counts: an open-ended track
// adds just its start, but a clip track reaches at least to the end of its clip, so one starting
// at 1 with a clip of 2.5 seconds gives 3.5.
float TimelinePlayer::length() const {
    if (duration > 0) return duration;
    float l = 0;
    for (auto& t : tracks) {
        float e = t.end >= 0 ? t.end : t.start;
        if (t.kind == TimelineTrackKind::Clip) e = std::max(e, t.start + t.clip.length());
        l = std::max(l, e);
    }
    for (auto& m : markers) l = std::max(l, m.time);
    return l;
}

Object* TimelinePlayer::targetOf(const TimelineTrack& t) {
    return t.target ? t.target.get() : &object();
}

void TimelinePlayer::play() {
    state_ = PlayState::Playing;
    time_ = 0;
    ended_ = false;
    ++serial_;
    // Fresh bindings forget the last play; evaluate() binds a clip again once its start is
    // reached.
    bindings_.assign(tracks.size(), ClipBinding());
    // Starting from -1 makes a track or marker at time 0 count as crossed; from 0 it would never
    // fire.
    evaluate(-1, 0, true);
}

void TimelinePlayer::stop() {
    state_ = PlayState::Stopped;
    time_ = 0;
    ended_ = false;
    ++serial_;
}

void TimelinePlayer::pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void TimelinePlayer::setTime(double t) {
    time_ = std::clamp(t, 0.0, static_cast<double>(length()));
    // setTime() may come before the first play(), with bindings_ still empty, and evaluate()
    // indexes it by track.
    if (bindings_.size() != tracks.size()) bindings_.assign(tracks.size(), ClipBinding());
    evaluate(time_, time_, false);
}

// Sets the tracks for time `to`; with triggers, runs what lies in (from, to].
void TimelinePlayer::evaluate(double from, double to, bool triggers) {
    double len = length();
    unsigned serial = serial_;
    for (size_t i = 0; i < tracks.size(); ++i) {
        TimelineTrack& t = tracks[i];
        Object* o = targetOf(t);
        if (!o) continue;
        double end = t.end < 0 ? len : t.end;
        // The span excludes `from` and includes `to`, so two steps that meet at a start fire it
        // once. kEps shifts both tests alike, so rounding cannot make both steps miss it.
        bool crossed = triggers && from < t.start - kEps && to >= t.start - kEps;
        switch (t.kind) {
            case TimelineTrackKind::Activation: {
                // In a timeline of 6 seconds, a track ending at 2 is off at 2, but one ending at 6
                // is still on at 6.
                bool on = to >= t.start - kEps && (to < end - kEps || end >= len - kEps);
                o->setActive(on);
                break;
            }
            case TimelineTrackKind::Clip: {
                if (to < t.start - kEps) break;
                ClipBinding& b = bindings_[i];
                if (b.clip() != &t.clip) b.bind(&t.clip, o);
                // Past `end` the local time stands still, which holds the pose. A looping clip
                // folds it: 5 seconds into a clip of 2 shows 1.
                double local = std::min(to, end) - t.start;
                float clipLen = t.clip.length();
                auto shown = static_cast<float>(local);
                if (t.clip.loop && clipLen > 0)
                    shown = static_cast<float>(std::fmod(local, clipLen));
                b.apply(shown);
                if (triggers)
                    b.fireEvents(static_cast<float>(std::min(from, end) - t.start), shown);
                break;
            }
            case TimelineTrackKind::Figure:
                if (crossed) {
                    SkeletonFigure* f = nullptr;
                    for (auto& c : o->components())
                        if (!c->state().destroyed && (f = dynamic_cast<SkeletonFigure*>(c.get())))
                            break;
                    if (f)
                        f->setAnimation(0, t.animation, t.loop);
                    else
                        logLine("timeline on " + object().path() + ": no skeletal figure on " +
                                o->path());
                }
                break;
            case TimelineTrackKind::Sound:
                if (crossed) {
                    if (soundCues())
                        soundCues()(*o, t.sound, t.volume);
                    else
                        logLine("timeline on " + object().path() + ": no sound cue player for " +
                                t.sound);
                }
                break;
        }
        if (serial != serial_) return;  // a trigger restarted or stopped the timeline
    }
    if (!triggers) return;
    for (auto& m : markers) {
        if (from < m.time - kEps && to >= m.time - kEps) {
            fire(m.signal);
            if (serial != serial_) return;
        }
    }
}

void TimelinePlayer::onEnable() {
    motion::Service::get().add(motion::Stage::Timelines, this);
    // Remembered for the life of the component, so enabling it again does not start it over.
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        play();
    }
}

void TimelinePlayer::onDisable() {
    // Uses find() and a null check, so disabling works when there is no service. The play state
    // and time stay as they are.
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Timelines, this);
}

void TimelinePlayer::motionStep(const motion::StepTimes& st) {
    if (state_ != PlayState::Playing) return;
    double len = length();
    double from = time_;
    if (ended_ && wrap == TimelineWrap::Hold) return;  // holding at the end
    double to = from + (updateUnscaled ? st.unscaledDt : st.dt) * speed;
    unsigned serial = serial_;
    if (to < len - kEps) {
        time_ = to;
        evaluate(from, to, true);
        return;
    }
    time_ = len;
    // The last step is cut at the length, so triggers at the very end run before onEnd.
    evaluate(from, len, true);
    if (serial != serial_) return;
    ended_ = true;
    fire(onEnd);
    if (serial != serial_) return;
    if (onEndListener) {
        try {
            onEndListener();
        } catch (const std::exception& e) {
            logLine("timeline on " + object().path() + ": error in the end listener: " + e.what());
        }
    }
    if (serial != serial_) return;
    switch (wrap) {
        case TimelineWrap::Hold:
            break;
        case TimelineWrap::None:
            state_ = PlayState::Stopped;
            break;
        case TimelineWrap::Loop: {
            // The time past the end carries into the next round: a step to 6.5 in a timeline of 6
            // goes on at 0.5. The span then starts at -1, as in play(), so triggers at 0 run
            // again.
            double over = len > 0 ? std::fmod(to - len, len) : 0;
            time_ = over;
            ended_ = false;
            evaluate(-1, over, true);
            break;
        }
    }
}

ENGINE_REGISTER_COMPONENT(TimelinePlayer);

}  // namespace engine
