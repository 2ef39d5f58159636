/*
 * Fills a wheel's slots with randomly drawn items of one category, swaps them for a new draw on
 * reset and starts the scene's unload on back. Startup settles the category and loads its items,
 * then a delayed call runs the first draw as a routine alongside the intro spin. Both the first
 * draw and a reset empty randomList, refill it through GetRandomNumber and hand each index to
 * CreateItem. A reset spreads its work over time: the old items fade, the new ones arrive by a
 * timed call, and the old objects go last. The reset button's raycastTarget and ClickControl's
 * isClick keep taps out meanwhile.
 */
#include "games/controller.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/tween.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/ui/input.h"
#include "games/click_control.h"
#include "games/rotate_needle.h"
#include "games/spinner.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/shell_calls.h"
#include "shell/sound_manager.h"

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation;
// its value is not used.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { Controller::instance = nullptr; });
    return true;
}();

void setGate(bool open) {
    if (InputManager* gate = InputManager::instance.get()) gate->isCanInput(open);
}

// A button's bounce: its anchored x to half its value and back, twice.
void bounce(engine::Object* button) {
    if (!button) return;
    // The target comes from the position at the moment of the call: a button at x = 100 heads for
    // 50.
    engine::tween::anchorPosX(button, button->anchoredPosition().x / 2, 0.2f)
        .setLoops(2, engine::LoopType::Yoyo)
        .linkTo(button);
}

// The graphic a placed item fades with: its text for colours and words, its skeleton graphic
// otherwise (a template may carry either; whichever it has is taken).
engine::Graphic* itemGraphic(engine::Object* item, bool text) {
    // A text item without a Text component still falls through to the skeleton graphic and then to
    // any other graphic. Callers must accept null, which means there is nothing to fade.
    if (!item) return nullptr;
    if (text)
        if (auto* t = item->getComponent<engine::Text>()) return t;
    if (auto* g = item->getComponent<engine::SkeletonGraphic>()) return g;
    return item->getComponent<engine::Graphic>();
}
}  // namespace

std::string Controller::Name(SelectedCategory c) {
    switch (c) {
        case SelectedCategory::Shape:
            return "Shape";
        case SelectedCategory::Fruit:
            return "Fruit";
        case SelectedCategory::Vegetable:
            return "Vegetable";
        case SelectedCategory::Color:
            return "Color";
        case SelectedCategory::CapitalAlphabet:
            return "CapitalAlphabet";
        case SelectedCategory::Numbers:
            return "Numbers";
        case SelectedCategory::Words:
            return "Words";
        case SelectedCategory::none:
            return "none";
    }
    // Reached by values cast from an integer outside the list: 12 gives "12".
    return std::to_string(static_cast<int>(c));
}

Controller::SelectedCategory Controller::FromSubCategory(int subcategory) {
    // Mapping 7 here means start() derives the text "Vegetable" rather than "none", and that text
    // goes into the record paths. Other numbers are cast unchanged, even unlisted ones: 4 is
    // CapitalAlphabet, 12 stays 12.
    if (subcategory == static_cast<int>(SelectedCategory::none)) return SelectedCategory::Vegetable;
    return static_cast<SelectedCategory>(subcategory);
}

void Controller::awake() {
    // The first live controller keeps the handle; a later one leaves it alone.
    if (!instance) instance = this;
}

void Controller::start() {
    // The category, its items and the fade time.
    enumSelectedCategory = FromSubCategory(static_cast<int>(SubCategory::subcategorytype));
    categoryName = Name(enumSelectedCategory);
    // Half a second is the floor: a scene value of 0.2 becomes 0.5, while 0.8 stays.
    fadeInOutSecFlt = std::max(fadeInOutSecFlt, 0.5f);
    isTimlineScene = false;
    const std::string path = ResourcePaths::GameCategory(LevelScreenEvent::loadObject);
    categoryData = engine::resources::load<CategoryData>(path);
    if (!categoryData) engine::logLine("Controller: no CategoryData at \"" + path + "\"");
    // Without a record the length is 0, so the first GetRandomNumber call refuses and the slots
    // stay empty while the intro spin still runs.
    _categoryLengthInt = categoryData ? static_cast<int>(categoryData->category.size()) : 0;
    // No reset until the first draw is on the wheel.
    if (engine::Image* reset = btnReset.get()) reset->raycastTarget = false;
    // The method is found by name, so this string must match the one registered in describe().
    invoke("FirstTimeRandomSkeletonGeneration", 0.4);
}

int Controller::SlotCount() const {
    engine::Object* slots = skeletonFiles.get();
    return slots ? slots->childCount() : 0;
}

const SpellDataHolder* Controller::Item(int index) const {
    if (!categoryData || index < 0 || index >= static_cast<int>(categoryData->category.size()))
        return nullptr;
    // An index within range can still give null when the entry itself is empty; CreateItem checks
    // for that.
    return categoryData->category[index].get();
}

