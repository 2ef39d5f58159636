/*
 * Registers the component and claims the shared instance slot on creation.
 */
#include "home/scriptable_categories.h"

ENGINE_REGISTER_COMPONENT(ScriptableCategories);

void ScriptableCategories::awake() {
    if (!instance) instance = this;
}
