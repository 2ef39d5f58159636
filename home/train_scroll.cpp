/*
 * Runs one train of the home screen: it turns scroll movement into wheel spin, engine sound and
 * smoke, and turns a wagon tap into an additively loaded lesson scene. The arriving train drives
 * in by a tween and opens input when it stands; the other trains get wagon labels and buttons at
 * start. An opening runs from OnClickOpenSceneOfObject through prepareOpening to a delayed
 * loadSceneAfterFadeIn, and then SetActive swaps the screens. Input is closed at the tap and
 * reopened at the end of that chain, so a path that leaves it early must restore input and the
 * cover itself. The opening shares Category::categorytype and LevelScreenEvent::loadObject with
 * the rest of the program.
 */
#include "home/train_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "engine/ui/endless_scroll.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "home/home_calls.h"
#include "home/level_manager.h"
#include "home/scriptable_categories.h"
#include "lessons/common/lesson_kind.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"

ENGINE_REGISTER_COMPONENT(TrainScroll);

using engine::Object;

namespace {

// How a wagon of a train of `type` opens its lesson: the registered kind says; a train with no
// kind opens nothing (the empty scene is reported where the scene would load).
LessonKind::Opening openingOf(Category::CategoryType type) {
    LessonKind* kind = LessonKind::For(type);
    return kind ? kind->OpeningFor(type) : LessonKind::Opening{};
}

constexpr const char* kEngineWheels[] = {"ImgWheel", "ImgWheel1", "ImgWheel2"};
constexpr const char* kWagonWheels[] = {"ImgWheel", "ImgWheel1"};
constexpr int kEngineBigWheel = 2;  // "ImgWheel2" turns with the movement, not the speed

// The first object named `name` at or below `root`, depth first, inactive ones included: the wheels
// and labels sit at various depths inside a car's part.
Object* findNamed(Object* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto& ch : root->children())
        if (Object* hit = findNamed(ch.get(), name)) return hit;
    return nullptr;
}

Object* childAt(Object* o, int i) {
    // A null object or an index out of range gives null, so callers can chain lookups without
    // testing each step.
    return (o && i >= 0 && i < o->childCount()) ? o->child(i) : nullptr;
}

// The label of a wagon: the first active text in its hierarchy.
engine::Text* labelOf(Object* wagon) {
    if (!wagon) return nullptr;
    if (auto* t = wagon->getComponentInChildren<engine::Text>()) return t;
    // Reached only when no active text was found; this second search takes inactive ones too, so a
    // hidden label still names its wagon.
    return wagon->getComponentInChildren<engine::Text>(true);
}

// A button on `o`: the authored one if it has one, else a new one.
engine::Button* buttonOn(Object* o) {
    if (auto* b = o->getComponent<engine::Button>()) return b;
    return o->addComponent<engine::Button>();
}

}  // namespace

std::string TrainScroll::where() const {
    return "TrainScroll on " + object().path();
}

// Blends the width and height ratios as powers, so match 0 follows the width alone and match 1 the
// height alone. A 2400 x 800 screen against a 1200 x 800 reference gives 2 at match 0, 1 at match
// 1 and about 1.41 at 0.5. A reference side of zero or less gives 1, which avoids the division.
float TrainScroll::GetScale(float width, float height, engine::Vec2 ref, float match) {
    if (ref.x <= 0 || ref.y <= 0) return 1;
    return std::pow(width / ref.x, 1 - match) * std::pow(height / ref.y, match);
}

void TrainScroll::awake() {
    _trainScrollRect = object().getComponent<engine::ScrollRect>();
    Object* content = nullptr;
    if (_trainScrollRect && _trainScrollRect->content) content = _trainScrollRect->content.get();
    if (!content) content = childAt(gameObject(), 0);
    contentRect = content;
    // Counts all children of the content for now; start takes off the extraBox ones that are not
    // cars.
    child = content ? content->childCount() : 0;
}

