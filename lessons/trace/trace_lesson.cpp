/*
 * Turns a finger's movement into written ink. Build lays out the character's layers and gives its
 * strokes to judge_; each pointer sample then goes through toBox into the judge, and Answer acts
 * on the verdict by drawing, fading or filing away ink. What is shown trails what is judged:
 * inkDrawn_ and lastBlot_ say how much of the judge's ink already has blots, so they must start
 * over whenever the ink layer is replaced. Stepping to another character goes through Rebuild,
 * which ends the old item before Build replaces it.
 */
#include "lessons/trace/trace_lesson.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_step.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/shell_calls.h"

namespace {
// The static instance outlives a single lesson object, so a reset is registered with the World.
// The constant exists only so that the lambda runs during static initialisation.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { TraceLesson::instance = nullptr; });
    return true;
}();

constexpr float kPi = 3.14159265f;
}  // namespace

void TraceLesson::awake() {
    if (!instance) instance = this;
}

void TraceLesson::start() {
    Build();
}

// Clears instance only when it refers to this object, since awake lets the first lesson keep the
// place and a second one must not erase it.
void TraceLesson::onDisable() {
    if (instance.get() == this) instance = nullptr;
}

void TraceLesson::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape) && shell::InputOpen()) OnClickBackScreen();
}

// ---- Building the lesson ---------------------------------------------------------------------

void TraceLesson::Build() {
    if (engine::Object* old = character_.get()) engine::Object::destroyImmediate(old);
    character_ = nullptr;
    // Points into record_'s character list, so it is cleared before record_ is loaded again.
    traced_ = nullptr;
    complete = false;
    inkDrawn_ = 0;
    // Done before the record checks, so the step buttons are right even when the character cannot
    // be built.
    UpdateStepButtons();

    record_ = engine::resources::load<TraceStrokes>(strokesRecord);
    if (!record_) {
        engine::logLine("TraceLesson: no stroke record \"" + strokesRecord + "\"");
        return;
    }
    const std::string& wanted = LevelScreenEvent::loadObject;
    // There is no early exit, so if two entries share a label the last one is used.
    for (const TraceCharacter& c : record_->characters)
        if (c.ch == wanted) traced_ = &c;
    // The height is a divisor in scale_, and the stem width sizes the tolerance, dot and ink, so
    // neither may be zero or negative.
    if (!traced_ || traced_->height <= 0 || traced_->strokeWidth <= 0) {
        engine::logLine("TraceLesson: no strokes for the character \"" + wanted + "\" in \"" +
                        strokesRecord + "\"");
        return;
    }
    // The progress figures count a traced character like any other lesson item.
    if (GameController* controller = GameController::instance.get())
        controller->visit.Begin(Category::Name(Category::categorytype), traced_->ch);

    std::vector<TraceStroke> strokes;
    for (const auto& s : traced_->strokes) {
        TraceStroke line;
        for (engine::Vec2 p : s) line.push_back({p.x, p.y});
        strokes.push_back(std::move(line));
    }
    const float stem = traced_->strokeWidth;
    // With the default factors, a stem of 40 box pixels gives a tolerance of 36 and a start reach
    // of 48.
    judge_ = StrokeJudge(std::move(strokes), {toleranceFactor * stem, startReachFactor * stem});

    // For example, a box 350 pixels high shown at 700 canvas units gives a scale of 2.
    scale_ = characterHeight / traced_->height;
    engine::Object* c = engine::Object::create(traced_->ch, &object());
    c->setSizeDelta({traced_->width * scale_, traced_->height * scale_});
    c->setAnchoredPosition({0, 0});
    character_ = c;

    // Each layer stretches over the whole character with no size or offset of its own, so one
    // fromBox position means the same place in all of them.
    auto layer = [&](const char* name, const engine::Picture* picture, bool touches) {
        engine::Object* o = engine::Object::create(name, c);
        o->rect().anchorMin = {0, 0};
        o->rect().anchorMax = {1, 1};
        o->setSizeDelta({0, 0});
        o->setAnchoredPosition({0, 0});
        if (picture) {
            auto* img = o->addComponent<engine::Image>();
            img->sprite = *picture;
            img->raycastTarget = touches;
        }
        return o;
    };
    layer("Outline", &traced_->blank, true);
    engine::Object* fill = layer("Fill", &traced_->fill, false);
    // Starts transparent as well as inactive, so that Finish can fade it in from nothing.
    if (auto* img = fill->getComponent<engine::Image>()) img->setAlpha(0);
    fill->setActive(false);
    fill_ = fill;
    written_ = layer("Written", nullptr, false);
    ink_ = layer("Ink", nullptr, false);

    const float dotAcross = dotSize * stem * scale_;
    dot_ = Blot(c, {}, dotAcross, dotColor, dotPicture, "Dot");
    // As a child of the dot, the arrow moves and hides with it.
    if (engine::Object* d = dot_.get())
        arrow_ = Blot(d, {}, dotAcross * arrowSize, engine::Color::white(), arrowPicture, "Arrow");
    ShowDot();
}

