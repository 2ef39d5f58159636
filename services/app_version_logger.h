// AppVersionLogger: writes the app's version to the log when it starts: "App Version: " with the
// version name (the one --version prints) and "bundle Version code: " with the platform's version
// code (-1 when the platform cannot tell). Meets: the device (version name and code).
#pragma once

#include "engine/core/schema.h"

class AppVersionLogger : public engine::Component {
    ENGINE_COMPONENT(AppVersionLogger)
  public:
    void start() override;

    static void describe(engine::Schema<AppVersionLogger>&) {}
};