void TrainScroll::start() {
    _externalForce = _particleEngineParticleSystem;
    Object* content = contentRect.get();
    if (!content) {
        engine::logLine(where() + ": no content (the first child of the scroll view)");
        return;
    }
    allcomponentsArr.clear();
    // Filled before extraBox is taken off, so this list also holds the children that are not cars,
    // unlike the loops below that stop at child.
    for (auto& ch : content->children()) allcomponentsArr.emplace_back(ch.get());
    child -= extraBox;
    if (child < 1) {
        engine::logLine(
            where() + ": no cars (content children less extraBox: " + std::to_string(child) + ")");
        child = 0;
        return;
    }
    // Three wheels for the engine and two for each wagon: 5 cars give 3 + 4 * 2 = 11 slots, which
    // is 2 * 5 + 1.
    wheelsArr.assign(static_cast<size_t>(2 * child + 1), nullptr);
    // Gives update a starting point, so its first frame does not take the content's authored
    // position for a movement.
    _previousValue = content->anchoredPosition().x;

    if (!isTakeTrainAgainOrigionalSpace) {
        // Car 0 is the engine, so the button of car i sits at index i - 1; all later wagon indices
        // count this way.
        buttonsArr.assign(static_cast<size_t>(child - 1), nullptr);
        for (int i = 1; i < child; ++i)
            buttonsArr[static_cast<size_t>(i - 1)] = buttonOn(content->child(i));
    } else {
        float scale = 1;
        if (engine::CanvasScaler* scaler = _uiCanvasScale.get())
            scale = GetScale(static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height()),
                             scaler->referenceResolution, scaler->matchWidthOrHeight);
        else
            engine::logLine(where() +
                            ": no _uiCanvasScale; the arrival is not scaled to the screen");
        // Stays closed for the whole arrival; the tween's completion in AfterSomeTimesTrainStart
        // reopens it.
        home::setInput(false);
        // Scaled in place, so running this a second time would scale the target twice. ChangeXCal
        // uses the result as the end of the drive.
        _backSideValue *= scale;
        engine::Vec2 a = content->anchoredPosition();
        // Must be read before the drive moves the content, since ChangeXCal measures each step
        // from this point.
        _startingAnchor = engine::Vec3(a.x, a.y, 0);
        if (_trainAnimaitonCurve.length() == 0)
            engine::logLine(where() +
                            ": _trainAnimaitonCurve has no keys; the train will not drive in");
        startRoutine(SetTrainReadyToCame());
        // The two kinds of train nest their parts the other way round: here the engine's wheels
        // are under child 0 and the wagons' under child 1, while the other trains pass 1 and 0.
        collectWheels(0, 1);
    }

    if (!isTakeTrainAgainOrigionalSpace) {
        collectWheels(1, 0);
        writeLabels();
        connectWagonButtons();
    }

    if (Object* wind = _windZoneObj.get()) {
        _smokewindZone = wind->getComponent<engine::WindZone>();
        if (!_smokewindZone) engine::logLine(where() + ": _windZoneObj carries no WindZone");
    }

    Object* engineCar = content->child(0);
    // The listener holds references and tests the train before use, as the button may outlive this
    // component.
    engine::Ref<TrainScroll> self(this);
    engine::Ref<Object> engineRef(engineCar);
    buttonOn(engineCar)->addListener([self, engineRef] {
        if (self) self->PlayEngineSound(engineRef.get());
    });
}