engine::Object* TraceLesson::Blot(engine::Object* parent, TracePoint at, float size,
                                  engine::Color color, const engine::Picture& picture,
                                  const char* name) {
    engine::Object* o = engine::Object::create(name, parent);
    o->setSizeDelta({size, size});
    // Box positions apply only under the character and its ink layers; under another parent, such
    // as the dot, `at` is ignored and the picture is centred.
    o->setAnchoredPosition(parent == character_.get() || parent == ink_.get() ||
                                   parent == written_.get()
                               ? fromBox(at)
                               : engine::Vec2{0, 0});
    auto* img = o->addComponent<engine::Image>();
    img->sprite = picture;
    img->color = color;
    // Blots, dot and arrow lie over the outline, so they must not take the touches meant for it.
    img->raycastTarget = false;
    return o;
}

TracePoint TraceLesson::toBox(engine::Vec2 screen) const {
    const engine::Object* c = character_.get();
    if (!c || !traced_) return {};
    const engine::Vec2 local = engine::ui::screenToLocal(*c, screen);
    // In a 300 by 400 box at scale 2, local (100, -50) becomes box (200, 225); fromBox turns that
    // back into (100, -50).
    return {local.x / scale_ + traced_->width / 2, traced_->height / 2 - local.y / scale_};
}

engine::Vec2 TraceLesson::fromBox(TracePoint p) const {
    if (!traced_) return {};
    return {(p.x - traced_->width / 2) * scale_, (traced_->height / 2 - p.y) * scale_};
}

void TraceLesson::ShowDot() {
    engine::Object* d = dot_.get();
    if (!d) return;
    // The dot marks where the finger goes down next: the stroke's start, or where a lifted finger
    // left its ink.
    const bool show = !judge_.complete() && !judge_.touching();
    d->setActive(show);
    if (!show) return;
    d->setAnchoredPosition(fromBox(judge_.resumeAt()));
    // StartFreshInk adds its layer after the dot, so the dot is brought back to the front each
    // time it shows.
    d->setAsLastSibling();
    if (engine::Object* a = arrow_.get()) {
        const TracePoint dir = judge_.direction();
        const bool hasWay = dir.x != 0 || dir.y != 0;
        a->setActive(hasWay);
        // The arrow art points right; the box's y runs down, the canvas's up.
        const float degrees = std::atan2(-dir.y, dir.x) * 180 / kPi;
        // A stroke going straight down has direction (0, 1), which gives -90 degrees and turns the
        // right-pointing arrow downwards.
        a->setLocalEuler({0, 0, degrees});
    }
}

// ---- The finger --------------------------------------------------------------------------------

void TraceLesson::onPointerDown(engine::PointerEvent& e) {
    // InputOpen is asked only when a touch begins; onDrag does not ask again, so a stroke under
    // way goes on being judged.
    if (!shell::InputOpen() || complete || !character_) return;
    Answer(judge_.down(toBox(e.position)));
}

void TraceLesson::onBeginDrag(engine::PointerEvent& e) {
    onDrag(e);
}

void TraceLesson::onDrag(engine::PointerEvent& e) {
    if (!character_ || complete) return;
    Answer(judge_.move(toBox(e.position)));
}

void TraceLesson::onEndDrag(engine::PointerEvent&) {
    judge_.up();
    ShowDot();
}

void TraceLesson::onPointerUp(engine::PointerEvent&) {
    judge_.up();
    ShowDot();
}

void TraceLesson::Answer(StrokeJudge::Verdict v) {
    using V = StrokeJudge::Verdict;
    switch (v) {
        case V::Ignored:
            return;
        case V::Restarted:
            // The old ink must go first: FadeInk puts in an empty layer and sets inkDrawn_ to 0,
            // so the DrawInk below draws the new stroke from its first point.
            FadeInk();
            [[fallthrough]];
        case V::Started:
        case V::Drawing:
            DrawInk();
            break;
        case V::Faded:
            FadeInk();
            break;
        case V::StrokeDone:
        case V::AllDone: {
            // The stroke's ink stays, written, and the next stroke starts empty.
            if (engine::Object* ink = ink_.get()) {
                // After the last of three strokes currentStroke() is 3, so that layer is named
                // "Stroke3".
                ink->setName("Stroke" + std::to_string(judge_.currentStroke()));
                ink->setParent(written_.get(), false);
            }
            // Comes after the finished ink has moved to the written layer and before Finish, which
            // fades everything in that layer, the last stroke included.
            StartFreshInk();
            if (v == V::AllDone) Finish();
            break;
        }
    }
    ShowDot();
}

