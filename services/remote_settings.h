// RemoteSettings: the remote configuration's four defaults and its update listener. Nothing else
// in the app reads these keys; they are kept so that a build with a configuration provider has
// them. Here the configuration is local (services/local_services.h): the defaults stay unless the
// data folder holds an override file.
//
// On the services' ready notice the defaults are set. While the component lives it listens for
// configuration updates: an update activates the fetched values, an error is logged.
// FetchDataAsync fetches and activates on demand; nothing calls it.
// Meets: ServicesInit (the ready notice), the remote configuration.
#pragma once

#include <string>
#include <vector>

#include "engine/core/schema.h"

class RemoteSettings : public engine::Component {
    ENGINE_COMPONENT(RemoteSettings)
  public:
    bool remoteConfig = false;  // the configuration was fetched successfully

    void OnServicesInit();
    void FetchDataAsync();
    void ConfigUpdateListenerEventHandler(const std::string& error,
                                          const std::vector<std::string>& keys);

    void start() override;
    void onDestroy() override;

    static void describe(engine::Schema<RemoteSettings>& s) {
        s.method("OnServicesInit", &RemoteSettings::OnServicesInit)
            .method("FetchDataAsync", &RemoteSettings::FetchDataAsync);
    }

  private:
    int listener_ = 0;
};
