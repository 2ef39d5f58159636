// EndlessScroll: makes a horizontal scroll view's row of children endless by moving children that
// fall too far behind from one end of the row to the other.
//
// Added at run time, either to the scroll view's object or to its content. A row can be endless
// only when it is longer than the view by at least its widest child and one spacing, so that a
// child can always leave one side and join the other out of sight. A shorter row (one the view
// shows whole, or nearly) is left as it is: laid out, with the scroll view's own movement type,
// never recycled. While it is enabled on a long enough row:
//   - the content's RowLayout and ContentSizeFitter are switched off (once, when it is enabled;
//     the layout is applied one last time first, so the row starts from its laid-out places) and
//     the scroll view becomes Unrestricted, because an endless row has no edges;
//   - every frame, after the scroll view has moved the content, the row of active children is kept
//     centred on the viewport: while the row's centre lies more than half of the first child's
//     width (plus spacing) left of the viewport's centre, the first child moves to just after the
//     last one (spacing apart) and becomes the last sibling; the mirror rule moves the last child
//     in front of the first. Only a child wholly outside the view is ever moved (and it lands
//     outside it). Children of different widths keep their gaps.
// Removing or disabling it restores nothing: the layout and size fitter stay off and the children
// stay in their new order until the app puts them back (re-enabling the layout then lays them out
// in sibling order again).
#pragma once

#include "engine/core/schema.h"

namespace engine {

class ScrollRect;

class EndlessScroll : public Component {
    ENGINE_COMPONENT(EndlessScroll)
  public:
    // Gap kept between children; taken from the content's RowLayout when it is enabled, otherwise
    // measured between the first two children.
    float spacing = 0;

    ScrollRect* scrollRect() const;
    Object* content() const;
    int recycled() const { return recycled_; }  // children moved so far
    bool endless() const { return endless_; }   // the row was long enough when enabled

    // Runs the recycling now (the engine does it every frame).
    void recycle();

    void onEnable() override;
    void lateUpdate() override;

    static void describe(Schema<EndlessScroll>&) {}

  private:
    bool resolve();
    float viewWidth() const;  // in the content's units
    bool longEnough() const;
    bool endless_ = false;
    Ref<ScrollRect> scroll_;
    int recycled_ = 0;
    bool complained_ = false;
};

}  // namespace engine