// Fills wheelsArr in car order, engine first. The arguments say which child of the engine and of a
// wagon holds the wheels.
void TrainScroll::collectWheels(int engineWheelChild, int wagonWheelChild) {
    Object* content = contentRect.get();
    size_t w = 0;
    for (int car = 0; car < child; ++car) {
        Object* carObj = content->child(car);
        const int partIndex = car == 0 ? engineWheelChild : wagonWheelChild;
        Object* part = childAt(carObj, partIndex);
        if (!part)
            engine::logLine(where() + ": car " + std::to_string(car) + " (" + carObj->name() +
                            ") has no child " + std::to_string(partIndex) + " for its wheels");
        const int count = car == 0 ? 3 : 2;
        for (int k = 0; k < count; ++k) {
            const char* name = car == 0 ? kEngineWheels[k] : kWagonWheels[k];
            Object* wheel = part ? findNamed(part, name) : nullptr;
            if (part && !wheel)
                engine::logLine(where() + ": car " + std::to_string(car) + " (" + carObj->name() +
                                ") has no wheel \"" + name + "\"");
            // A wheel that was not found still takes its slot as null. This keeps the engine's big
            // wheel at index 2, where update looks for it, and keeps w within the size set in
            // start.
            wheelsArr[w++] = wheel;
        }
    }
}

void TrainScroll::writeLabels() {
    Object* content = contentRect.get();
    // The third entry of _isTrainType marks a numbered train: its authored labels are replaced by
    // "1", "2" and so on, up to child - 1. Other trains use the authored texts.
    const bool numbered = _isTrainType.size() > 2 && _isTrainType[2].value;
    if (numbered) txt_wegonArr.assign(static_cast<size_t>(child - 1), std::string());
    for (int i = 1; i < child; ++i) {
        const size_t at = static_cast<size_t>(i - 1);
        if (numbered) {
            txt_wegonArr[at] = std::to_string(i);
        } else if (at >= txt_wegonArr.size()) {
            engine::logLine(where() + ": txt_wegonArr has " + std::to_string(txt_wegonArr.size()) +
                            " labels for " + std::to_string(child - 1) + " wagons");
            // The labels are matched by position, so once the list runs out no later wagon can
            // have one either.
            return;
        }
        Object* wagon = content->child(i);
        Object* label = findNamed(childAt(wagon, 0), "TxtDisplay");
        auto* text = label ? label->getComponent<engine::Text>() : nullptr;
        if (!text) {
            engine::logLine(where() + ": wagon " + std::to_string(i) + " (" + wagon->name() +
                            ") has no text \"TxtDisplay\" under its child 0");
            continue;
        }
        // This text is more than display: prepareOpening reads a label back from the tapped wagon
        // to decide what to load.
        text->text = txt_wegonArr[at];
    }
}

// Each wagon gets the same listener, without an index; the tapped wagon is found later from the
// event system's selection.
void TrainScroll::connectWagonButtons() {
    engine::Ref<TrainScroll> self(this);
    for (size_t i = 0; i < buttonsArr.size(); ++i) {
        engine::Button* b = buttonsArr[i].get();
        if (!b) continue;
        // The play-games train's last wagon is a "coming soon" placeholder: it opens nothing,
        // but a tap on it is answered, so the child sees that it heard her.
        if (isSpinner && i + 1 == buttonsArr.size()) {
            engine::Ref<Object> wagon(b->gameObject());
            b->addListener([wagon] { AnswerSoonWagon(wagon.get()); });
            continue;
        }
        b->addListener([self] {
            if (self) self->OnClickOpenSceneOfObject();
        });
    }
}

void TrainScroll::AnswerSoonWagon(Object* wagon) {
    // Checks the input lock itself because this tap does not pass through
    // OnClickOpenSceneOfObject. A wagon still shaking is left alone, so repeated taps do not stack
    // one shake on another.
    if (!wagon || !home::inputOpen() || engine::tween::isTweening(wagon)) return;
    home::playSound("WordSelect");
    engine::tween::shakeRotation(wagon, 0.6f, 12, 8, /*randomness=*/0).linkTo(wagon);
}

