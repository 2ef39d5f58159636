#include "services/push_notification.h"

ENGINE_REGISTER_COMPONENT(PushNotification);
