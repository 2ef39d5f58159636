// Scenes and scene loading.
//
// A scene is a named set of root objects. Loading is asynchronous: a request made in frame N is
// built at the start of frame N+1 (progress 0.9). If activation is allowed it is activated in that
// same step: the scene joins the loaded scenes, its objects get awake/onEnable, progress becomes 1
// and the completion callbacks run. With activation held it waits at 0.9, checked at the start of
// every frame, until allowSceneActivation is set. A single-mode load first unloads every other
// loaded scene (the persistent one stays) and becomes the active scene; an additive load becomes
// active only when no scene is active. An unload request is carried out at the start of the next
// frame. New objects made without a parent go to the active scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Scene : public Lifetime {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene() override;
    const std::string& name() const { return name_; }
    bool isLoaded() const { return live_; }
    bool live() const { return live_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // The first object with this name or path ("A/B") from the roots; inactive ones included.
    Object* find(std::string_view path) const;

    // Engine internals.
    std::vector<std::unique_ptr<Object>>& mutableRoots() { return roots_; }
    void setLive(bool on) { live_ = on; }
    void close() {
        live_ = false;
        endLife();
    }

  private:
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

enum class LoadMode { Single, Additive };

class AsyncOperation {
  public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;  // the scene could not be built (logged)
    std::string sceneName;
    void onCompleted(std::function<void(AsyncOperation&)> fn) {
        completed_.push_back(std::move(fn));
    }
    void complete();

  private:
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

// Builds the objects of a named scene into `scene` (dormant). False when there is no such scene.
using SceneBuilder = std::function<bool(const std::string& name, Scene& scene)>;

class SceneManager {
  public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadMode mode);
    std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);

    Scene* activeScene() const { return active_.get(); }
    bool setActiveScene(Scene* s);
    Scene* getSceneByName(std::string_view name) const;  // loaded scenes only
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* sceneAt(int i) const;
    // Loaded scenes in load order, then the persistent scene (if it has been made).
    std::vector<Scene*> hierarchyOrder() const;
    Scene& persistentScene();
    bool isLoading(std::string_view name) const;

    void setBuilder(SceneBuilder b) { builder_ = std::move(b); }

    // Engine internals: the frame's scene step, and tearing everything down.
    void processPending();
    void clear();

  private:
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        LoadMode mode;
        std::unique_ptr<Scene> scene;
        bool built = false;
    };
    struct PendingUnload {
        std::shared_ptr<AsyncOperation> op;
    };
    void activate(PendingLoad& p);
    void unloadNow(Scene* s);

    SceneBuilder builder_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Ref<Scene> active_;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
};

}  // namespace engine
