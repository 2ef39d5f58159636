// UI graphics: what a canvas draws and what a finger can hit.
//
// A Graphic is any component that paints its object's rectangle: Image (a picture), RawImage (a
// rectangle of a picture), Text, and the skeleton graphics of the motion module. Each has a colour
// (the alpha is color.a) and a raycast-target flag. The renderer draws graphics in draw order (see
// canvas.h); the event system hits them in the reverse of that order. A graphic whose alpha is 0 is
// still hit while it is a raycast target: "invisible but touchable" is how content makes large tap
// areas, so transparency alone never blocks or unblocks a touch.
#pragma once

#include <functional>
#include <string>

#include "engine/assets/picture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"

namespace engine {

// Texture rectangles are authored as [x, y, w, h].
template <>
struct FieldCodec<Rect> {
    static void decode(const Json& j, Rect& r, LoadContext& ctx);
    static void copy(const Rect& s, Rect& d, const CloneMap&) { d = s; }
};

class Canvas;

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic)
  public:
    Color color;
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // The nearest enabled canvas above (or on) this object, and the topmost one; null when the
    // graphic is not on a canvas (it is then neither drawn nor hit).
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // The rectangle the graphic paints, in its object's local space (pivot at the origin).
    virtual Rect drawLocalRect() const;
    // The size the graphic would like (a picture's pixels, a text's extent), used by size fitters
    // and by row layouts that control their children's size.
    virtual Vec2 preferredSize() const;

    void awake() override;

    static void describe(Schema<Graphic>& s) {
        s.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

  protected:
    Graphic() = default;  // abstract in use: content adds Image, RawImage or Text
};

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
  public:
    Picture sprite;
    // Draw the picture at its own aspect ratio inside the rectangle (aligned by the pivot) instead
    // of stretching it; hits still use the whole rectangle.
    bool preserveAspect = false;

    // Sizes the rectangle to the picture's size in pixels (canvas units). No picture: no change.
    void setNativeSize();

    Rect drawLocalRect() const override;
    Vec2 preferredSize() const override;

    static void describe(Schema<Image>& s) {
        s.base<Graphic>()
            .field("sprite", &Image::sprite)
            .field("preserveAspect", &Image::preserveAspect);
    }
};

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
  public:
    Picture texture;
    Rect uvRect{0, 0, 1, 1};  // the part of the texture shown, in 0..1 of its size

    void setNativeSize();  // the rectangle becomes the shown part's size in pixels
    Vec2 preferredSize() const override;

    static void describe(Schema<RawImage>& s) {
        s.base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
    }
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
  public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    std::string text;
    std::string font = "andika";  // "emoji" draws picture glyphs
    float fontSize = 32;
    int alignment = Center;

    // The text's extent at its font size. The renderer installs a measurer that knows the fonts;
    // without one a plain estimate is used (0.55 em per character, 1.2 em per line).
    Vec2 preferredSize() const override;
    using Measurer = std::function<Vec2(const Text&)>;
    static void setMeasurer(Measurer m);

    static void describe(Schema<Text>& s) {
        s.base<Graphic>()
            .field("text", &Text::text)
            .field("font", &Text::font)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment);
    }
};

}  // namespace engine
