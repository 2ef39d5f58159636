/*
 * Gives the remote configuration its local defaults and activates newer values when they arrive.
 * Defaults come from OnServicesInit, while start() separately registers the update listener that
 * onDestroy() removes. An on-demand fetch activates values only after reporting success.
 */
#include "services/remote_settings.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/local_services.h"

ENGINE_REGISTER_COMPONENT(RemoteSettings);

void RemoteSettings::OnServicesInit() {
    services::RemoteConfig::Get().SetDefaults({
        {"config_test_string", std::string("default local string")},
        {"config_test_int", 1LL},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
    });
}

void RemoteSettings::start() {
    engine::Ref<RemoteSettings> self(this);
    listener_ = services::RemoteConfig::Get().AddUpdateListener(
        [self](const std::string& error, const std::vector<std::string>& keys) {
            if (self) self->ConfigUpdateListenerEventHandler(error, keys);
        });
}

void RemoteSettings::onDestroy() {
    // A zero id means no listener was registered; the World check avoids reaching for the service
    // after the world has gone.
    if (listener_ != 0 && engine::World::exists())
        services::RemoteConfig::Get().RemoveUpdateListener(listener_);
}

// The changed keys are ignored, since activation is not done key by key.
void RemoteSettings::ConfigUpdateListenerEventHandler(const std::string& error,
                                                      const std::vector<std::string>&) {
    if (!error.empty()) {
        engine::logLine("Error occurred while listening: " + error);
        return;
    }
    services::RemoteConfig::Get().Activate();
}

// Two results are checked: whether the fetch finished, then whether it succeeded. `remoteConfig`
// is set only after both, and a later failure does not clear it.
void RemoteSettings::FetchDataAsync() {
    services::RemoteConfig& config = services::RemoteConfig::Get();
    if (!config.Fetch()) {
        engine::logLine("Retrieval hasn't finished.");
        return;
    }
    if (config.lastFetchStatus() == services::FetchStatus::Success) {
        remoteConfig = true;
        config.Activate();
        engine::logLine("Remote data loaded and ready (last fetch time " + config.fetchTime() +
                        ").");
    } else {
        engine::logLine("Fetch was unsuccessful: the override file could not be read.");
    }
}
