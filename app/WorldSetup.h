#pragma once
// The services every run of the game gives its world, in the order they are torn down in
// reverse: the app, the benchmarks and the end-to-end tests build the same world this way.

#include <memory>
#include <string>

#include "engine/ads/HouseAds.h"
#include "engine/app/SystemShell.h"
#include "engine/audio/Audio.h"
#include "engine/clock/Clock.h"
#include "engine/net/Net.h"

namespace engine {
class Prefs;
class World;
}  // namespace engine

namespace app {

struct WorldSetup {
    std::unique_ptr<engine::Prefs> prefs;  // required
    engine::AudioBackend audio = engine::AudioBackend::Silent;
    engine::AdPresentation adverts = engine::AdPresentation::Headless;
    engine::ShellBackend shell = engine::ShellBackend::Recording;
    engine::NetMode net = engine::NetMode::LocalOnly;
    engine::ClockSource clock = engine::ClockSource::System;
    // The device language the text store follows until the player picks one ("" for none).
    std::string locale = {};
};

// Everything but the scene manager, which needs the asset folder.
void installServices(engine::World& world, WorldSetup setup);

}  // namespace app
