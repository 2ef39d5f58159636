// Small parts of explanation clips that play in the timeline scene.
//
// OnSkeletonSlot: when it first becomes active, only the slot at position `slotNumber` (1-based,
// in draw order) of its skeleton graphic stays visible; every other slot turns transparent.
// OnOfSlot: when it first becomes active, shows or hides the named slots of its skeletal figure
// in the figure's setup pose (a shown slot wears the attachment of its own name) and puts the
// figure in that pose at once. With several figures on the object, the world one wins over the
// UI one, which wins over the state-machine one.
// FlipController: a book whose pages turn about their y axis. Forward stops one page before the
// last ("Last Page..!"), back stops at the first ("First Page..!"); a tap during a turn is
// ignored; around a turn only the current page and its two neighbours are shown, and the page
// behind is hidden once the turn is done.
// Meets: the skeletal figures and sprites of the clip templates (engine/motion, engine/render).
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/skeleton_figure.h"

class OnSkeletonSlot : public engine::Component {
    ENGINE_COMPONENT(OnSkeletonSlot)
  public:
    int slotNumber = 1;
    int i = 0;
    bool test = true;  // carried
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

    void start() override;

    static void describe(engine::Schema<OnSkeletonSlot>& s) {
        s.field("slotNumber", &OnSkeletonSlot::slotNumber).field("test", &OnSkeletonSlot::test);
    }
};

struct SlotDatas {
    std::string SlotName;
    bool On = true;

    static void describe(engine::Schema<SlotDatas>& s) {
        s.field("SlotName", &SlotDatas::SlotName).field("On", &SlotDatas::On);
    }
};

class OnOfSlot : public engine::Component {
    ENGINE_COMPONENT(OnOfSlot)
  public:
    std::vector<SlotDatas> slotForEdit;
    engine::Ref<engine::SkeletonStateFigure> skeletonMecanim;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;

    // The figure whose skeleton is edited: world, else UI, else state machine.
    engine::SkeletonFigure* skeleton() const;

    void start() override;

    static void describe(engine::Schema<OnOfSlot>& s) {
        s.field("slotForEdit", &OnOfSlot::slotForEdit);
    }
};

class FlipController : public engine::Component {
    ENGINE_COMPONENT(FlipController)
  public:
    std::vector<engine::Ref<engine::Object>> Pages;  // each with a sprite renderer
    float secondFlt = 0.6f;
    float _degrees = 0;
    engine::Ref<engine::Object> currentFlippingPage;
    bool isFlipping = false;
    int pageFlipCount = 0;

    void TurnPageLeft();
    void TurnPageRight();
    void CheckActive(int counter);
    void SetDeactive(int cnt);

    static void describe(engine::Schema<FlipController>& s) {
        s.field("Pages", &FlipController::Pages)
            .field("secondFlt", &FlipController::secondFlt)
            .method("TurnPageLeft", &FlipController::TurnPageLeft)
            .method("TurnPageRight", &FlipController::TurnPageRight)
            .method("CheckActive", &FlipController::CheckActive)
            .method("SetDeactive", &FlipController::SetDeactive);
    }

  private:
    engine::Object* page(int index) const;
    void setSortingOrder(int index, int order) const;
};