// Draws again until the index is new: with 3 and 5 in the list, another 5 is rejected and a 1 is
// kept. The size check guarantees an undrawn index remains, provided the list was cleared before
// the draw began.
bool Controller::GetRandomNumber() {
    // Every item is on the wheel already: drawing again could never end.
    if (static_cast<int>(randomList.size()) >= _categoryLengthInt) {
        engine::logLine("Controller: the category " + categoryName + " has only " +
                        std::to_string(_categoryLengthInt) + " items for " +
                        std::to_string(SlotCount()) + " slots; the other slots stay empty");
        return false;
    }
    engine::Random& random = engine::platform().random();
    int r;
    do {
        r = random.range(0, _categoryLengthInt);
    } while (std::find(randomList.begin(), randomList.end(), r) != randomList.end());
    _randomNumberInt = r;
    // The position in the list is the item's slot number, so the order of drawing matters.
    randomList.push_back(r);
    return true;
}

engine::Object* Controller::CreateItem(int index, int slot) {
    const SpellDataHolder* record = Item(index);
    engine::Object* slots = skeletonFiles.get();
    engine::Object* parent = slots ? slots->child(slot) : nullptr;
    if (!record || !parent) return nullptr;
    // Colours and words are cloned from the record's text template, all other categories from its
    // skeleton template.
    const bool text = enumSelectedCategory == SelectedCategory::Color ||
                      enumSelectedCategory == SelectedCategory::Words;
    const engine::Template& from = text ? record->colortextObject : record->skeletonGraphic;
    engine::Object* item = from.instantiate(parent);
    if (!item) return nullptr;
    item->setName(record->spellD.spell);
    if (engine::Graphic* g = itemGraphic(item, text))
        engine::tween::fade(g, 1, 1).ease(engine::Ease::Linear);
    return item;
}

void Controller::FirstTimeRandomSkeletonGeneration() {
    // The timed call needs a plain method; the routine itself has to be handed to startRoutine to
    // run.
    startRoutine(SkeletonGeneration());
}

engine::Routine Controller::SkeletonGeneration() {
    // The wheel takes taps; one item drawn per slot, each at most once.
    if (ClickControl* click = ClickControl::instance.get()) click->isClick = true;
    randomList.clear();
    // After one refusal each further call would refuse too and repeat the log line.
    for (int i = 0, n = SlotCount(); i < n; ++i)
        if (!GetRandomNumber()) break;
    // One clockwise turn of the handle, then the wheel and reset take touches.
    Spinner* spinner = Spinner::instance.get();
    engine::Object* handle = spinner ? spinner->clickColliderGO.get() : nullptr;
    if (handle) {
        // The callback runs two seconds later, when the controller or the handle may be gone. Weak
        // handles then read null, where raw pointers would dangle.
        engine::Ref<Controller> self(this);
        engine::Ref<engine::Object> handleRef(handle);
        engine::tween::rotate(handle, {0, 0, -360}, 2, engine::RotateMode::Beyond360)
            .ease(engine::Ease::Linear)
            .onComplete([self, handleRef] {
                if (engine::Object* h = handleRef.get())
                    if (auto* collider = h->getComponent<engine::CircleCollider2D>())
                        collider->setEnabled(true);
                if (Controller* c = self.get())
                    if (engine::Image* reset = c->btnReset.get()) reset->raycastTarget = true;
            });
    } else {
        engine::logLine("Controller: no spin handle for the intro spin");
    }
    // The items appear one after another.
    const std::vector<int> draw = randomList;
    // Walks a copy, because the routine is suspended between items while randomList is a member
    // that other methods clear and refill. With six items the last is placed at 1.5 s, before the
    // 2 s spin ends. An item that fails leaves its own slot empty and the rest keep theirs.
    for (size_t k = 0; k < draw.size(); ++k) {
        if (!CreateItem(draw[k], static_cast<int>(k)))
            engine::logLine("Controller: item " + std::to_string(draw[k]) + " of " + categoryName +
                            " could not be placed");
        co_await engine::wait(0.3);
    }
}

void Controller::RandomSkeletonGeneration(engine::Object* suffle) {
    // Only when the wheel takes taps and nothing turns.
    ClickControl* click = ClickControl::instance.get();
    // Without a ClickControl a reset is refused, whereas a missing Spinner or RotateNeedle counts
    // as not turning.
    if (!click || !click->isClick) return;
    if (Spinner* s = Spinner::instance.get(); s && s->isStartSpin) return;
    if (RotateNeedle* r = RotateNeedle::instance.get(); r && r->isNeedleRotation) return;
    // The reset rests a moment, with the click and a bounce.
    if (engine::Image* reset = btnReset.get()) reset->raycastTarget = false;
    shell::PlaySound("SettingButtonClick");
    // With the shortest fade of 0.5 s, the new items arrive at 0.6 s, the old ones are destroyed
    // at 0.7 s and the new ones are fully faded in at 1.6 s, all inside this 2 s pause.
    click->SetClickOff(2);
    bounce(suffle);
    // The old items fade out and a new draw follows.
    DestroyExistingItems();
    invoke("GenerateNewRandomSkeletons", fadeInOutSecFlt + 0.1);
}

