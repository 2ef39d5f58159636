/*
 * Turns queued pointer and key events into per-frame input records and into handler calls on
 * components. The feeding methods only append to one queue; dispatch() opens a new frame of
 * records and passes events in order to apply(), which routes them to onDown, onMove and onUp or
 * updates the key sets. A pointer's entry lives from its down to its up and keeps the press, click
 * and drag targets chosen at the down. They are Ref handles, resolved again at each send().
 * prepare() has to fill the pointer's one shared PointerEvent before send() hands it out.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
constexpr const char* kServiceKey = "engine.ui.events";

// Walks from the object itself up through its parents, so a label without handlers inside a button
// yields the button. One shared bit with the mask is enough. A null start skips the loop, so a
// raycast miss gives null.
Object* nearestAnswering(Object* from, unsigned mask) {
    for (Object* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (!c->state().destroyed && c->isActiveAndEnabled() && (c->pointerHandlers() & mask))
                return o;
    return nullptr;
}

// Writes *out only on success, so the returned object must be checked before the pointer is read.
// The search stops at the first Selectable even if it is not interactable.
Object* nearestSelectable(Object* from, Selectable** out) {
    for (Object* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (!c->state().destroyed && c->isActiveAndEnabled())
                if (auto* s = dynamic_cast<Selectable*>(c.get())) {
                    *out = s;
                    return o;
                }
    return nullptr;
}

// A component must both answer a drag bit and mix in DragReceiver to be listed. One that lacks the
// mixin still gets its drag events through send().
std::vector<DragReceiver*> dragReceivers(Object* o) {
    std::vector<DragReceiver*> out;
    if (!o) return out;
    for (auto& c : o->components())
        if (!c->state().destroyed && c->isActiveAndEnabled() &&
            (c->pointerHandlers() & (kBeginDrag | kDrag | kEndDrag)))
            if (auto* d = dynamic_cast<DragReceiver*>(c.get())) out.push_back(d);
    return out;
}
}  // namespace

EventSystem& eventSystem() {
    return world().service<EventSystem>(kServiceKey);
}
EventSystem* findEventSystem() {
    // The existence test comes first, so with no world the answer is null and world() is not
    // called.
    return World::exists() ? world().findService<EventSystem>(kServiceKey) : nullptr;
}

// Both frame systems come into being with the service, which Graphic::awake() relies on. The input
// system captures this, so the object has to stay at its address while the world runs its phases.
EventSystem::EventSystem() {
    // Input first: canvases are fitted to this frame's screen before anything is hit. Layout runs
    // with the tweens, so late updates and the renderer see laid-out rows.
    world().addSystem(Phase::Input, [this] {
        ui::fitCanvases();
        dispatch();
    });
    world().addSystem(Phase::Tweens, [] { ui::updateLayout(); });
}

// ---- Feeding
// -------------------------------------------------------------------------------------

void EventSystem::pointerDown(int id, Vec2 s) {
    queue_.push_back({Kind::Down, id, s, Key::None});
}
void EventSystem::pointerMove(int id, Vec2 s) {
    queue_.push_back({Kind::Move, id, s, Key::None});
}
void EventSystem::pointerUp(int id, Vec2 s) {
    queue_.push_back({Kind::Up, id, s, Key::None});
}
void EventSystem::pointerCancel(int id) {
    // A cancel carries no position; apply() uses the pointer's last known one.
    queue_.push_back({Kind::Cancel, id, {}, Key::None});
}
void EventSystem::keyDown(Key k) {
    // Key::None is what keyFromName() gives for an unknown name; dropping it here keeps it out of
    // the key sets.
    if (k != Key::None) queue_.push_back({Kind::KeyDown, 0, {}, k});
}
void EventSystem::keyUp(Key k) {
    if (k != Key::None) queue_.push_back({Kind::KeyUp, 0, {}, k});
}

float EventSystem::pixelDragThreshold() const {
    // With the default 10, a 320 dpi screen gives 20 pixels. At 120 dpi the factor would be 0.75,
    // and max holds it at 1, so the result stays 10.
    return dragThreshold * std::max(1.0f, Screen::dpi() / 160.0f);
}

// ---- Queries
// -------------------------------------------------------------------------------------

Object* EventSystem::raycast(Vec2 screen) const {
    Graphic* g = ui::raycastGraphic(screen);
    return g ? g->gameObject() : nullptr;
}

std::vector<Object*> EventSystem::raycastAll(Vec2 screen) const {
    std::vector<Graphic*> all;
    ui::raycastGraphic(screen, &all);
    std::vector<Object*> out;
    for (auto* g : all) out.push_back(g->gameObject());
    return out;
}

void EventSystem::setSelected(Object* o) {
    selected_ = Ref<Object>(o);
}

bool EventSystem::isPointerDown(int id) const {
    // Entries exist only between a down and the end of its up, so presence alone is the answer.
    return pointers_.count(id) > 0;
}
bool EventSystem::isDragging(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.dragging;
}
Object* EventSystem::pressedObject(int id) const {
    auto it = pointers_.find(id);
    // Null is possible while the pointer is down: nothing answered the press, the press gave way
    // to a drag, or the object is gone.
    return it == pointers_.end() ? nullptr : it->second.press.get();
}
Object* EventSystem::draggedObject(int id) const {
    auto it = pointers_.find(id);
    return (it == pointers_.end() || !it->second.dragging) ? nullptr : it->second.drag.get();
}

void EventSystem::registerCanvas(Canvas* c) {
    for (auto& r : canvases_)
        if (r.get() == c) return;
    canvases_.push_back(Ref<Canvas>(c));
}

void EventSystem::unregisterCanvas(Canvas* c) {
    // Handles whose canvas has died are swept out in the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [c](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                    canvases_.end());
}

std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get()) out.push_back(c);
    return out;
}

// ---- Dispatch
// ------------------------------------------------------------------------------------

void EventSystem::dispatch() {
    // A new frame of input records: lifted fingers go, held ones stand still until they move.
    auto& t = frame_.touches;
    // Ended and cancelled touches are kept for the rest of the frame in which they ended, so that
    // polling can see them, and leave at the start of the next.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const TouchRecord& r) {
                               return r.phase == int(TouchPhase::Ended) ||
                                      r.phase == int(TouchPhase::Canceled);
                           }),
            t.end());
    for (auto& r : t) {
        r.phase = int(TouchPhase::Stationary);
        r.delta = {};
    }
    // Edges last one frame. primaryHeld and keysHeld are left alone because they span frames.
    frame_.primaryDown = frame_.primaryUp = false;
    frame_.keysDown.clear();
    frame_.keysUp.clear();
    pointerChanged_.clear();
    keyChanged_.clear();

    // Taking the queue out lets handlers append to queue_ during the walk without disturbing
    // pending or the reference into it. What they append waits for the next dispatch.
    auto pending = std::move(queue_);
    queue_.clear();
    size_t i = 0;
    // A down and an up of pointer 0 queued together take two frames: the down marks id 0, the up
    // finds the mark and breaks, so polling sees a press and later a release. Everything behind
    // the blocked event waits too, even for other pointers, which keeps the order. Moves are not
    // edges and never block.
    for (; i < pending.size(); ++i) {
        const Event& e = pending[i];
        bool pointerEdge = e.kind == Kind::Down || e.kind == Kind::Up || e.kind == Kind::Cancel;
        bool keyEdge = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        // One edge per pointer or key per frame: the rest waits for the next frame, in order.
        if (pointerEdge && pointerChanged_.count(e.id)) break;
        if (keyEdge && keyChanged_.count(e.key)) break;
        apply(e);
    }
    if (i < pending.size()) {
        std::vector<Event> rest(pending.begin() + long(i), pending.end());
        rest.insert(rest.end(), queue_.begin(), queue_.end());  // events queued by handlers go last
        queue_ = std::move(rest);
    }
}

void EventSystem::apply(const Event& e) {
    switch (e.kind) {
        case Kind::Down:
            onDown(e.id, e.pos);
            break;
        case Kind::Move:
            onMove(e.id, e.pos);
            break;
        case Kind::Up:
            onUp(e.id, e.pos, false);
            break;
        case Kind::Cancel: {
            auto it = pointers_.find(e.id);
            if (it != pointers_.end()) onUp(e.id, it->second.position, true);
            break;
        }
        case Kind::KeyDown:
            // A repeated down of a held key fails to insert, so it records no edge and does not
            // hold up the queue.
            if (frame_.keysHeld.insert(e.key).second) {
                frame_.keysDown.insert(e.key);
                keyChanged_.insert(e.key);
            }
            break;
        case Kind::KeyUp:
            // An up for a key that is not held erases nothing and is ignored.
            if (frame_.keysHeld.erase(e.key)) {
                frame_.keysUp.insert(e.key);
                keyChanged_.insert(e.key);
            }
            break;
    }
}

// Refreshes what may have changed since the last event and clears used, so one event's mark does
// not leak into the next. The delta is left to the callers: onMove sets it, onUp zeroes it.
void EventSystem::prepare(Pointer& p, Object* target) {
    p.ev.position = p.position;
    p.ev.dragging = p.dragging;
    p.ev.pressObject = p.press.get();
    p.ev.target = target;
    p.ev.used = false;
}

void EventSystem::send(const Ref<Object>& target, unsigned bit, Pointer& p,
                       void (Component::*fn)(PointerEvent&)) {
    Object* o = target.get();
    if (!o) return;
    // The receivers are gathered first because a handler may add, remove or disable components.
    // Each is tested again just before its call, so one that an earlier handler destroyed or
    // disabled is skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& c : o->components())
        if (!c->state().destroyed && c->isActiveAndEnabled() && (c->pointerHandlers() & bit))
            receivers.push_back(Ref<Component>(c.get()));
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        PointerEvent& ev = p.ev;
        World::guarded("pointer event", c, [c, fn, &ev] { (c->*fn)(ev); });
    }
}

void EventSystem::onDown(int id, Vec2 pos) {
    if (pointers_.count(id)) return onMove(id, pos);  // a second down without an up: just a move
    // The reference stays good while handlers run, since std::map does not move its entries when
    // others are added.
    Pointer& p = pointers_[id];
    p.down = true;
    p.position = pos;
    p.ev = PointerEvent{};
    p.ev.pointerId = id;
    p.ev.pressPosition = pos;
    pointerChanged_.insert(id);
    frame_.touches.push_back({id, pos, {}, int(TouchPhase::Began)});
    // Only a new down can become primary. If fingers 1 and 2 are held and 1 lifts, finger 2 is not
    // promoted; the next down is.
    if (!hasPrimary_) {
        hasPrimary_ = true;
        primary_ = id;
        frame_.primaryDown = frame_.primaryHeld = true;
    }
    if (primary_ == id) frame_.pointerPosition = pos;

    Object* hit = raycast(pos);
    Selectable* sel = nullptr;
    Object* selObj = nearestSelectable(hit, &sel);
    // A press on empty space, or on something that is not interactable, clears the selection. sel
    // is read only when selObj is set.
    selected_ = Ref<Object>((selObj && sel->isInteractable()) ? selObj : nullptr);

    Object* press = nearestAnswering(hit, kPointerDown);
    // This search runs only if nothing up the whole chain answers down, so a distant ancestor
    // answering down wins over a nearer object answering only click.
    if (!press) press = nearestAnswering(hit, kPointerUp | kPointerClick);
    p.press = Ref<Object>(press);
    p.click = Ref<Object>(nearestAnswering(hit, kPointerClick));
    p.drag = Ref<Object>(nearestAnswering(hit, kBeginDrag | kDrag | kEndDrag));
    p.eligibleForClick = true;
    p.immediateDrag = false;
    prepare(p, hit);
    for (DragReceiver* d : dragReceivers(p.drag.get())) {
        // One receiver that opts out is enough to drop the threshold for the whole drag target.
        if (!d->useDragThreshold()) p.immediateDrag = true;
        auto* c = dynamic_cast<Component*>(d);
        World::guarded("initialize potential drag", c,
                       [d, &p] { d->onInitializePotentialDrag(p.ev); });
    }
    send(p.press, kPointerDown, p, &Component::onPointerDown);
}

void EventSystem::onMove(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        if (!hasPrimary_) frame_.pointerPosition = pos;  // a hovering mouse
        return;
    }
    Pointer& p = it->second;
    Vec2 d = pos - p.position;
    // An up or cancel at the last position also passes through here, and must not count as
    // movement.
    if (d == Vec2{}) return;
    p.position = pos;
    p.ev.delta = d;
    // A touch that went down in this frame stays Began even if it moves, so polling does not miss
    // its start. The delta adds up over the frame's moves.
    for (auto& r : frame_.touches)
        if (r.id == id && r.phase != int(TouchPhase::Ended) &&
            r.phase != int(TouchPhase::Canceled)) {
            r.position = pos;
            r.delta += d;
            if (r.phase != int(TouchPhase::Began)) r.phase = int(TouchPhase::Moved);
        }
    if (hasPrimary_ && primary_ == id) frame_.pointerPosition = pos;
    // Without a live drag target no distance turns the press into a drag, so it remains eligible
    // for a click.
    if (!p.drag) return;

    if (!p.dragging) {
        // Measured from the press point, so slow movement adds up: with a threshold of 10, moves
        // of 3 pixels along a line give 3, 6, 9 and 12, and the fourth begins the drag.
        bool far = Vec2::distance(p.ev.pressPosition, pos) >= pixelDragThreshold();
        if (!p.immediateDrag && !far) return;
        p.dragging = true;
        p.eligibleForClick = false;
        prepare(p, raycast(pos));
        send(p.drag, kBeginDrag, p, &Component::onBeginDrag);
        if (p.press && p.press.get() != p.drag.get()) {
            send(p.press, kPointerUp, p, &Component::onPointerUp);
            // Cleared so that onUp does not send a second pointer-up.
            p.press = nullptr;
        }
    }
    // Filled again because the handlers above may have set used or changed what lies under the
    // pointer. The move that begins a drag also delivers its first onDrag.
    prepare(p, raycast(pos));
    send(p.drag, kDrag, p, &Component::onDrag);
}

void EventSystem::onUp(int id, Vec2 pos, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    onMove(id, pos);  // the last stretch of movement first, so drags end where the finger lifted
    Pointer& p = pointers_[id];
    Object* hit = raycast(pos);
    prepare(p, hit);
    // onMove has already reported the last movement.
    p.ev.delta = {};
    send(p.press, kPointerUp, p, &Component::onPointerUp);
    // Sliding off and back still clicks if no drag began; lifting over another click target does
    // not. Testing p.click first keeps two nulls from matching.
    if (!cancelled && p.eligibleForClick && p.click &&
        nearestAnswering(hit, kPointerClick) == p.click.get())
        send(p.click, kPointerClick, p, &Component::onPointerClick);
    if (p.dragging) send(p.drag, kEndDrag, p, &Component::onEndDrag);

    for (auto& r : frame_.touches)
        if (r.id == id && r.phase != int(TouchPhase::Ended) &&
            r.phase != int(TouchPhase::Canceled)) {
            r.position = pos;
            r.phase = int(cancelled ? TouchPhase::Canceled : TouchPhase::Ended);
        }
    if (hasPrimary_ && primary_ == id) {
        frame_.primaryUp = true;
        frame_.primaryHeld = false;
        frame_.pointerPosition = pos;
        hasPrimary_ = false;
    }
    // Makes a new down of the same id wait for the next frame.
    pointerChanged_.insert(id);
    // Erased last, because p refers to this entry and handlers may still query the pointer during
    // the up.
    pointers_.erase(id);
}

}  // namespace engine
