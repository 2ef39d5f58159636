// The scene, template and record loader: one JSON text read as a scene file, as one object
// description and as each kind of lesson record, against the real content (templates, clips and
// pictures it names are the shipped ones).
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "fuzz_support.h"
#include "shell/records.h"

namespace {

template <class T>
void asRecord(const engine::Json& j) {
    auto value = std::make_shared<T>();
    engine::resources::detail::decodeResource(
        j, "fuzz.json", T::kTypeName, [&](const engine::Json& body, engine::LoadContext& ctx) {
            engine::detail::decodeFields(engine::recordFields<T>(), value.get(), body, ctx,
                                         {"type"});
        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    static bool rooted = [] {
        engine::setContentRoot(WAGON_SOURCE_DIR "/content");
        return true;
    }();
    (void)rooted;
    engine::Json j;
    try {
        j = engine::Json::parse(fuzz::text(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    // One world for the whole run: the templates the inputs name are read once and stay cached,
    // as in the app; every object an input builds goes with its scene at the end of the run.
    static engine::World* world = [] {
        auto* w = new engine::World();
        engine::assets::useContentScenes(*w);
        return w;
    }();
    (void)world;
    {
        engine::Scene scene("Fuzz");
        const auto file = fuzz::scratch() / "scene.json";
        fuzz::writeFile(file, data, size);
        engine::assets::loadSceneFile(file.string(), scene);
        engine::Scene other("Fuzz2");
        engine::assets::buildObject(j, nullptr, &other, "fuzz.json");
        if (j.is_object()) {
            asRecord<SpellDataHolder>(j);
            asRecord<SoundData>(j);
            asRecord<AllData>(j);
            asRecord<Character_WrongRightAnim>(j);
            asRecord<CategoryData>(j);
        }
    }
    fuzz::endRun();
    return 0;
}
