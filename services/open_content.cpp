#include "services/open_content.h"

ENGINE_REGISTER_COMPONENT(OpenContent);
