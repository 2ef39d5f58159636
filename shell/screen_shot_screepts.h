// screenShotScreepts: a developer's aid: the S key saves a screenshot of the screen, at the
// screen's own size, as DATA/FOLDER/PREFIX_yyMMdd_HHmmss.png in the app's data folder. The folder
// and prefix are cleaned first ("/" trimmed from the folder's ends, characters a path or file name
// cannot hold made "_"). `fector` is the capture's size multiplier as authored; the capture is
// always made at the screen's size (1), since a larger one only costs memory and disk.
// Meets: the engine's screenshot writer, the platform's data folder and calendar.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/schema.h"

class screenShotScreepts : public engine::Component {
    ENGINE_COMPONENT(screenShotScreepts)
  public:
    int fector = 1024;
    std::string folder = "Screenshots";
    std::string filenamePrefix = "screenshot";

    // The file the next screenshot goes to (cleaning `folder` and `filenamePrefix`); empty when
    // the app keeps no data folder.
    std::filesystem::path NextFile();
    static std::string CleanFolder(const std::string& folder);
    static std::string CleanFileName(const std::string& name);

    void update() override;

    static void describe(engine::Schema<screenShotScreepts>& s) {
        s.field("fector", &screenShotScreepts::fector)
            .field("folder", &screenShotScreepts::folder)
            .field("filenamePrefix", &screenShotScreepts::filenamePrefix);
    }
};
