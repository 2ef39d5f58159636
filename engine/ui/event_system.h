// The event system: pointer and key events, from the platform or the automation runner, to the
// per-frame input records (input.h) and to the components under the finger.
//
// pointerDown/Move/Up and keyDown/Up only queue; the queue is dispatched in the frame's input
// phase, so the SDL backend and the headless runner drive exactly the same path: queue, step a
// frame.
//
// Routing of one pointer (ids are the caller's: a finger's index, or 0 for the mouse):
//   - down: the raycast picks the topmost raycast target under the finger (canvas.h). From that
//     object upwards, the nearest object with an active, enabled component answering pointer-down
//     gets onPointerDown (all its answering components, in order); when nothing answers down, the
//     nearest answering up or click becomes the pressed object instead, so that it still gets the
//     up. At the same time the click target (nearest answering click) and the drag target (nearest
//     answering any of begin-drag, drag, end-drag) are chosen. The current selection becomes the
//     nearest Button or Slider above the hit if it is interactable, else nothing.
//   - move: once the finger is `pixelDragThreshold()` pixels or more from where it went down (at
//     once, on the first movement, for a drag target that opts out of the threshold, such as a
//     slider) the drag target gets onBeginDrag and then onDrag on every further movement; a pressed
//     object other than the drag target gets its onPointerUp at that moment (the press has turned
//     into someone else's drag). Drag events always go to the object that began the drag.
//   - up: the pressed object gets onPointerUp; then, if no drag began and the nearest click target
//     above the object under the finger now is the one chosen at the down, it gets onPointerClick;
//     then the drag target gets onEndDrag if a drag began. A cancel is an up without the click.
// A component answers an event by setting its bit in pointerHandlers() (core/component.h).
//
// The drag threshold is `dragThreshold` pixels at 160 dpi and grows in proportion above it, as a
// phone's finger does: pixelDragThreshold() = dragThreshold * max(1, dpi / 160).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/input.h"

namespace engine {

class Canvas;
class Object;

// Mixed into a component that answers drags and wants a say before the drag begins.
class DragReceiver {
  public:
    virtual ~DragReceiver() = default;
    // At the pointer's down, to the drag target (a scroll view stops gliding under the finger).
    virtual void onInitializePotentialDrag(PointerEvent&) {}
    // False: the drag begins with the first movement (a slider's handle follows at once).
    virtual bool useDragThreshold() const { return true; }
};

class EventSystem {
  public:
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // ---- Feeding events (queued; dispatched in the next input phase) ----
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    void pointerCancel(int id);  // the platform took the finger away: up without a click
    void keyDown(Key k);
    void keyUp(Key k);
    int queuedEvents() const { return static_cast<int>(queue_.size()); }

    // ---- Queries ----
    // The topmost raycast target under a screen point (the same hit a tap there would get).
    Object* raycast(Vec2 screen) const;
    std::vector<Object*> raycastAll(Vec2 screen) const;  // every target hit, topmost first

    Object* currentSelected() const { return selected_.get(); }
    void setSelected(Object* o);

    float dragThreshold = 10;  // pixels at 160 dpi
    float pixelDragThreshold() const;

    bool isPointerDown(int id) const;
    bool isDragging(int id) const;
    Object* pressedObject(int id) const;
    Object* draggedObject(int id) const;

    // ---- Engine internals ----
    void dispatch();  // the input phase: new frame of input records, then the queued events
    void registerCanvas(Canvas* c);
    void unregisterCanvas(Canvas* c);
    std::vector<Canvas*> canvases() const;  // registered, still alive

    struct TouchRecord {
        int id = 0;
        Vec2 position, delta;
        int phase = 0;  // TouchPhase
    };
    struct Frame {
        bool primaryDown = false, primaryHeld = false, primaryUp = false;
        Vec2 pointerPosition;
        std::vector<TouchRecord> touches;
        std::set<Key> keysDown, keysHeld, keysUp;
    };
    const Frame& frame() const { return frame_; }

  private:
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        int id = 0;
        Vec2 pos;
        Key key = Key::None;
    };
    struct Pointer {
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool immediateDrag = false;
        Vec2 position;
        PointerEvent ev;
        Ref<Object> press, click, drag;
    };

    void apply(const Event& e);
    void onDown(int id, Vec2 pos);
    void onMove(int id, Vec2 pos);
    void onUp(int id, Vec2 pos, bool cancelled);
    void send(const Ref<Object>& target, unsigned bit, Pointer& p,
              void (Component::*fn)(PointerEvent&));
    void prepare(Pointer& p, Object* target);

    std::vector<Event> queue_;
    std::map<int, Pointer> pointers_;

    Frame frame_;
    int primary_ = -1;
    bool hasPrimary_ = false;
    std::set<int> pointerChanged_;  // ids that went down or up in this frame
    std::set<Key> keyChanged_;
    Ref<Object> selected_;
    std::vector<Ref<Canvas>> canvases_;
};

// The event system of the current world (made on first use, with its frame systems).
EventSystem& eventSystem();
// The same, without making one (null when no UI or input has been used in this world).
EventSystem* findEventSystem();

}  // namespace engine