void Controller::DestroyExistingItems() {
    engine::Object* slots = skeletonFiles.get();
    if (!slots) return;
    const bool text = enumSelectedCategory == SelectedCategory::Color ||
                      enumSelectedCategory == SelectedCategory::Words;
    for (int i = 0; i < slots->childCount(); ++i) {
        engine::Object* slot = slots->child(i);
        if (slot->childCount() == 0) continue;
        // Only the slot's first child is faded, but all its children are destroyed below.
        if (engine::Graphic* g = itemGraphic(slot->child(0), text))
            engine::tween::fade(g, 0, fadeInOutSecFlt).ease(engine::Ease::Linear);
        // The extra 0.2 s lets the fade finish before the objects go. The delay also keeps the
        // child list unchanged while this loop walks it by index.
        for (int c = 0; c < slot->childCount(); ++c)
            engine::Object::destroy(slot->child(c), fadeInOutSecFlt + 0.2);
    }
}

void Controller::GenerateNewRandomSkeletons() {
    // Left in place, the old draw would count as taken: with ten items and six on the wheel, only
    // four could be drawn.
    randomList.clear();
    for (int i = 0, n = SlotCount(); i < n; ++i)
        if (!GetRandomNumber()) break;
    int slot = 0;
    for (int index : randomList) {
        try {
            // A null result is turned into an exception so that it shares the log line below with
            // errors thrown while cloning, and the loop goes on to the next item.
            if (!CreateItem(index, slot)) throw std::runtime_error("no template to clone");
            ++slot;
        } catch (const std::exception& ex) {
            engine::logLine("Controller: item generation failed for item " + std::to_string(index) +
                            ": " + ex.what());
        }
    }
    // Undoes the switch-off made when the reset was tapped, even if some items could not be
    // placed.
    if (engine::Image* reset = btnReset.get()) reset->raycastTarget = true;
}

// The held record is replaced whatever happens, so a failed load leaves null and not the previous
// pick.
void Controller::LoadSpellData(std::string nameObject) {
    const std::string path = ResourcePaths::SpinnerRecord(categoryName, nameObject);
    spellDataHolder = path.empty() ? nullptr : engine::resources::load<SpellDataHolder>(path);
    if (!spellDataHolder)
        engine::logLine("SpellDataHolder Path is not found from resources folder");
}

void Controller::GameobjectsStatus(bool status) {
    if (engine::Object* o = gameObjectsGO.get()) o->setActive(status);
    if (engine::Object* o = canvasGO.get()) o->setActive(status);
    // The camera's whole object is switched, not just the camera component.
    if (engine::Camera* cam = mainCamera.get()) cam->object().setActive(status);
}

// With no back button in the scene the key still works: null is passed on and bounce ignores it.
void Controller::update() {
    // The device's back key leaves as the back button does (the timeline scene, while it is
    // open, answers it itself).
    if (!isTimlineScene && engine::Input::getKeyDown(engine::Key::Escape))
        OnCloseButtonClick(btnBack ? btnBack->gameObject() : nullptr);
}

void Controller::OnCloseButtonClick(engine::Object* back) {
    // Once the scene is on its way out, a second tap or key press changes nothing.
    if (leaving_) return;
    // Logged as a return to the home screen.
    EventLog& log = *EventLog::Instance();
    log.SetEventScreenView("Home Screen");
    log.LogEventWith("back_clicked", "user_actions", LevelScreenEvent::loadObject + "/back_click");
    // No touches while the button bounces.
    setGate(false);
    // The gate is closed by now, and when the unload goes ahead this method does not open it
    // again.
    shell::PlaySound("SettingButtonClick");
    bounce(back);
    // The game's scene unloads; with none to leave, touches come back.
    engine::Scene* active = engine::world().scenes().activeScene();
    const std::string name = active ? active->name() : std::string();
    if (name != GameController::kHomeScene && GameController::instance) {
        // Set before the unload call, so a repeated request during it returns at once. It stays
        // false when there is nothing to leave, and back can then be tried again.
        leaving_ = true;
        GameController::instance->SceneUnLoad(name);
    } else {
        if (!GameController::instance)
            engine::logLine("Controller: no GameController to leave with");
        setGate(true);
    }
}

ENGINE_REGISTER_COMPONENT(Controller);
