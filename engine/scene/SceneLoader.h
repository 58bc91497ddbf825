#pragma once
// Builds objects from scene and prefab files.
//
// A scene file:   {"objects": [OBJECT, ...]}
// A prefab file:  OBJECT
// OBJECT:  {"name": "Door", "tag": "Untagged", "active": true, "persistent": false,
//           "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//           "components": [{"type": "Door", "enabled": true, "fields": {"speed": 2.5}}],
//           "children": [OBJECT, ...]}
//   or an instance of a prefab: {"prefab": "Bottle", "name": ..., "position": ...,
//           "overrides": {"ComponentType": {"field": value},
//                         "Child/Path/ComponentType": {"field": value}},
//           "rename": {"Child/Path": "NewName"}, "components": [...], "children": [...]}
//   An override key is a component type of the instance's root, or a path of child names
//   below the root followed by a component type of that child. "rename" gives children of the
//   instance names of their own (the root takes "name"). Both name children as the prefab does,
//   and each path must lead to exactly one child; "components" and "children" add to the
//   instance.
// Field values: integers, numbers, booleans, strings; enumerations by name or number; vectors
// as [x, y] / [x, y, z]; colours as [r, g, b(, a)] or "#rrggbb(aa)"; arrays as JSON arrays;
// object and component references as {"ref": "Root/Child"} (a path of names from a root of the
// same file; in a prefab, from the prefab's root, "." being the root) or {"prefab": "Name"},
// with an optional "component": "Type" for component references, or null; asset references as
// a path string inside the asset folder; events as
// [{"target": REF-PATH, "component": "Type", "method": "Name", "arg": value}].
//
// Keys are read in file order; a key given twice in one object is an error. A file holds at
// most kMaxAuthoredFileBytes (AssetLibrary.h); a larger one is refused.
// Errors name the file and the JSON path ("scenes/Menu.json: /objects/2/components/0/fields/
// speed: expected float, got string"); a file that fails builds nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class World;
class GameObject;
class AssetLibrary;
struct SceneBuild;

// A scene being built off-stage, a budget of objects at a time.
struct SceneBuildDeleter {
    void operator()(SceneBuild* build) const;
};
using SceneBuildPtr = std::unique_ptr<SceneBuild, SceneBuildDeleter>;

// Reads and checks the file. Null with `error` set when it cannot be parsed.
SceneBuildPtr beginSceneBuild(World& world, AssetLibrary& assets, const std::string& path,
                              std::string& error);
// Builds up to `budget` more objects. Returns false with `error` set on a data error (the
// objects built so far are destroyed).
bool stepSceneBuild(SceneBuild& build, int budget, std::string& error);
bool sceneBuildFinished(const SceneBuild& build);
// Fraction of the objects built so far, 0 to 1.
float sceneBuildProgress(const SceneBuild& build);
// Resolves references and hands over the built roots (detached, in file order). False with
// `error` set on an unresolved reference; nothing is handed over then.
bool finishSceneBuild(SceneBuild& build, std::vector<Handle<GameObject>>& roots,
                      std::string& error);

// Builds a whole scene file at once; the roots are detached until attached to the world.
bool loadSceneFile(World& world, AssetLibrary& assets, const std::string& path,
                   std::vector<Handle<GameObject>>& roots, std::string& error);
// Builds a prefab file as one detached template root.
GameObject* loadPrefabFile(World& world, AssetLibrary& assets, const std::string& path,
                           std::string& error);

}  // namespace engine