void TrainScroll::update() {
    Object* content = contentRect.get();
    if (!content) return;
    const float x = content->anchoredPosition().x;
    // Positive when the content moves left: from -100 to -110 gives 10. It is a distance per
    // frame, not per second.
    const float moved = _previousValue - x;
    speedOfScrollH = _multiPlayer * moved;
    // Movement under half a unit in a frame counts as standing still, so tiny drifts do not turn
    // the wheels.
    isTrainStop = moved > -0.5f && moved < 0.5f;
    const float s = std::min(std::fabs(speedOfScrollH), maxSpeedOfTrain);
    // The share of full speed, from 0 to 1 in either direction. With a maximum of 20, a speed of
    // -10 gives 0.5 and so half of maxPitchValue; a speed of 50 is capped to 1. A maximum of zero
    // gives 0 instead of dividing by it.
    const float share = maxSpeedOfTrain > 0 ? s / maxSpeedOfTrain : 0.0f;
    _pinchValue = maxPitchValue * share;

    if (engine::AudioSource* sound = trainAudioSource.get()) {
        // The part of the remaining gap closed in this frame: 0.02 s at a speedOfLerp of 5 gives
        // 0.1, a tenth of the gap. The clamp keeps a long frame from overshooting the target.
        const float k =
            engine::clamp01(static_cast<float>(engine::gameTime().deltaTime()) * speedOfLerp);
        // Pitch and volume both sink towards 0 when the train stands, so the sound fades without
        // being stopped.
        sound->pitch += (_pinchValue - sound->pitch) * k;
        sound->volume += (share - sound->volume) * k;
    }

    if (!isTrainStop) {
        const float big = moved * _slowValue;
        const float small = speedOfScrollH * _multiPlayerSmallTyre;
        for (size_t i = 0; i < wheelsArr.size(); ++i) {
            Object* wheel = wheelsArr[i].get();
            if (!wheel) continue;
            engine::Vec3 e = wheel->localEuler();
            // Only z accumulates; x and y are set to 0, so a wheel must not rely on an authored
            // tilt. The sign follows the direction of travel, so the wheels turn back when the
            // train does.
            wheel->setLocalEuler({0, 0, e.z + (i == kEngineBigWheel ? big : small)});
        }
    }

    if (engine::WindZone* wind = _smokewindZone.get()) {
        if (engine::ParticleSystem* smoke = _externalForce.get())
            smoke->externalForces = !isTrainStop;
        // Keeps the sign of the speed, so the wind turns round with the train. The limit must not
        // be negative, as std::clamp needs its lower bound to be at or below its upper one.
        wind->windMain = std::clamp(speedOfScrollH * _multiplyerWindZone, -maxValwindZoneSmoke,
                                    maxValwindZoneSmoke);
    }
    // Last use of x in the frame; set any earlier, it would make moved zero.
    _previousValue = x;
}

// ---- Arrival of the category-button train ------------------------------------------------------

engine::Routine TrainScroll::SetTrainReadyToCame() {
    // When the home screen opens for a notification, the splash and the half-second pause are
    // skipped and the train starts at once.
    if (!home::openingForNotification()) {
        // Without a controller (the home scene on its own) there is no splash to wait for.
        co_await engine::until([] {
            GameController* gc = GameController::instance.get();
            return !gc || gc->isFlashScreenDone;
        });
        co_await engine::wait(0.5);
    }
    AfterSomeTimesTrainStart();
}

void TrainScroll::AfterSomeTimesTrainStart() {
    // Drops a pending timed call of this same method, so that the drive is not started a second
    // time.
    cancelInvoke("AfterSomeTimesTrainStart");
    if (engine::AudioSource* sound = trainAudioSource.get()) {
        // The trains' sound players are switched on a moment after the splash is done, later than
        // this train starts to drive in; its running sound belongs to the drive from its start.
        // (Switched on, a sound that plays on awake has just started: it is not started twice.)
        bool switched = false;
        // Walks from the sound's object up to the root, since one inactive parent is enough to
        // keep it silent.
        for (Object* o = sound->gameObject(); o; o = o->parent())
            if (!o->activeSelf()) {
                o->setActive(true);
                switched = true;
            }
        // Played by hand if nothing had to be switched on, or if switching it on did not start the
        // sound by itself.
        if (!switched || !sound->isPlaying()) sound->play();
    }
    // The tween runs evenly from 0 to 1; the speeding up and slowing down come from the curve read
    // in ChangeXCal.
    engine::tween::value(this, 0, 1, _timeForOutTrain, [this](float v) { ChangeXCal(v); })
        .ease(engine::Ease::Linear)
        .onComplete([this] {
            home::setInput(true);
            // Scrolling is switched on after the drive because it and ChangeXCal both move the
            // content and would pull against each other.
            if (engine::ScrollRect* scroll = _trainScrollRect.get()) scroll->setEnabled(true);
            if (auto* endless = object().getComponent<engine::EndlessScroll>())
                endless->setEnabled(true);
            else
                object().addComponent<engine::EndlessScroll>();
        });
}

