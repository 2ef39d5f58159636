// ScriptableCategories: holds the item list of the play-games wagon that was opened last.
//
// A play-games wagon names a category ("Shapes", "Fruits"...); when it is tapped the train loads
// that category's record from "Categories/" + label and puts it here, and the spinner scene reads
// it when it starts. The value stays after the spinner closes; nothing else clears it, and a new
// run (a new engine::World) starts with none.
//
// The first one created registers itself as `instance`; a later one stays unregistered.
// Meets: TrainScroll (writes, when a play-games wagon opens), the spinner scene (reads).
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "shell/records.h"

class ScriptableCategories : public engine::Component {
    ENGINE_COMPONENT(ScriptableCategories)
  public:
    static inline engine::Ref<ScriptableCategories> instance;

    // The opened play-games wagon's items; empty before the first one and when its record is
    // missing.
    std::shared_ptr<const CategoryData> SelectedCategoryData;

    void awake() override;

    static void describe(engine::Schema<ScriptableCategories>&) {}
};