void TraceLesson::DrawInk() {
    engine::Object* ink = ink_.get();
    if (!ink || !traced_) return;
    const auto& points = judge_.ink();
    const float stem = traced_->strokeWidth;
    // The floor of half a box pixel keeps the division below valid and the number of blots bounded
    // when inkSpacing is tiny or zero.
    const float spacing = std::max(inkSpacing * stem, 0.5f);
    for (; inkDrawn_ < points.size(); ++inkDrawn_) {
        const TracePoint p = points[inkDrawn_];
        // The first point gets a blot whatever the spacing, so a mere touch leaves a mark.
        if (inkDrawn_ == 0) {
            Blot(ink, p, inkSize * stem * scale_, inkColor, blotPicture, "Blot");
            lastBlot_ = p;
            continue;
        }
        // Blots along the way from the last one, so a quick finger leaves a line, not dots.
        const float gap = std::hypot(p.x - lastBlot_.x, p.y - lastBlot_.y);
        // With a spacing of 5 and a gap of 12, n is 2: blots land 5 and 10 along, and the
        // remaining 2 carry over because the next gap is measured from the last blot. A gap
        // shorter than the spacing gives n = 0, so the loop never divides by a zero gap.
        const int n = static_cast<int>(gap / spacing);
        // Kept apart because the loop moves lastBlot_ while still measuring from the starting
        // blot.
        const TracePoint from = lastBlot_;
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) * spacing / gap;
            lastBlot_ = {from.x + t * (p.x - from.x), from.y + t * (p.y - from.y)};
            Blot(ink, lastBlot_, inkSize * stem * scale_, inkColor, blotPicture, "Blot");
        }
    }
}

void TraceLesson::FadeInk() {
    engine::Object* ink = ink_.get();
    engine::Object* c = character_.get();
    if (!ink || !c) return;
    // The faded ink goes softly; a fresh, empty stroke takes its place at once.
    ink->setName("Fading");
    for (auto* img : ink->getComponentsInChildren<engine::Image>(true))
        engine::tween::fade(img, 0, fadeSeconds).linkTo(img);
    // The delay equals the fade time, so the layer goes when its blots have faded out.
    engine::Object::destroy(ink, fadeSeconds);
    StartFreshInk();
}

void TraceLesson::StartFreshInk() {
    // The stroke being written: an empty layer over the whole character.
    engine::Object* fresh = engine::Object::create("Ink", character_.get());
    fresh->rect().anchorMin = {0, 0};
    fresh->rect().anchorMax = {1, 1};
    fresh->setSizeDelta({0, 0});
    fresh->setAnchoredPosition({0, 0});
    ink_ = fresh;
    // DrawInk must count the judge's points from zero again, or the new stroke's first blots would
    // be skipped.
    inkDrawn_ = 0;
}

void TraceLesson::Finish() {
    // Stops further touches and drags from being judged, and is what TraceKind reads to report the
    // task as complete, so it is set before the feedback is called.
    complete = true;
    if (engine::Object* fill = fill_.get()) {
        fill->setActive(true);
        // Puts the filled picture above the written strokes, so it covers them while they fade out
        // over the same time.
        fill->setAsLastSibling();
        if (auto* img = fill->getComponent<engine::Image>())
            engine::tween::fade(img, 1, fillSeconds).linkTo(img);
    }
    if (engine::Object* written = written_.get())
        for (auto* img : written->getComponentsInChildren<engine::Image>(true))
            engine::tween::fade(img, 0, fillSeconds).linkTo(img);
    if (engine::AudioSource* jingle = completeSource.get()) jingle->play();
    if (engine::AudioSource* voice = voiceSource.get(); voice && traced_) {
        voice->clip = traced_->voice;
        voice->play();
    }
    if (traced_) Singleton<EventLog>::Instance()->LogGameCompleteEvent("Trace/" + traced_->ch);
    if (GameController* controller = GameController::instance.get()) controller->visit.Finished();
    if (FeedbackManager* feedback = FeedbackManager::instance.get())
        feedback->characterManager();
    else
        engine::logLine("TraceLesson: no FeedbackManager to cheer the written character");
}

// ---- Navigation --------------------------------------------------------------------------------

void TraceLesson::UpdateStepButtons() {
    const TrainEnds ends = OpenItemEnds();
    if (engine::Object* prev = prevButton.get()) prev->setActive(!ends.first);
    if (engine::Object* next = nextButton.get()) next->setActive(!ends.last);
}

void TraceLesson::Step(int step) {
    // The step is +1 for next, -1 for previous and 0 for the same character again; Rebuild is
    // handed over as the callback that puts up the character.
    PressLessonStep(step, StepPress{1, true}, [this] { Rebuild(); });
}

void TraceLesson::OnNextButtonClick() {
    Step(+1);
}

void TraceLesson::OnPreviousButtonClick() {
    Step(-1);
}

void TraceLesson::OnReloadClick() {
    Step(0);
}

void TraceLesson::Rebuild() {
    // The old character's cheer, its timers and its voice end with it, as in every lesson step.
    LessonItemParts parts;
    parts.owners = {this};
    parts.sounds = {voiceSource.get(), completeSource.get()};
    // Must come before Build, so that what is ended belongs to the old character and not to the
    // new one.
    EndLessonItem(parts);
    Build();
}

void TraceLesson::OnClickBackScreen() {
    LeaveLesson("TraceLesson", [this] {
        if (engine::AudioSource* voice = voiceSource.get()) voice->stop();
    });
}
