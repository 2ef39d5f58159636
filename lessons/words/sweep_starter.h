// tempScripts: a scene aid that starts the sweep's two disposal animations by hand (PlayNow,
// bound in content): the row layout of the spelled word goes off and both animators come on.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"
#include "engine/ui/layout.h"

class tempScripts : public engine::Component {
    ENGINE_COMPONENT(tempScripts)
  public:
    engine::Ref<engine::StateAnimator> destroy1Animator;
    engine::Ref<engine::RowLayout> horizontalSpellParentLayoutGroup;
    engine::Ref<engine::StateAnimator> destroy2Animator;
    engine::Ref<engine::StateAnimator> _aanAnimator;  // carried

    void PlayNow();

    static void describe(engine::Schema<tempScripts>& s) {
        s.field("destroy1Animator", &tempScripts::destroy1Animator)
            .field("horizontalSpellParentLayoutGroup",
                   &tempScripts::horizontalSpellParentLayoutGroup)
            .field("destroy2Animator", &tempScripts::destroy2Animator)
            .field("_aanAnimator", &tempScripts::_aanAnimator)
            .method("PlayNow", &tempScripts::PlayNow);
    }
};
