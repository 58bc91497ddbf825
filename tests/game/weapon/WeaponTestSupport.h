#pragma once
// Shared by the weapon tests: a world with physics, silent audio and input, a level controller
// in play (detached, so only its fields take part), and a gun rig built in code: a player with
// the weapon selector, one gun with its clips, sounds and ray caster, a magazine label and a
// crosshair.

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/GameManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "game/weapon/genericShooter.h"
#include "game/weapon/raycastfire.h"
#include "game/weapon/weaponselector.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace weapon_test {

constexpr float kFrame = 1.0f / 60.0f;

// A clip of `seconds` that nudges its object, played by name on a gun.
inline std::shared_ptr<engine::AnimationClip> clip(const std::string& name, float seconds) {
    auto c = std::make_shared<engine::AnimationClip>(name);
    c->track().positionKey(0.0f, {0, 0, 0}).positionKey(seconds, {0, 0, 0});
    return c;
}

inline engine::AssetRef<engine::AudioClip> sound(const std::string& name, double seconds) {
    engine::AssetRef<engine::AudioClip> ref;
    ref.path = name;
    ref.asset = audio_test::toneClip(seconds, name);
    return ref;
}

struct WeaponWorld {
    engine::World world;
    engine::Physics& physics = engine::Physics::install(world);
    engine::Audio& audio = engine::Audio::install(world, engine::AudioBackend::Silent);
    engine::Input& input = engine::Input::install(world);
    game::GameManager& level = world.createDetached("Level").addComponent<game::GameManager>();

    WeaponWorld() {
        game::GameManager::Instance = &level;
        level.Check_GameState = game::GameManager::GameStates::InGame;
        game::GameManager::Bullets_Present = 3;
    }
    // The statics outlive the world; a table test's next case must not see this one's.
    ~WeaponWorld() { game::resetRunValues(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.step(kFrame);
    }
    void seconds(double s) { step(static_cast<int>(std::lround(s * 60.0))); }
};

// Fire clip 0.33 s at speed 1.1 (0.3 s), reload 0.4 s, ready 0.2 s; empty click 0.1 s.
struct GunRig : WeaponWorld {
    static constexpr float kFireSeconds = 0.33f / 1.1f;

    engine::GameObject& player = world.createObject("Player");
    game::weaponselector& selector = player.addComponent<game::weaponselector>();
    engine::GameObject& gunObject = world.createObject("Gun", &player);
    game::genericShooter* gun = nullptr;
    engine::Animation* anim = nullptr;
    engine::AudioSource* general = nullptr;
    engine::AudioSource* fireSource = nullptr;
    game::raycastfire* ray = nullptr;
    engine::Text& ammoLabel = world.createObject("AmmoText").addComponent<engine::Text>();
    engine::GameObject& crosshair = world.createObject("AIM");

    GunRig() {
        gunObject.setActive(false);  // the selector shows it
        gun = &gunObject.addComponent<game::genericShooter>();
        anim = &gunObject.addComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->addClip(clip("fire", 0.33f));
        anim->addClip(clip("reload", 0.4f));
        anim->addClip(clip("ready", 0.2f));
        general = &world.createObject("Audio", &gunObject).addComponent<engine::AudioSource>();
        fireSource =
            &world.createObject("FireAudio", &gunObject).addComponent<engine::AudioSource>();
        general->setPlayOnAwake(false);
        fireSource->setPlayOnAwake(false);
        engine::GameObject& muzzleEnd = world.createObject("Rayfirer", &gunObject);
        ray = &muzzleEnd.addComponent<game::raycastfire>();

        gun->myAudioSource = general;
        gun->fireAudioSource = fireSource;
        gun->emptySound = sound("empty", 0.1);
        gun->fireSound = sound("shot", 0.2);
        gun->readySound = sound("ready", 0.2);
        gun->reloadSound = sound("reload", 0.4);
        gun->fireAnim = "fire";
        gun->reloadAnim = "reload";
        gun->readyAnim = "ready";
        gun->rayfirer = &muzzleEnd;
        gun->player = &player;
        selector.Weapons = {&gunObject};
        selector.ammotext = &ammoLabel;
        selector.AIM = &crosshair;
    }

    // The selector shows the gun 0.5 s into the level; it starts a frame later and is ready
    // once its ready clip has played.
    void startPlay() { seconds(0.8); }

    // A press of the fire button and the frames until its clip has played out.
    void shoot() {
        gun->fire();
        seconds(kFireSeconds + 0.05);
    }
};

}  // namespace weapon_test
