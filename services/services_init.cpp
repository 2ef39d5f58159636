/*
 * Waits, a frame at a time, for the dependency check and fires the services-ready event only if
 * everything is available.
 */
#include "services/services_init.h"

#include "engine/core/log.h"
#include "services/local_services.h"

ENGINE_REGISTER_COMPONENT(ServicesInit);

void ServicesInit::start() {
    if (isTheInstance()) startRoutine(InitlizeServicesCoro());
}

engine::Routine ServicesInit::InitlizeServicesCoro() {
    services::DependencyTask task = services::CheckAndFixDependenciesAsync();
    while (!task.completed) co_await engine::nextFrame();
    if (task.result != services::DependencyStatus::Available) {
        engine::logLine("ServicesInit: could not resolve all service dependencies: " +
                        services::Name(task.result));
        co_return;
    }
    app = true;
    // Set before the event fires, so its listeners already find it true.
    servicesReady = true;
    engine::fire(servicesInitilize);
}
