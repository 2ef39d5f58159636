// MyDrage: moves a free letter under the finger, keeps it inside the play area and holds it where
// it was released.
//
// Touches do nothing until the letter is free (CharController::isDisposable) and while it may be
// moved (`isOnOf`, cleared once the letter is placed). The letter is not moved by the drag events
// themselves: they set `newPos`, and every physics step pulls the letter toward it (by
// step time x `smooth`), clamped between the scene objects "LeftUp" and "RightDown". So the
// letter lags behind a quick finger and glides on after the release; it is judged where it was let
// go (SpellChacker::JudgeRelease at the drag's end), and a letter that was never dragged is never
// pulled.
//
// The first drag of a lesson sends "dragging_started" and fires `valassine`, so every letter takes
// its present position as `newPos`: PopingEndRandom stops its flights on that same drag. Every drag
// arms the feedback counters (one wrong and one wrong-sequence move can be counted per drag).
// Letters live on the lesson's screen-space canvas, where world and screen positions coincide.
// Meets: CharController, SpellChacker (isDrag, isMY_FirstDrag, newPos, isOnOf), PopingEndRandom
// (isfirstdrage), IdelAnimationPlay (ResetTime), FeedbackManager (arming), EventLog.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"
#include "lessons/common/static_event.h"

class CharController;

class MyDrage : public engine::Component {
    ENGINE_COMPONENT(MyDrage)
  public:
    engine::Vec3 newPos;
    bool isDrag = false;
    bool isOnOf = false;     // may be touched and dragged (true from creation until placed)
    bool isCanMove = false;  // carried
    bool isMY_FirstDrag = false;
    engine::Ref<engine::Object> _characterRectTransform;
    engine::Vec3 _dif;
    engine::Ref<CharController> charController;
    engine::Vec3 _saveRot;
    engine::Ref<engine::Canvas> _playScreenCanvas;
    engine::Vec2 _leftUp, _rightDown;
    engine::Vec2 _halfSize;
    float smooth = 10;  // pull factor per second (authored)

    inline static std::optional<StaticEvent<MyDrage>> valassine;
    inline static engine::Ref<MyDrage> instance;
    inline static bool isfirstdrage = false;
    inline static float _scallerfector = 1;
    inline static bool _isonetime = false;

    void AfterOneSecondCountSize();
    void ValAssine();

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
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

    static void describe(engine::Schema<MyDrage>& s) {
        s.field("smooth", &MyDrage::smooth)
            .method("AfterOneSecondCountSize", &MyDrage::AfterOneSecondCountSize)
            .method("ValAssine", &MyDrage::ValAssine);
    }

  private:
    bool active() const;
    // `newPos` into the play area.
    void ClampTarget();
    void setWorldEuler(engine::Vec3 e);
};
