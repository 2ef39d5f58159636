/*
 * Edits skeletal figures once at start and turns the pages of a book on request. The book keeps
 * its place in pageFlipCount, and isFlipping blocks new turns until the completion callback clears
 * it. A forward turn raises the count before rotating and a backward turn lowers it after, so
 * during a turn the count names the moving page.
 */
#include "games/clip_parts.h"

#include "engine/core/log.h"
#include "engine/motion/tween.h"
#include "engine/render/sprite_renderer.h"

void OnSkeletonSlot::start() {
    skeletonGraphic = object().getComponent<engine::SkeletonGraphic>();
    engine::SkeletonGraphic* figure = skeletonGraphic.get();
    if (!figure) return;
    for (int slot = 0; slot < figure->slotCount(); ++slot) {
        // Counting goes up before the comparison, so slotNumber 3 keeps the slot at index 2.
        ++i;
        if (i != slotNumber) figure->setSlotColor(slot, engine::Color{1, 1, 1, 0});
    }
}

engine::SkeletonFigure* OnOfSlot::skeleton() const {
    if (engine::SkeletonAnimation* world = skeletonAnimation.get()) return world;
    if (engine::SkeletonGraphic* ui = skeletonGraphic.get()) return ui;
    return skeletonMecanim.get();
}

void OnOfSlot::start() {
    skeletonMecanim = object().getComponent<engine::SkeletonStateFigure>();
    skeletonGraphic = object().getComponent<engine::SkeletonGraphic>();
    skeletonAnimation = object().getComponent<engine::SkeletonAnimation>();
    engine::SkeletonFigure* figure = skeleton();
    if (!figure) return;
    for (const SlotDatas& entry : slotForEdit)
        if (!figure->setSetupAttachment(entry.SlotName, entry.On ? entry.SlotName : ""))
            engine::logLine("OnOfSlot: no slot " + entry.SlotName + " on " + object().name());
    figure->setupPose();
}

engine::Object* FlipController::page(int index) const {
    // Neighbours such as -1 or one past the end give null, so callers can step past either end.
    return index >= 0 && index < static_cast<int>(Pages.size()) ? Pages[index].get() : nullptr;
}

void FlipController::setSortingOrder(int index, int order) const {
    if (engine::Object* p = page(index))
        if (auto* sprite = p->getComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
}

void FlipController::CheckActive(int counter) {
    // With counter 2 of 5 pages, pages 1 to 3 are active and 0 and 4 are not.
    for (int i = 0; i < static_cast<int>(Pages.size()); ++i)
        if (engine::Object* p = page(i)) p->setActive(i >= counter - 1 && i <= counter + 1);
}

void FlipController::SetDeactive(int cnt) {
    if (engine::Object* p = page(cnt)) p->setActive(false);
}

void FlipController::TurnPageLeft() {
    if (isFlipping) return;
    const int pages = static_cast<int>(Pages.size());
    // Of 5 pages the last to turn is page 3: the next call makes the count 4, sets it back to 3
    // and stops.
    if (++pageFlipCount >= pages - 1) {
        pageFlipCount = pages - 2;
        engine::logLine("Last Page..!");
        return;
    }
    CheckActive(pageFlipCount);
    currentFlippingPage = page(pageFlipCount);
    isFlipping = true;
    _degrees = 180;
    setSortingOrder(pageFlipCount, 2);
    // The callback holds a reference it can test, since the component may be gone when the turn
    // ends.
    engine::Ref<FlipController> self(this);
    const int turned = pageFlipCount;
    auto done = [self, turned] {
        FlipController* f = self.get();
        if (!f) return;
        f->isFlipping = false;
        f->SetDeactive(turned - 1);
        f->setSortingOrder(turned, 1);
    };
    // A missing page still runs done at once, or isFlipping would stay true and block later turns.
    if (engine::Object* p = currentFlippingPage.get())
        engine::tween::rotate(p, {0, 180, 0}, secondFlt)
            .ease(engine::Ease::Linear)
            .onComplete(done);
    else
        done();
}

void FlipController::TurnPageRight() {
    if (isFlipping) return;
    if (pageFlipCount < 1) {
        pageFlipCount = 0;
        engine::logLine("First Page..!");
        return;
    }
    CheckActive(pageFlipCount);
    isFlipping = true;
    _degrees = 0;
    setSortingOrder(pageFlipCount, 2);
    engine::Ref<FlipController> self(this);
    const int turned = pageFlipCount;
    auto done = [self, turned] {
        FlipController* f = self.get();
        if (!f) return;
        f->isFlipping = false;
        f->SetDeactive(turned + 1);
        f->setSortingOrder(turned, 1);
        // After turning page 2 back, page 3 is hidden and the count becomes 1, the page the next
        // call back turns.
        --f->pageFlipCount;
    };
    if (engine::Object* p = page(turned))
        engine::tween::rotate(p, {0, 0, 0}, secondFlt).ease(engine::Ease::Linear).onComplete(done);
    else
        done();
}

ENGINE_REGISTER_COMPONENT(OnSkeletonSlot);
ENGINE_REGISTER_COMPONENT(OnOfSlot);
ENGINE_REGISTER_COMPONENT(FlipController);
