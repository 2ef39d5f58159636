// Screen fitting: which screens are tablet-shaped, and fitting a camera to a designed width.
#include "shell/aspect_ration_manage.h"

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "shell/shell_fixture.h"

using engine::Object;

namespace {

struct ScreenCase {
    int width, height;
    bool tablet;
};

// The constructor does not call GetParam, so plain TEST_F tests can share this fixture with the
// parameterised one. Such tests must not call GetParam themselves.
struct FitTest : ShellTest, ::testing::WithParamInterface<ScreenCase> {
    engine::Camera* camera = nullptr;
    FitTest() {
        stage();
        Object* o = Object::create("Main Camera");
        o->setTag("MainCamera");
        o->setPosition({0, 0, -10});
        camera = o->addComponent<engine::Camera>();
        camera->orthographicSize = 5.4f;
    }
    // The screen size is static and outlives the test, so it is set back to a wide screen for the
    // tests that follow.
    ~FitTest() override { engine::Screen::set(1920, 1080, 160); }

    aspectRationManage* fitter(bool maintain, bool tabOnly) {
        Object* o = Object::create("Fit");
        // The fields are filled in while the object is inactive, because the camera is already
        // fitted when this function returns; activating first would fit it with the component's
        // own defaults.
        o->setActive(false);
        auto* f = o->addComponent<aspectRationManage>();
        f->def_width = 9.6f;
        f->def_height = 5.4f;
        f->mainTainWidth = maintain;
        f->tabOnly = tabOnly;
        o->setActive(true);
        return f;
    }
};

TEST_P(FitTest, TabletShapedScreensAreFittedToTheDesignedWidth) {
    const ScreenCase& c = GetParam();
    engine::Screen::set(c.width, c.height, 160);
    aspectRationManage* f = fitter(true, true);
    EXPECT_EQ(aspectRationManage::inc.get(), f);
    EXPECT_EQ(f->cam.get(), camera);
    EXPECT_EQ(f->IsTab(), c.tablet);
    float aspect = float(c.width) / float(c.height);
    EXPECT_FLOAT_EQ(f->defWidth, 5.4f * aspect);
    if (c.tablet) {
        EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f / aspect);
        // On 2048 by 1536 the aspect is 4/3, so the half height becomes 9.6 / (4/3) = 7.2 and the
        // camera moves up by 7.2 - 5.4 = 1.8. The lower edge stays where it was: 1.8 - 7.2 = -5.4.
        EXPECT_FLOAT_EQ(camera->object().position().y, -(5.4f - 9.6f / aspect));
    } else {
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
        EXPECT_FLOAT_EQ(camera->object().position().y, 0);
    }
    EXPECT_FLOAT_EQ(camera->object().position().z, -10);
}

// The middle two cases close in on the limit from both sides: 3:2, or 1.5, still counts as a
// tablet, and 16:10, or 1.6, no longer does.
INSTANTIATE_TEST_SUITE_P(Screens, FitTest,
                         ::testing::Values(ScreenCase{2048, 1536, true},   // 4:3
                                           ScreenCase{2160, 1440, true},   // 3:2
                                           ScreenCase{2560, 1600, false},  // 16:10
                                           ScreenCase{1920, 1080, false}));

TEST_F(FitTest, WithoutMainTainWidthNothingChangesEvenOnATablet) {
    engine::Screen::set(2048, 1536, 160);
    aspectRationManage* f = fitter(false, true);
    // Asserted first, so that the unchanged camera is due to the switch and not to a screen that
    // is no tablet.
    ASSERT_TRUE(f->IsTab());
    f->SetCamSize();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
    EXPECT_FLOAT_EQ(camera->object().position().y, 0);
}

TEST_F(FitTest, TheLastOneCreatedIsInc) {
    aspectRationManage* first = fitter(false, false);
    aspectRationManage* second = fitter(false, false);
    EXPECT_NE(first, second);
    EXPECT_EQ(aspectRationManage::inc.get(), second);
}

}  // namespace
