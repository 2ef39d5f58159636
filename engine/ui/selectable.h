// Buttons and sliders: controls that can be interactable, and pressed into the current selection.
#pragma once

#include "engine/core/component.h"

namespace engine {

// The common base of Button and Slider. A control that is not interactable still catches the
// pointer events that reach it (they do not pass to the objects behind or above it); it just does
// nothing with them.
class Selectable : public Component {
  public:
    bool interactable = true;
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
