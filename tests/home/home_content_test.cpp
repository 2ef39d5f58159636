// The real home scene on the widest landscape screens: the category trains wait out of sight, so
// a train that is called drives in from beyond the right edge rather than appearing on screen.
#include <gtest/gtest.h>

#include "app/app_host.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "home/level_manager.h"
#include "shell/category.h"

namespace {

TEST(HomeContentTest, ParkedTrainsWaitBeyondTheRightEdgeAndDriveInFromThere) {
    for (int width : {1920, 3840}) {
        SCOPED_TRACE(std::to_string(width) + "x1080");
        app::Options o;
        o.headless = true;
        o.screenWidth = width;
        o.screenHeight = 1080;
        std::string error;
        auto host = app::AppHost::create(o, &error);
        ASSERT_TRUE(host) << error;
        host->start();
        while (engine::gameTime().unscaledTime() < 8) host->step();
        LevelManager* switcher = LevelManager::instance.get();
        ASSERT_NE(switcher, nullptr);
        const int fruit = static_cast<int>(Category::CategoryType::Fruit);
        for (int k = 0; k < Category::kCategoryCount; ++k) {
            engine::Object* content = switcher->contentOf(k);
            ASSERT_NE(content, nullptr);
            if (content->activeSelf()) continue;
            EXPECT_GT(engine::ui::screenRect(*content).x, float(width)) << "train " << k;
        }
        switcher->OnClickCategory(fruit);
        host->step();
        engine::Object* engineCar = switcher->contentOf(fruit)->child(0);
        EXPECT_GT(engine::ui::screenRect(*engineCar).x, float(width) * 0.9f)
            << "the called train starts its drive at the right edge";
    }
}

}  // namespace
