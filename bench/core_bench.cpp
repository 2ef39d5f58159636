// The engine core's per-frame cost and scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Registered by type name, so the frame benchmark can add it in code and the loading benchmark can
// name it as "Spinner" in its scene file.
class Spinner : public Component {
    ENGINE_COMPONENT(Spinner)
  public:
    float speed = 90;
    void update() override {
        Vec3 e = object().localEuler();
        // Scaling by the frame's time makes speed degrees per second: at 90, a frame of 1/60 s
        // adds 1.5 degrees. The angle is not wrapped here.
        e.z += speed * static_cast<float>(gameTime().deltaTime());
        object().setLocalEuler(e);
    }
    static void describe(Schema<Spinner>& s) { s.field("speed", &Spinner::speed); }
};
ENGINE_REGISTER_COMPONENT(Spinner);

// One frame of a scene with 2,000 objects, 500 of them with a per-frame callback.
void BM_FrameWith2000Objects(benchmark::State& state) {
    setLogQuiet(true);
    World world;
    world.scenes().setBuilder([](const std::string&, Scene& s) {
        for (int i = 0; i < 100; ++i) {
            // A root is adopted with no parent but with the scene, its items with a parent and no
            // scene. That gives 100 roots plus 100 x 19 items, 2,000 objects, and the first five
            // items of each group carry the 500 components.
            Object* root =
                Object::adopt(std::make_unique<Object>("Group" + std::to_string(i)), nullptr, &s);
            for (int k = 0; k < 19; ++k) {
                Object* o = Object::adopt(std::make_unique<Object>("Item"), root, nullptr);
                if (k < 5) o->addComponent<Spinner>();
            }
        }
        return true;
    });
    world.scenes().loadSceneAsync("Bench", LoadMode::Single);
    // Stepping once before the loop keeps the requested load and the first frame out of the
    // measured time.
    world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
}
BENCHMARK(BM_FrameWith2000Objects)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 2,000 objects (parse, build, resolve references, awake).
void BM_LoadSceneFileOf2000Objects(benchmark::State& state) {
    setLogQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "wagon-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    {
        Json objects = Json::array();
        for (int i = 0; i < 100; ++i) {
            Json children = Json::array();
            for (int k = 0; k < 19; ++k) {
                // Each inner pair starting with a string makes the list a JSON object, while {k,
                // i} holds only numbers and so stays an array.
                Json child = {{"name", "Item" + std::to_string(k)}, {"position", {k, i}}};
                if (k < 5)
                    child["components"] = Json::array({{{"type", "Spinner"}, {"speed", 45}}});
                children.push_back(child);
            }
            objects.push_back({{"name", "Group" + std::to_string(i)}, {"children", children}});
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the first load.
        std::ofstream(dir / "scenes/Big.json") << Json{{"objects", objects}}.dump();
    }
    setContentRoot(dir.string());
    for (auto _ : state) {
        // A new world for each iteration makes every load start from nothing; its construction and
        // destruction are timed too.
        World world;
        assets::useContentScenes(world);
        world.scenes().loadSceneAsync("Big", LoadMode::Single);
        world.step(1.0 / 60);
        benchmark::DoNotOptimize(world.find("Group99"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFileOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
