// Scene and template files.
//
// A scene file (content/scenes/NAME.json) is {"objects": [OBJECT, ...]}; a template file
// (content/templates/NAME.json) is one OBJECT. An OBJECT is
//   {"name": "Button", "tag": "Open", "active": true,
//    "position": [x, y] or [x, y, z], "rotation": degrees, "scale": s or [x, y] or [x, y, z],
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "anchors": [x, y] (both), "pivot": [x, y],
//             "pos": [x, y], "size": [w, h]},
//    "components": [{"type": "Image", "enabled": true, <authored fields>...}],
//    "children": [OBJECT, ...]}
// or a template instance {"template": "NAME", <any key above, applied to the copy's root>,
//    "overrides": {"Child/Path": {<keys above>}}}: a component entry whose type the copy already
//    has
// sets fields of that component; other entries add components, "children" add children.
// "note" holds a comment for authors and is ignored.
//
// References to objects are paths: "A/B/C" from the file's root objects, "./X" below and "../X"
// above the object whose component is being read, "." that object itself.
// Every mistake is reported with the file, the object path and the field, and loading goes on
// with the rest: an unknown key, component type, field or method is an error, never a default.
//
// Objects nest at most kMaxObjectDepth levels (a scene's roots are level 1; a template copy counts
// with its own levels). A branch that goes deeper is cut there with one error naming the file and
// the object it would have gone under: the engine walks hierarchies by recursion, and our content
// needs a dozen levels at most.
#pragma once

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

namespace engine::assets {

inline constexpr int kMaxObjectDepth = 64;

// Makes `world` build scenes from content/scenes/NAME.json.
void useContentScenes(World& world);
// The builder useContentScenes installs, for a host that wraps it.
SceneBuilder contentSceneBuilder();

// Builds the objects of a scene file into a (dormant) scene. False when the file is missing or
// is not JSON; other content errors are logged and counted.
bool loadSceneFile(const std::string& file, Scene& scene, int* errorCount = nullptr);

// Builds one OBJECT description (dormant) under `parent` or as a root of `scene`; `file` names the
// source in error messages. Returns the new object (null on a fatal error).
Object* buildObject(const Json& description, Object* parent, Scene* scene, const std::string& file,
                    int* errorCount = nullptr);

// Told of each scene built from its file, once its references are resolved and before its first
// frame: a backend that draws every frame listens, to decode the pictures the new scene shows
// while the screen still shows the frame before. Nobody listens by default, so a run that draws
// nothing decodes nothing ahead.
using SceneBuiltListener = std::function<void(Scene& scene)>;
void setSceneBuiltListener(SceneBuiltListener listener);

// Content errors reported since start (tests and the content check read it).
int contentErrorCount();

}  // namespace engine::assets
