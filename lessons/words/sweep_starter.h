// SweepStarter (content names it `tempScripts`): a scene aid that starts the sweep's two disposal
// animations by hand (PlayNow, bound in content): the row layout of the spelled word goes off and
// both animators come on.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"
#include "engine/ui/layout.h"

class SweepStarter : public engine::Component {
    ENGINE_COMPONENT_NAMED(SweepStarter, "tempScripts")
  public:
    engine::Ref<engine::StateAnimator> destroy1Animator;
    engine::Ref<engine::RowLayout> horizontalSpellParentLayoutGroup;
    engine::Ref<engine::StateAnimator> destroy2Animator;
    engine::Ref<engine::StateAnimator> _aanAnimator;  // carried

    void PlayNow();

    static void describe(engine::Schema<SweepStarter>& s) {
        s.field("destroy1Animator", &SweepStarter::destroy1Animator)
            .field("horizontalSpellParentLayoutGroup",
                   &SweepStarter::horizontalSpellParentLayoutGroup)
            .field("destroy2Animator", &SweepStarter::destroy2Animator)
            .field("_aanAnimator", &SweepStarter::_aanAnimator)
            .method("PlayNow", &SweepStarter::PlayNow);
    }
};
