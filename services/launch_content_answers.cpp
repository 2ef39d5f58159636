// The notification handling's answers to start-up (shell/launch_content.h), registered once when
// the services are linked in.
#include "services/open_content.h"
#include "services/push_notification.h"
#include "shell/launch_content.h"

namespace {

class NotificationLaunch : public LaunchContent {
  public:
    bool OpenedByNotification() const override {
        return PushNotification::Instance()->isOpenByPushNoti;
    }
    bool ContentOpened() const override { return OpenContent::Instance()->isContentOpen; }
};

[[maybe_unused]] const bool registered = [] {
    static const NotificationLaunch answers;
    LaunchContent::Register(&answers);
    return true;
}();

}  // namespace
