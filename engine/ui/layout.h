// Layout: the row layout, the content size fitter and the aspect ratio fitter.
//
// Layout runs every frame in the tweens phase (before late updates and rendering), over every root
// canvas's tree (and on demand through ui::updateLayout). Two passes:
//   1. sizes, children before parents: aspect fitters driven by the object's own width or height,
//      then content size fitters (a row layout's preferred size is what its children need);
//   2. places, parents before children: aspect fitters that fit into or envelop the parent, then
//      row layouts place (and, when asked, size) their children.
// Only active children take part in a row; a disabled component does nothing, so switching a row
// layout off leaves its children where they are, free to move.
#pragma once

#include "engine/core/schema.h"

namespace engine {

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void describe(Schema<Padding>& s) {
        s.field("left", &Padding::left)
            .field("right", &Padding::right)
            .field("top", &Padding::top)
            .field("bottom", &Padding::bottom);
    }
};

// Lines the active children up from left to right in sibling order, `spacing` apart, inside the
// padding:
//   - each child is anchored to the row's upper-left corner (anchorMin = anchorMax = (0, 1)) and
//     keeps its size, unless childControlWidth/Height: then its width is its preferred width (a
//     picture's or text's size) and its height the row's inner height;
//   - childForceExpandWidth shares out the row's spare width equally among the children's slots
//     (with control, the children grow into them); childForceExpandHeight likewise vertically;
//   - childAlignment places the row (and each child in its slot): 0 upper-left, 1 upper-centre,
//     2 upper-right, 3 middle-left, 4 middle-centre, 5 middle-right, 6 lower-left, 7 lower-centre,
//     8 lower-right. A row wider than the space overflows on the side opposite the alignment;
//   - childScaleWidth/Height count each child at its local scale.
// The child's anchored position is then its pivot's distance from the row's upper-left corner:
// x = left edge + width * pivot.x, y = -(top edge + height * (1 - pivot.y)).
class RowLayout : public Component {
    ENGINE_COMPONENT(RowLayout)
  public:
    enum Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    Padding padding;
    float spacing = 0;
    int childAlignment = UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childScaleWidth = false;
    bool childScaleHeight = false;

    // Places the children now.
    void apply();
    // The size the row needs for its children and padding.
    Vec2 preferredSize() const;

    static void describe(Schema<RowLayout>& s) {
        s.field("padding", &RowLayout::padding)
            .field("spacing", &RowLayout::spacing)
            .field("childAlignment", &RowLayout::childAlignment)
            .field("childControlWidth", &RowLayout::childControlWidth)
            .field("childControlHeight", &RowLayout::childControlHeight)
            .field("childForceExpandWidth", &RowLayout::childForceExpandWidth)
            .field("childForceExpandHeight", &RowLayout::childForceExpandHeight)
            .field("childScaleWidth", &RowLayout::childScaleWidth)
            .field("childScaleHeight", &RowLayout::childScaleHeight);
    }
};

// Sizes its object to what it contains: with a RowLayout on the object, what the row needs; else
// the object's graphic's preferred size (a picture's pixels, a text's extent). MinSize and
// PreferredSize are the same here, except that without a row layout the minimum is 0. The size
// changes around the pivot, as the anchors allow (sizeDelta is set).
class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
  public:
    enum FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    int horizontalFit = Unconstrained;
    int verticalFit = Unconstrained;

    void apply();

    static void describe(Schema<ContentSizeFitter>& s) {
        s.field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

// Keeps its object at `aspectRatio` (width / height): HeightControlsWidth sets the width from the
// height, WidthControlsHeight the height from the width; FitInParent and EnvelopeParent stretch the
// object over its parent's centre, as large as fits inside it or as small as covers it.
class AspectRatioFitter : public Component {
    ENGINE_COMPONENT(AspectRatioFitter)
  public:
    enum AspectMode {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };
    int aspectMode = None;
    float aspectRatio = 1;

    void apply();

    static void describe(Schema<AspectRatioFitter>& s) {
        s.field("aspectMode", &AspectRatioFitter::aspectMode)
            .field("aspectRatio", &AspectRatioFitter::aspectRatio);
    }
};

namespace ui {
// The preferred size of an object: its row layout's, else its graphic's, else its current size.
Vec2 preferredSize(const Object& o);
// Runs both layout passes over every root canvas now (the engine does it every frame), and over one
// subtree.
void updateLayout();
void updateLayout(Object& root);
// Sets an object's width (axis 0) or height (axis 1) under its current anchors.
void setSizeAlong(Object& o, int axis, float size);
}  // namespace ui

}  // namespace engine
