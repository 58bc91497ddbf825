#pragma once
// Keyframed local position, rotation and scale of an object and the children below it, with
// linear interpolation between keys. Built in code or read from a JSON file:
//
//   {"name": "fire", "length": 0.4, "wrap": "once" | "loop",
//    "tracks": [{"path": "Slide",                 (a child path below the object; "" itself)
//                "position": [{"time": 0, "value": [x, y, z]}, ...],
//                "euler":    [{"time": 0, "value": [x, y, z]}, ...],   (degrees)
//                "rotation": [{"time": 0, "value": [x, y, z, w]}, ...], (quaternions)
//                "scale":    [{"time": 0, "value": [x, y, z]}, ...]}]}
//
// "position", "euler", "rotation" and "scale" at the top level make a track for the object
// itself. Every field is optional; the name defaults to the file's stem and the length to the
// last key. Euler keys turn through each angle in between (a key of 360 spins once round);
// quaternion keys take the shorter way. A track has either of the two.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/AssetRef.h"

namespace engine {

class GameObject;

enum class WrapMode { Once, Loop };

struct Vec3Key {
    float time;
    glm::vec3 value;
};

struct QuatKey {
    float time;
    glm::quat value;
};

struct AnimationTrack {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> euler;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;

    // Each keeps its keys in time order; a key at the time of an existing one replaces it.
    AnimationTrack& positionKey(float time, const glm::vec3& value);
    AnimationTrack& eulerKey(float time, const glm::vec3& degrees);
    AnimationTrack& rotationKey(float time, const glm::quat& value);
    AnimationTrack& scaleKey(float time, const glm::vec3& value);

    float lastKeyTime() const;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, WrapMode wrap = WrapMode::Once)
        : name_(std::move(name)), wrap_(wrap) {}

    // Parses the JSON form. Null with `error` set (naming the JSON path) when malformed.
    static std::shared_ptr<AnimationClip> parse(std::string_view json, std::string defaultName,
                                                std::string& error);
    static std::shared_ptr<AnimationClip> loadFile(const std::string& path, std::string& error);
    static const AssetType& assetType();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    WrapMode wrap() const { return wrap_; }
    void setWrap(WrapMode wrap) { wrap_ = wrap; }
    // Seconds: the length set, or else the time of the last key.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    // The track for `path`, added when missing.
    AnimationTrack& track(std::string_view path = {});
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // Poses `root` and the children its tracks name as they are `time` seconds in (clamped to
    // the keys). Tracks whose child is missing are skipped.
    void sample(GameObject& root, float time) const;

private:
    std::string name_;
    WrapMode wrap_;
    float length_ = 0.0f;
    std::vector<AnimationTrack> tracks_;
};

// Values of a key list at `time`: the first key's before it, the last key's after it.
glm::vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time);
glm::quat sampleKeys(const std::vector<QuatKey>& keys, float time);

}  // namespace engine
