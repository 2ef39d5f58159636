// MyDrageAlphabetNumber: moves a swept piece of an alphabet or number lesson under the finger.
//
// Touches do nothing until the sweep has freed the piece (CharControllerAlphabetNumber::
// isDisposable); moving it also needs `isOnOf`, which its drop target clears when it catches the
// piece. The drag events only set where the piece is heading (`newPos`); every physics step pulls
// the piece there by step time x `_smooth`, with its centre kept half a piece inside the screen's
// safe area on the left, right and top, and half a piece above the screen's bottom edge. So the
// targets judge a piece in physics steps, and a caught piece glides into its target the same way.
//
// The first drag of a lesson sends "dragging_started" and ends the scatter (`isfirstdrage`,
// read by PopingEndRandom_new); every drag arms the feedback counter once (one wrong drop may be
// counted per drag). Pressing a piece restarts the idle prompt's countdown.
// The pieces live on the lesson's overlay canvas, where world positions are screen pixels.
// Meets: CharControllerAlphabetNumber, SpellCheckerAlphabetNumber (isDrag, isMY_FirstDrag,
// newPos, isOnOf), PopingEndRandom_new (isfirstdrage), IdelAnimationPlayAlphabetNumber,
// FeedbackManager (arming), EventLog, the device (safe area).
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class CharControllerAlphabetNumber;

class MyDrageAlphabetNumber : public engine::Component {
    ENGINE_COMPONENT(MyDrageAlphabetNumber)
  public:
    bool isOnOf = false;          // may be dragged; cleared when caught
    bool isMY_FirstDrag = false;  // dragged at least once
    engine::Vec3 newPos;          // where the piece is heading (world)
    bool isDrag = false;          // a drag is in progress
    engine::Vec3 _dif;            // finger to piece, taken when the drag begins
    engine::Ref<CharControllerAlphabetNumber> charController;
    float _saveRot = 0;  // the piece's rotation when it started
    float _smooth = 10;  // glide factor per second (authored)
    engine::Vec2 safeMax, safeMin;

    inline static engine::Ref<MyDrageAlphabetNumber> instance;  // the first piece's handler
    inline static bool isfirstdrage = false;  // the child has begun a drag in this lesson
    inline static float _scallerfector = 1;   // the lesson canvas's scale factor
    inline static bool _isonetime = false;    // the scale factor has been read

    // The allowed range of a piece's centre for a piece of `size` (screen pixels) in `safe`
    // (x, y, width, height): half a piece inside the safe area left, right and top, half a piece
    // above the screen's bottom edge.
    static void SafeRange(engine::Vec2 size, float x, float y, float width, float height,
                          engine::Vec2& min, engine::Vec2& max);

    unsigned pointerHandlers() const override {
        return engine::kPointerDown | engine::kPointerUp | engine::kBeginDrag | engine::kDrag |
               engine::kEndDrag;
    }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;
    void onBeginDrag(engine::PointerEvent& e) override;
    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

    static void describe(engine::Schema<MyDrageAlphabetNumber>& s) {
        s.field("_smooth", &MyDrageAlphabetNumber::_smooth);
    }

  private:
    bool swept() const;
    void setWorldRotation(float z);
};