void TrainScroll::ChangeXCal(float x) {
    Object* content = contentRect.get();
    if (!content) return;
    const float curve = _trainAnimaitonCurve.evaluate(x);
    // Goes from the start point at curve value 0 to _backSideValue at 1: from 3000 to 200, a value
    // of 0.25 gives 3000 - 700 = 2300. A curve beyond 1 runs past the target, and y stays at the
    // start value.
    content->setAnchoredPosition(
        {_startingAnchor.x + (_backSideValue - _startingAnchor.x) * curve, _startingAnchor.y});
}

// Takes a wagon index counted from 0 without the engine. A bad index or an empty button slot is
// logged and moves nothing.
void TrainScroll::SetScrolBarAt(int i) {
    Object* content = contentRect.get();
    if (!content || i < 0 || i >= static_cast<int>(buttonsArr.size()) ||
        !buttonsArr[static_cast<size_t>(i)]) {
        engine::logLine(where() + ": SetScrolBarAt(" + std::to_string(i) +
                        "): no such wagon button");
        return;
    }
    engine::Vec2 a = content->anchoredPosition();
    const float wagonX = buttonsArr[static_cast<size_t>(i)]->object().anchoredPosition().x;
    // The shift is relative to where the content stands now. With the content at 0, a wagon at
    // 2400 gives -1500; with the content at -100 it gives -1600.
    content->setAnchoredPosition({a.x - wagonX + 500 + 400, a.y});
}

void TrainScroll::PlayEngineSound(Object* engineObj) {
    if (!engineObj) return;
    // The engine's own source comes first, then one at any depth below it, inactive ones included.
    auto* sound = engineObj->getComponent<engine::AudioSource>();
    if (!sound) sound = engineObj->getComponentInChildren<engine::AudioSource>(true);
    if (sound)
        sound->play();
    else
        engine::logLine(where() + ": the engine " + engineObj->name() + " has no sound source");
}

// ---- Opening a lesson ---------------------------------------------------------------------------

void TrainScroll::prepareOpening(Object* wagon) {
    // The part both ways of opening share. It must run before the analytics calls and the delayed
    // load, which read nameOfLoadObject and LevelScreenEvent::loadObject. A wagon without a label
    // goes on with an empty name.
    engine::Text* label = labelOf(wagon);
    if (!label) engine::logLine(where() + ": wagon " + wagon->name() + " has no label text");
    nameOfLoadObject = label ? label->text : std::string();
    _selectedCurrentObj = wagon;
    // Only a train with a category list has records to fetch; the others leave the stored
    // selection as it was.
    if (!nameOfCategoriesArr.empty()) {
        auto data =
            engine::resources::load<CategoryData>(ResourcePaths::GameCategory(nameOfLoadObject));
        if (!data)
            engine::logLine(where() + ": no CategoryData at \"" +
                            ResourcePaths::GameCategory(nameOfLoadObject) + "\"");
        // A record that was not found is stored as well, as null, so the items of the wagon opened
        // before do not remain.
        if (ScriptableCategories* holder = ScriptableCategories::instance.get())
            holder->SelectedCategoryData = data;
        else
            engine::logLine(where() + ": no ScriptableCategories to hold the play-games items");
    }
    // Still the label as shown on the wagon; loadSceneAfterFadeIn turns it into the content key.
    LevelScreenEvent::loadObject = nameOfLoadObject;
    LevelManager* switcher = LevelManager::instance.get();
    // Looked up by the selected category, so Category::categorytype must be set before a wagon is
    // opened. SetActive starts this sound again if the scene does not load.
    TrainScroll* current =
        switcher ? switcher->trainOf(static_cast<int>(Category::categorytype)) : nullptr;
    if (current && current->trainAudioSource) current->trainAudioSource->stop();
}

