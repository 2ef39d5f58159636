// aspectRationManage: keeps a designed width visible on tablet-shaped screens by sizing an
// orthographic camera. A screen is tablet-shaped when its aspect (width / height) is at most 1.55;
// on such screens a camera sized for a phone's wide picture would cut the sides off.
//
// Fitting sets the camera's orthographic size to def_width / aspect, so the visible half-width is
// def_width, and lowers the camera so that the bottom edge stays at -def_height (the ground line
// the scene is drawn on does not move). The last instance created is `inc`; the explanation clip
// player points `inc->cam` at the open lesson's camera and fits it on tablets.
// Meets: StopAll (clip player), the scenes' cameras.
#pragma once

#include <cstdint>

#include "engine/core/camera.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class aspectRationManage : public engine::Component {
    ENGINE_COMPONENT(aspectRationManage)
  public:
    static constexpr float kTabletAspect = 1.55f;

    inline static engine::Ref<aspectRationManage> inc;  // the instance created last

    engine::Ref<engine::Camera> cam;  // the camera to fit; the main camera when not set
    float def_width = 0;              // half-width that must stay visible (world units)
    float def_height = 0;             // design half-height: the bottom edge stays at -def_height
    float defWidth = 0;               // the camera's half-width when created
    bool mainTainWidth = false;       // fitting is switched on
    bool SetAsStartUp = false;        // fit when created, on every screen shape
    bool tabOnly = false;             // fit when created, on tablet-shaped screens
    bool setCustom = false;           // on tablet-shaped screens use customSize instead
    std::int32_t customSize = 0;

    // The screen is tablet-shaped (aspect at most 1.55).
    bool IsTab() const;
    void SetCamSize();
    void SetCumtom(int size);

    // The screen's aspect, width / height (1 when the screen has no size yet).
    static float aspect();

    void awake() override;

    static void describe(engine::Schema<aspectRationManage>& s) {
        s.field("cam", &aspectRationManage::cam)
            .field("def_width", &aspectRationManage::def_width)
            .field("def_height", &aspectRationManage::def_height)
            .field("mainTainWidth", &aspectRationManage::mainTainWidth)
            .field("SetAsStartUp", &aspectRationManage::SetAsStartUp)
            .field("tabOnly", &aspectRationManage::tabOnly)
            .field("setCustom", &aspectRationManage::setCustom)
            .field("customSize", &aspectRationManage::customSize)
            .method("SetCamSize", &aspectRationManage::SetCamSize)
            .method("SetCumtom", &aspectRationManage::SetCumtom);
    }
};
