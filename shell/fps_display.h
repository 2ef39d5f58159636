// FPSDisplay: a developer's aid that shows the frame time and rate, "12.3 ms (81 fps)", smoothed
// over the last frames (each frame moves the shown time a tenth of the way to the real one).
// It is off unless the app was started with --show-frame-time: then its text is shown and written
// every frame; otherwise the text stays hidden.
// Meets: the host (which switches it on from the command line).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"

class FPSDisplay : public engine::Component {
    ENGINE_COMPONENT(FPSDisplay)
  public:
    // Set by the host from the command line, before the run.
    static inline bool shown = false;

    float deltaTime = 0;
    engine::Ref<engine::Text> txt_fpsDisplay;

    // The text for a smoothed frame time in seconds.
    static std::string Format(float deltaTime);

    void start() override;
    void update() override;
    void lateUpdate() override;

    static void describe(engine::Schema<FPSDisplay>& s) {
        s.field("txt_fpsDisplay", &FPSDisplay::txt_fpsDisplay);
    }
};