void TrainScroll::OnClickOpenSceneOfObject() {
    if (!home::inputOpen()) return;
    // Closed before anything else, so a second tap during the fade fails the test above and cannot
    // queue another load.
    home::setInput(false);
    home::playSound("WordSelect");
    engine::EventSystem* events = engine::findEventSystem();
    // Relies on the tapped button being the event system's current selection.
    Object* wagon = events ? events->currentSelected() : nullptr;
    if (!wagon) {
        engine::logLine(where() + ": a wagon tap without a selected wagon");
        // Nothing further runs on this path, so input has to be reopened here.
        home::setInput(true);
        return;
    }
    prepareOpening(wagon);

    const Category::CategoryType cat = Category::categorytype;
    const std::string catName = Category::Name(cat);
    const float T = home::transitionTime();
    const LessonKind::Opening opening = openingOf(cat);
    if (opening.game) {
        // A stored non-zero value takes the short way: plain cover, no analytics. Otherwise the
        // opening is reported, the loading cover is shown and the value is set to 1, so the next
        // game opening takes the short way unless something resets it.
        if (home::prefInt(LevelScreenEvent::kPlayFromSplashScreen) != 0) {
            home::cover();
            // Waits for the cover to close, plus a margin: a transition time of 0.5 loads after
            // 0.7 s. The method is called by name, so renaming it means changing this text too.
            invoke("loadSceneAfterFadeIn", T + 0.2);
        } else {
            home::screenViewWithClass("Gaming Screen", nameOfLoadObject);
            home::logEvent("subcategory_clicked", "user_actions", "gaming/" + nameOfLoadObject);
            home::coverWithLoading();
            home::setPrefInt(LevelScreenEvent::kPlayFromSplashScreen, 1);
            invoke("loadSceneAfterFadeIn", T);
        }
    } else {
        // A kind with no screen view name sends only the click event.
        if (!opening.screenView.empty()) home::screenViewWithClass(opening.screenView, catName);
        home::logEvent("subcategory_clicked", "user_actions", catName + "/" + nameOfLoadObject);
        home::cover();
        invoke("loadSceneAfterFadeIn", T + 0.2);
    }
}

void TrainScroll::bringIntoView(int i) {
    // Registers this train as the current one before moving it, earlier than loadSceneAfterFadeIn
    // does the same.
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get()) context->trainScroll = this;
    SetScrolBarAt(i);
}

// The way in for a notification, with a wagon index from 0. Unlike the tap, it does not ask
// whether input is open and takes the wagon from buttonsArr, since nothing has been selected.
void TrainScroll::OnClickOpenSceneOfObject(int i) {
    home::setInput(false);
    home::playSound("WordSelect");
    if (i < 0 || i >= static_cast<int>(buttonsArr.size()) || !buttonsArr[static_cast<size_t>(i)]) {
        // The notification named a wagon this train does not have: nothing opens; the opener
        // reopens input when it is done.
        engine::logLine(where() + ": OnClickOpenSceneOfObject(" + std::to_string(i) +
                        "): the train has " + std::to_string(buttonsArr.size()) + " wagon buttons");
        return;
    }
    prepareOpening(buttonsArr[static_cast<size_t>(i)]->gameObject());

    const Category::CategoryType cat = Category::categorytype;
    const std::string catName = Category::Name(cat);
    home::logEvent("home_screen", "user_actions",
                   "notification/" + catName + "/" + nameOfLoadObject);
    const float T = home::transitionTime();
    if (openingOf(cat).game) {
        if (home::prefInt(LevelScreenEvent::kPlayFromSplashScreen) != 0) {
            // The only valid opening here that does not bring the wagon into view first.
            home::cover();
            invoke("loadSceneAfterFadeIn", T + 0.2);
        } else {
            bringIntoView(i);
            home::coverWithLoading();
            home::setPrefInt(LevelScreenEvent::kPlayFromSplashScreen, 1);
            invoke("loadSceneAfterFadeIn", T);
        }
    } else {
        bringIntoView(i);
        home::cover();
        invoke("loadSceneAfterFadeIn", T + 0.2);
    }
}

