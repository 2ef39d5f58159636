// Controller: the spinner scene's controller. It fills the wheel's six slots with random items of
// the play-games category the child opened, draws a new set on reset, leaves for the trains on
// back, and loads the record of the item the needle picked.
//
// The category is SubCategory::subcategorytype taken as a SelectedCategory (7 reads as
// Vegetable); its items are the CategoryData of the opened wagon ("Categories/" + the wagon's
// label, the same shared record the train put aside when the wagon was tapped). One draw never
// repeats an item; a category with fewer items than slots fills only as many slots as it has
// items (the rest stay empty and the draw says so in the log) instead of drawing forever.
//
// Timing: the first draw starts 0.4 s after the scene starts, with a one-turn intro spin of the
// spin handle (2 s) while the items appear one every 0.3 s; the handle's collider and the reset
// button take touches only once the intro spin has ended. A reset fades the items out over
// `fadeInOutSecFlt`, places the new draw 0.1 s later and destroys the old items 0.1 s after that.
//
// The explanation clip player tells the spinner's flow from a lesson's by whether `instance`
// exists; it is a weak handle and reads absent once "SpinnerScene" is unloaded.
// Meets: Spinner, RotateNeedle, ClickControl (the wheel), Needle (the pick), SelectTimeline (the
// timeline scene), CharacterAnimationControl (the placed items), GameController (leaving),
// InputManager, SoundManager, EventLog, TransitionEffect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"
#include "shell/records.h"

class Controller : public engine::Component {
    ENGINE_COMPONENT(Controller)
  public:
    // The play-games categories; the value names are also used as text (record paths).
    enum class SelectedCategory : int {
        Shape = 0,
        Fruit = 1,
        Vegetable = 2,
        Color = 3,
        CapitalAlphabet = 4,
        Numbers = 5,
        Words = 6,
        none = 7,
    };
    // The value's name ("Shape" ... "none"); a value outside the list reads as its number.
    static std::string Name(SelectedCategory c);
    // The category a SubCategory value stands for: 7 is the vegetables, the rest are themselves.
    static SelectedCategory FromSubCategory(int subcategory);

    inline static engine::Ref<Controller> instance;

    engine::Ref<engine::Object> gameObjectsGO;  // the wheel, the needle, the spin handle, the slots
    engine::Ref<engine::Object> canvasGO;       // the scene's buttons and texts
    engine::Ref<engine::Object> skeletonFiles;  // the slots, one per segment, tagged "0" to "5"
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Object> soundTemplateObj;  // carried
    engine::Ref<engine::Image> btnBack;
    engine::Ref<engine::Image> btnReset;
    int _randomNumberInt = 0;
    std::vector<int> randomList;  // item indices of the current draw, in slot order
    float fadeInOutSecFlt = 0.5f;
    bool isTimlineScene = false;
    std::shared_ptr<const SpellDataHolder> spellDataHolder;  // the picked item's record
    bool isSpinnerScene = false;                             // carried
    std::string categoryName;
    int _categoryLengthInt = 0;
    engine::Ref<engine::AudioSource> ObjectVoiceoverAS;
    SelectedCategory enumSelectedCategory = SelectedCategory::Shape;
    // The opened wagon's items.
    std::shared_ptr<const CategoryData> categoryData;

    void GameobjectsStatus(bool status);
    void LoadSpellData(std::string nameObject);
    void RandomSkeletonGeneration(engine::Object* suffle);
    // Back (the back button or the device's back key): once only, however often it is asked.
    void OnCloseButtonClick(engine::Object* btnBack);

    // Draws one index not drawn yet in this draw; false when every item is already on the wheel.
    bool GetRandomNumber();
    void DestroyExistingItems();
    void GenerateNewRandomSkeletons();
    void FirstTimeRandomSkeletonGeneration();
    engine::Routine SkeletonGeneration();

    // The record of item `index` of the opened category, or null.
    const SpellDataHolder* Item(int index) const;
    // Places item `index` in slot `slot`: the clone, named by the item's spell, fading in.
    engine::Object* CreateItem(int index, int slot);
    // The number of slots (children of `skeletonFiles`).
    int SlotCount() const;

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<Controller>& s) {
        s.field("gameObjectsGO", &Controller::gameObjectsGO)
            .field("canvasGO", &Controller::canvasGO)
            .field("skeletonFiles", &Controller::skeletonFiles)
            .field("mainCamera", &Controller::mainCamera)
            .field("soundTemplateObj", &Controller::soundTemplateObj)
            .field("btnBack", &Controller::btnBack)
            .field("btnReset", &Controller::btnReset)
            .field("fadeInOutSecFlt", &Controller::fadeInOutSecFlt)
            .field("isSpinnerScene", &Controller::isSpinnerScene)
            .field("ObjectVoiceoverAS", &Controller::ObjectVoiceoverAS)
            .method("GameobjectsStatus", &Controller::GameobjectsStatus)
            .method("LoadSpellData", &Controller::LoadSpellData)
            .method("RandomSkeletonGeneration", &Controller::RandomSkeletonGeneration)
            .method("OnCloseButtonClick", &Controller::OnCloseButtonClick)
            .method("DestroyExistingItems", &Controller::DestroyExistingItems)
            .method("GenerateNewRandomSkeletons", &Controller::GenerateNewRandomSkeletons)
            .method("FirstTimeRandomSkeletonGeneration",
                    &Controller::FirstTimeRandomSkeletonGeneration);
    }

  private:
    bool leaving_ = false;  // the back button or key has started the scene's unload
};
