/*
 * Builds keyframe tracks, poses objects from them and reads clips from JSON. Keys added in code
 * and keys read from a file both pass through insertKey, which keeps each list sorted by time;
 * sampling depends on that order for its binary search, and so does the clip's default length. The
 * parser fills a new clip step by step and gives it out only when the whole text was accepted, so
 * a half-filled clip is dropped with the error string naming what was wrong. Sampling does not
 * change the clip, so one clip can pose several objects.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"

namespace engine {
namespace {

// Finds the first key not earlier than `time` by binary search, so the list must already be
// sorted. With keys at 0 and 1, a key at 0.5 goes in between, while another at 1 overwrites the
// value there. Times match only when exactly equal, and no two keys made here share a time, which
// keeps the division in bracket() away from zero.
template <class Key, class V>
void insertKey(std::vector<Key>& keys, float time, const V& value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time) {
        it->value = value;
    } else {
        keys.insert(it, Key{time, value});
    }
}

// The pair of keys around `time` and how far between them it lies; null `a` for no keys.
template <class Key>
void bracket(const std::vector<Key>& keys, float time, const Key*& a, const Key*& b, float& f) {
    a = b = nullptr;
    f = 0.0f;
    if (keys.empty()) return;
    // Outside the keys both pointers name the same end key and `f` stays 0, so callers hold the
    // end value instead of extrapolating. A list of one key always ends here or in the next check.
    if (time <= keys.front().time) {
        a = b = &keys.front();
        return;
    }
    if (time >= keys.back().time) {
        a = b = &keys.back();
        return;
    }
    // `time` now lies strictly between the first and last keys, so the search can return neither
    // the beginning nor the end, and both `*next` and `next - 1` exist. With keys at 0, 1 and 3, a
    // time of 1.5 gives the keys at 1 and 3 and f = 0.5 / 2 = 0.25; a time of exactly 1 gives the
    // same pair with f = 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    b = &*next;
    a = &*(next - 1);
    f = (time - a->time) / (b->time - a->time);
}

template <class Key>
float lastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

AnimationTrack& AnimationTrack::positionKey(float time, const glm::vec3& value) {
    insertKey(position, time, value);
    return *this;
}

AnimationTrack& AnimationTrack::eulerKey(float time, const glm::vec3& degrees) {
    assert(rotation.empty() && "a track turns by Euler keys or by quaternion keys, not both");
    insertKey(euler, time, degrees);
    return *this;
}

AnimationTrack& AnimationTrack::rotationKey(float time, const glm::quat& value) {
    assert(euler.empty() && "a track turns by Euler keys or by quaternion keys, not both");
    // Slerp expects unit quaternions, so values are normalised once here rather than at each
    // sample.
    insertKey(rotation, time, glm::normalize(value));
    return *this;
}

AnimationTrack& AnimationTrack::scaleKey(float time, const glm::vec3& value) {
    insertKey(scale, time, value);
    return *this;
}

float AnimationTrack::lastKeyTime() const {
    // A list without keys counts as 0, so an empty track ends at 0.
    return std::max({lastTime(position), lastTime(euler), lastTime(rotation), lastTime(scale)});
}

glm::vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time) {
    const Vec3Key *a, *b;
    float f;
    bracket(keys, time, a, b, f);
    if (a == nullptr) return glm::vec3(0.0f);
    // Each component is blended on its own, without wrapping angles: Euler keys of 0 and 360 give
    // 180 halfway, a real spin. At either end `a` equals `b` and the result is that key's value.
    return a->value + (b->value - a->value) * f;
}

glm::quat sampleKeys(const std::vector<QuatKey>& keys, float time) {
    const QuatKey *a, *b;
    float f;
    bracket(keys, time, a, b, f);
    if (a == nullptr) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Slerp goes the shorter way round, so a turn of 270 degrees between two keys plays as 90
    // degrees the other way.
    return a == b ? a->value : glm::slerp(a->value, b->value, f);
}

float AnimationClip::length() const {
    // A length above 0 wins even when it is shorter than the keys: keys up to 0.4 with a length of
    // 1 give 1. Zero means not set, so a file saying "length": 0 gets the time of its last key.
    if (length_ > 0.0f) return length_;
    float last = 0.0f;
    for (const AnimationTrack& t : tracks_)
        last = std::max(last, t.lastKeyTime());
    return last;
}

// The reference points into the clip's vector, so adding a track for another path can leave it
// dangling. Finish one track's keys before asking for the next.
AnimationTrack& AnimationClip::track(std::string_view path) {
    for (AnimationTrack& t : tracks_) {
        if (t.path == path) return t;
    }
    tracks_.push_back(AnimationTrack{std::string(path), {}, {}, {}, {}});
    return tracks_.back();
}

// Looks each child up by path at every call, so it holds no pointers into the object between
// calls. Channels without keys are left alone: a track with only position keys keeps whatever
// rotation and scale the transform has.
void AnimationClip::sample(GameObject& root, float time) const {
    for (const AnimationTrack& t : tracks_) {
        GameObject* target = t.path.empty() ? &root : root.findChild(t.path);
        if (target == nullptr) continue;
        Transform& tr = target->transform();
        if (!t.position.empty()) tr.setLocalPosition(sampleKeys(t.position, time));
        if (!t.euler.empty()) tr.setLocalEulerAngles(sampleKeys(t.euler, time));
        if (!t.rotation.empty()) tr.setLocalRotation(sampleKeys(t.rotation, time));
        if (!t.scale.empty()) tr.setLocalScale(sampleKeys(t.scale, time));
    }
}

// ---------------------------------------------------------------------------------------------
// The JSON form

namespace {

using engine::Json;

// Checks JSON values and copies them out. Each failing check writes the place and the reason into
// the caller's string and returns false, so callers pass the false straight up. The string is held
// by reference and must outlive the reader.
class ClipReader {
public:
    explicit ClipReader(std::string& error) : error_(error) {}

    bool fail(const std::string& where, const std::string& what) {
        error_ = (where.empty() ? std::string("/") : where) + ": " + what;
        return false;
    }

    bool number(Json v, const std::string& where, float& out) {
        if (!v || !v.isNumber()) return fail(where, "expected a number");
        out = static_cast<float>(v.asNumber());
        return true;
    }

    // [x, y, z] or [x, y, z, w].
    bool vector(Json v, const std::string& where, std::size_t n, float* out) {
        if (!v || !v.isArray() || v.size() != n) {
            return fail(where, "expected an array of " + std::to_string(n) + " numbers");
        }
        // Numbers ahead of a bad one are already in `out` when this fails, so `out` is meaningful
        // only on success.
        for (std::size_t i = 0; i < n; ++i) {
            if (!number(v.at(i), where + "/" + std::to_string(i), out[i])) return false;
        }
        return true;
    }

    // Reads a list of keys and calls `add` for each one as soon as it passes its checks. `n` is
    // the count of numbers in a value and may be at most 4, the size of the buffer. Keys before a
    // bad one have been added by then; parse() discards the whole clip in that case.
    template <class Add>
    bool keys(Json list, const std::string& where, std::size_t n, Add add) {
        if (!list.isArray()) return fail(where, "expected an array of keys");
        // Below any allowed time, so a first key at 0 passes the test for increasing times.
        float previous = -1.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const Json k = list.at(i);
            if (!k.isObject() || !k.find("time") || !k.find("value")) {
                return fail(at, "a key needs \"time\" and \"value\"");
            }
            float time = 0.0f;
            float v[4] = {0, 0, 0, 0};
            if (!number(k.find("time"), at + "/time", time)) return false;
            if (time < 0.0f) return fail(at + "/time", "key times cannot be negative");
            // Equal times are refused too: 0, 0.5, 0.5 fails at index 2. The comparison is between
            // floats, so times that differ only beyond float precision count as equal.
            if (time <= previous) return fail(at + "/time", "key times must increase");
            previous = time;
            if (!vector(k.find("value"), at + "/value", n, v)) return false;
            add(time, v);
        }
        return true;
    }

    // Misspelt fields would otherwise leave a part of the pose silently unanimated.
    static bool known(std::string_view key, bool topLevel) {
        static const char* const trackKeys[] = {"position", "euler", "rotation", "scale"};
        static const char* const clipKeys[] = {"name", "length", "wrap", "tracks"};
        for (const char* k : trackKeys) {
            if (key == k) return true;
        }
        if (topLevel) {
            for (const char* k : clipKeys) {
                if (key == k) return true;
            }
            return false;
        }
        // "path" belongs to the entries of "tracks" alone; at the top level it is an unknown
        // field, as "name" or "wrap" is inside an entry.
        return key == "path";
    }

    bool track(Json j, const std::string& where, AnimationTrack& t, bool topLevel) {
        // Looks at the keys already in `t` as well as at the fields of `j`, because entries with
        // the same path share one track: "euler" in one entry and "rotation" in a later one must
        // fail here, before rotationKey() asserts.
        if ((j.find("euler") || !t.euler.empty()) && (j.find("rotation") || !t.rotation.empty())) {
            return fail(where, "a track has \"euler\" or \"rotation\" keys, not both");
        }
        for (std::size_t m = 0; m < j.size(); ++m) {
            const Json value = j.at(m);
            const std::string_view key = value.key();
            const std::string at = where + "/" + std::string(key);
            bool ok = true;
            if (!known(key, topLevel)) return fail(at, "unknown field");
            if (key == "position") {
                ok = keys(value, at, 3, [&](float time, const float* v) {
                    t.positionKey(time, {v[0], v[1], v[2]});
                });
            } else if (key == "euler") {
                ok = keys(value, at, 3, [&](float time, const float* v) {
                    t.eulerKey(time, {v[0], v[1], v[2]});
                });
            } else if (key == "rotation") {
                ok = keys(value, at, 4, [&](float time, const float* v) {
                    // The file stores x, y, z, w but the glm constructor takes w first: [0, 0, 0,
                    // 1] becomes quat(1, 0, 0, 0), no rotation.
                    t.rotationKey(time, glm::quat(v[3], v[0], v[1], v[2]));
                });
            } else if (key == "scale") {
                ok = keys(value, at, 3, [&](float time, const float* v) {
                    t.scaleKey(time, {v[0], v[1], v[2]});
                });
            }
            if (!ok) return false;
        }
        return true;
    }

private:
    std::string& error_;
};

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view text, std::string defaultName,
                                                    std::string& error) {
    JsonDoc doc;
    std::string parseError;
    if (!doc.parse(text, parseError)) {
        error = "not valid JSON: " + parseError;
        return nullptr;
    }
    const Json j = doc.root();
    ClipReader r(error);
    if (!j.isObject()) {
        r.fail("", "expected an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(std::move(defaultName));
    if (const Json name = j.find("name")) {
        if (!name.isString()) {
            r.fail("/name", "expected a string");
            return nullptr;
        }
        clip->name_ = std::string(name.asString());
    }
    if (const Json w = j.find("wrap")) {
        // A value that is not a string becomes an empty view, which matches neither word and ends
        // in the same error.
        const std::string_view wrap = w.isString() ? w.asString() : std::string_view{};
        if (wrap == "once") {
            clip->wrap_ = WrapMode::Once;
        } else if (wrap == "loop") {
            clip->wrap_ = WrapMode::Loop;
        } else {
            r.fail("/wrap", "expected \"once\" or \"loop\"");
            return nullptr;
        }
    }
    if (const Json lengthValue = j.find("length")) {
        float length = 0.0f;
        if (!r.number(lengthValue, "/length", length)) return nullptr;
        if (length < 0.0f) {
            r.fail("/length", "cannot be negative");
            return nullptr;
        }
        clip->length_ = length;
    }
    // The clip is still empty, so track() puts the object's own track at index 0, whether or not
    // the top level has keys. The map below starts with the empty path at 0 for that reason, and
    // an entry without a "path" adds its keys to this track.
    if (!r.track(j, "", clip->track(), true)) return nullptr;
    // Where each path's track is, so a file of many tracks reads in linear time.
    std::unordered_map<std::string, std::size_t> trackAt{{std::string(), 0}};
    if (const Json tracks = j.find("tracks")) {
        if (!tracks.isArray()) {
            r.fail("/tracks", "expected an array of tracks");
            return nullptr;
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string at = "/tracks/" + std::to_string(i);
            const Json t = tracks.at(i);
            if (!t.isObject()) {
                r.fail(at, "expected an object");
                return nullptr;
            }
            std::string path;
            if (const Json p = t.find("path")) {
                if (!p.isString()) {
                    r.fail(at + "/path", "expected a string");
                    return nullptr;
                }
                path = std::string(p.asString());
            }
            // The index offered is the one a new track will get: the first new path gets 1. A path
            // seen before keeps its old index and nothing is pushed. Indices are stored because
            // push_back can move the tracks, which would break pointers to them.
            const auto [found, added] = trackAt.try_emplace(path, clip->tracks_.size());
            if (added) clip->tracks_.push_back(AnimationTrack{std::move(path), {}, {}, {}, {}});
            if (!r.track(t, at, clip->tracks_[found->second], false)) return nullptr;
        }
    }
    // The shorthand track stays only when the top level had keys.
    std::erase_if(clip->tracks_, [](const AnimationTrack& t) {
        // Entries of "tracks" whose lists are all empty go too. This has to follow the loop, since
        // erasing shifts the indices in `trackAt`.
        return t.position.empty() && t.euler.empty() && t.rotation.empty() && t.scale.empty();
    });
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::string& path,
                                                       std::string& error) {
    std::string text;
    if (!readTextFile(path, text, error)) return nullptr;
    // The stem is the name unless the JSON gives one: "anim/fire.json" yields "fire".
    return parse(text, std::filesystem::path(path).stem().string(), error);
}

namespace {

// Lets the asset library load clips through its untyped interface; the shared pointer still
// destroys the object as an AnimationClip after the conversion to void.
class AnimationClipAssetType final : public AssetType {
public:
    std::string_view name() const override { return "animation clip"; }
    std::shared_ptr<const void> load(const std::string& path, std::string& error) const override {
        return AnimationClip::loadFile(path, error);
    }
};

}  // namespace

const AssetType& AnimationClip::assetType() {
    // Built on the first call and shared by later ones, so the reference stays valid until the
    // program exits.
    static const AnimationClipAssetType type;
    return type;
}

}  // namespace engine
