#pragma once
// The screens a level's end screens lead to, as empty stand-ins, so a test sees which one was
// asked for without loading the real one.

#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace screens_test {

inline void stubScreenExits(scene_test::TempAssets& assets, engine::SceneManager& scenes) {
    for (const char* name : {"LevelSelection_New", "MenuScene_New"})
        assets.scene(name, R"({"objects": [{"name": "Screen"}]})");
    scenes.setBuildList({"LevelSelection_New", "MenuScene_New"});
}

}  // namespace screens_test
