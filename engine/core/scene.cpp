/*
 * Finds objects by path and takes scenes from request to teardown. Requests only join a queue;
 * processPending does the work, unloads ahead of loads, so one step can unload a scene and load it
 * again. loaded_ owns the activated scenes and active_ only refers to one, while a scene still
 * being loaded belongs to its PendingLoad. Unloaded and failed scenes are handed to the world
 * instead of being freed on the spot.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Scene::~Scene() = default;

// The part before the first slash must match a root and the rest goes to that root's own find:
// "A/B/C" looks for "B/C" under a root named A. Roots may share a name, so a miss under one goes
// on to the next.
Object* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void AsyncOperation::complete() {
    // The list is moved out first so that a callback can register another on this operation
    // without disturbing the loop.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn(*this);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name,
                                                             LoadMode mode) {
    trace("scene load " + name + (mode == LoadMode::Additive ? " additive" : " single"));
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    loads_.push_back({op, mode, nullptr, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!getSceneByName(name)) {
        logLine("unload: scene " + name + " is not loaded");
        op->failed = true;
        op->isDone = true;
        return op;
    }
    trace("scene unload " + name);
    unloads_.push_back({op});
    return op;
}

bool SceneManager::setActiveScene(Scene* s) {
    if (!s || !s->live()) return false;
    if (active_.get() != s) {
        active_ = Ref<Scene>(s);
        trace("scene active " + s->name());
    }
    return true;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name() == name && s->live()) return s.get();
    return nullptr;
}

Scene* SceneManager::sceneAt(int i) const {
    if (i < 0 || i >= sceneCount()) return nullptr;
    return loaded_[static_cast<size_t>(i)].get();
}

std::vector<Scene*> SceneManager::hierarchyOrder() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

Scene& SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(kPersistentSceneName);
        persistent_->setLive(true);
    }
    return *persistent_;
}

bool SceneManager::isLoading(std::string_view name) const {
    for (auto& p : loads_)
        if (p.op->sceneName == name) return true;
    return false;
}

void SceneManager::unloadNow(Scene* s) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [s](auto& p) { return p.get() == s; });
    if (it == loaded_.end()) return;
    // Taken out of loaded_ before any object is destroyed, so callbacks can no longer look this
    // scene up.
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    // Roots go one by one; a root's callbacks may still reach its scene-mates.
    while (!owned->roots().empty()) {
        Object* r = owned->roots().back().get();
        // The loop relies on destroyNow taking the root out of the scene's list.
        world().destroyNow(r);
    }
    // Read before close(), which ends the lifetime active_ refers to.
    bool wasActive = active_.get() == s;
    owned->close();
    world().bury(std::move(owned));
    if (wasActive) {
        active_ = nullptr;
        // The earliest loaded scene left takes over: unloading active A from A, B, C makes B
        // active.
        if (!loaded_.empty()) setActiveScene(loaded_.front().get());
    }
}

void SceneManager::activate(PendingLoad& p) {
    if (p.mode == LoadMode::Single) {
        while (!loaded_.empty()) unloadNow(loaded_.back().get());
    }
    Scene* s = p.scene.get();
    loaded_.push_back(std::move(p.scene));
    s->setLive(true);
    if (p.mode == LoadMode::Single || !active_) setActiveScene(s);
    // Waking may add or destroy roots, so the loop uses its own list of Refs and skips those that
    // have gone.
    std::vector<Ref<Object>> roots;
    for (auto& r : s->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get(); o && o->activeInHierarchy()) world().wake(*o);
    p.op->progress = 1;
    p.op->isDone = true;
    p.op->complete();
}

void SceneManager::processPending() {
    // Callbacks may ask for more unloads or loads; moving each queue out keeps such requests off
    // the list being walked.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& u : unloads) {
        // Looked up again because an earlier request may have removed the scene; the operation
        // still completes.
        if (Scene* s = getSceneByName(u.op->sceneName)) unloadNow(s);
        u.op->progress = 1;
        u.op->isDone = true;
        u.op->complete();
    }
    auto loads = std::move(loads_);
    loads_.clear();
    std::vector<PendingLoad> waiting;
    for (auto& p : loads) {
        if (!p.built) {
            p.scene = std::make_unique<Scene>(p.op->sceneName);
            bool ok = builder_ && builder_(p.op->sceneName, *p.scene);
            // Keeps a load held at 0.9 from being built again every frame.
            p.built = true;
            if (!ok) {
                logLine("scene " + p.op->sceneName + " could not be loaded");
                p.op->failed = true;
                p.op->isDone = true;
                world().bury(std::move(p.scene));
                p.op->complete();
                continue;
            }
            p.op->progress = 0.9f;
        }
        if (p.op->allowSceneActivation)
            activate(p);
        else
            waiting.push_back(std::move(p));
    }
    // Loads requested while these were processed come after the ones still waiting.
    for (auto& p : loads_) waiting.push_back(std::move(p));
    loads_ = std::move(waiting);
}

void SceneManager::clear() {
    // Queued operations are dropped without completing, and below objects are only marked
    // destroyed, not passed through destroyNow as in unloadNow.
    loads_.clear();
    unloads_.clear();
    active_ = nullptr;
    for (auto& s : loaded_) {
        for (auto& r : s->roots()) r->markDestroyedRecursive();
        s->close();
    }
    loaded_.clear();
    if (persistent_) {
        for (auto& r : persistent_->roots()) r->markDestroyedRecursive();
        persistent_->close();
        persistent_.reset();
    }
}

}  // namespace engine
