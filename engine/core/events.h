// Input event records handed to components' pointer callbacks.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class Object;

// One finger (or the mouse) as the components see it. Positions are in screen pixels with the
// origin at the lower-left corner, y upwards (the same space as world positions on an overlay
// canvas).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // where the finger is now
    Vec2 delta;          // movement since the previous event of this finger
    Vec2 pressPosition;  // where the finger went down
    bool dragging = false;
    Object* pressObject = nullptr;  // the object that received the down event (valid for this call)
    Object* target = nullptr;       // the raycast hit under the finger (valid for this call)
    bool used = false;              // a handler may mark the event used
};

// Which pointer callbacks a component answers; the event system routes an event to the nearest
// object, from the hit upwards, that has a component answering it.
enum PointerHandler : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
    kPointerEnter = 1u << 6,
    kPointerExit = 1u << 7,
};

}  // namespace engine