void TrainScroll::AddSubcategory(std::string loadObject) {
    auto it = std::find(nameOfCategoriesArr.begin(), nameOfCategoriesArr.end(), loadObject);
    // The position in the list becomes the enum value, so the list must keep the order of
    // SubCategoryType. The first of two equal names wins, and a name not in the list gives -1.
    const int at =
        it == nameOfCategoriesArr.end() ? -1 : static_cast<int>(it - nameOfCategoriesArr.begin());
    SubCategory::subcategorytype = static_cast<SubCategory::SubCategoryType>(at);
}

void TrainScroll::loadSceneAfterFadeIn() {
    // Looked up again after the delay, so the category must not change between the tap and this
    // call.
    const LessonKind::Opening opening = openingOf(Category::categorytype);
    // Uses nameOfLoadObject, which keeps the wagon's label; the next statement rewrites only
    // LevelScreenEvent::loadObject.
    if (opening.game) AddSubcategory(nameOfLoadObject);
    LevelScreenEvent::loadObject =
        Category::ContentKeyForLabel(Category::categorytype, LevelScreenEvent::loadObject);
    const std::string scene = opening.scene;
    // A train with no registered kind ends here. The cover is already closed and input locked, so
    // both are undone before returning.
    if (scene.empty()) {
        engine::logLine(where() + ": no lesson scene for category " +
                        Category::Name(Category::categorytype));
        home::uncover();
        home::hideLoadingIndicator();
        home::setInput(true);
        return;
    }
    // Kept so that SetActive can name the scene in its log when the load gave back no operation.
    sceneNameGame = scene;
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get()) context->trainScroll = this;
    // Additive loading leaves the home scene in memory under the lesson, which is why SetActive
    // has to hide its camera and canvas.
    playScene = engine::world().scenes().loadSceneAsync(scene, engine::LoadMode::Additive);
    startRoutine(SetActive(playScene));
}

engine::Routine TrainScroll::SetActive(std::shared_ptr<engine::AsyncOperation> scene) {
    co_await engine::nextFrame();
    // A null operation and a scene that cannot be found by name both end as null and take the same
    // way back.
    engine::Scene* loaded =
        scene ? engine::world().scenes().getSceneByName(scene->sceneName) : nullptr;
    if (!loaded) {
        // Every lesson scene must be in the build; without it the child stays on the home screen.
        engine::logLine(where() + ": the scene \"" + (scene ? scene->sceneName : sceneNameGame) +
                        "\" could not be loaded; staying on the home screen");
        home::uncover();
        home::hideLoadingIndicator();
        // Starts the sound that prepareOpening stopped, since the child remains with the train.
        if (LevelManager* switcher = LevelManager::instance.get())
            if (TrainScroll* current = switcher->trainOf(static_cast<int>(Category::categorytype)))
                if (current->trainAudioSource) current->trainAudioSource->play();
        home::setInput(true);
        co_return;
    }
    // The home view is hidden and the lesson made active while the cover is still closed;
    // uncovering first would show the change.
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get())
        context->CloseCanvasAndCam(false);
    else
        engine::logLine(where() + ": no LevelScreenEvent to hide the home camera and canvas");
    engine::world().scenes().setActiveScene(loaded);
    home::uncover();
    home::hideLoadingIndicator();
    // Input comes back last, once the lesson is the active scene.
    home::setInput(true);
}
