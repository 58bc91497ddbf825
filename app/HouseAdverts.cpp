/*
 * Loads advert posters and card words from a JSON file and hands them to the world's advert
 * service. readHouseAdverts builds a plain value out of the parsed document, falling back member
 * by member where something is missing, and useHouseAdverts moves that value into the service if
 * it is of the right kind. The two steps share no state besides the value passed between them.
 */
#include "app/HouseAdverts.h"

#include <optional>
#include <utility>

#include "engine/ads/HouseAds.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonDoc.h"

namespace app {
namespace {

// A missing member and one that is not a string both give an empty string, without a warning. The
// text is copied out, so the result does not depend on the parsed document.
std::string textOf(engine::Json object, std::string_view key) {
    const engine::Json v = object.find(key);
    return v && v.isString() ? std::string(v.asString()) : std::string();
}

// A colour member; `fallback` (and a warning) when it is missing or not "#rrggbb[aa]".
engine::Color colourOf(engine::Json object, std::string_view key, engine::Color fallback,
                       const std::string& path) {
    const engine::Json v = object.find(key);
    const std::optional<engine::Color> c =
        v && v.isString() ? engine::colorFromHex(v.asString()) : std::nullopt;
    if (c) return *c;
    engine::log::warn("ads:: " + path + ": a poster's " + std::string(key) +
                      " is not a colour \"#rrggbb\"");
    return fallback;
}

}  // namespace

HouseAdverts readHouseAdverts(const std::string& path) {
    HouseAdverts out;
    std::string text;
    std::string error;
    engine::JsonDoc doc;
    // The checks run in this order because each needs the one before. An unreadable file leaves
    // `error` empty, and the warning then names the path alone.
    if (!engine::readTextFile(path, text) || !doc.parse(text, error) || !doc.root().isObject()) {
        engine::log::warn("ads:: cannot read the house adverts " + path +
                          (error.empty() ? "" : ": " + error) + "; the cards stay plain");
        return out;
    }
    const engine::Json root = doc.root();
    out.words = {.button = textOf(root, "button"),
                 .tag = textOf(root, "tag"),
                 .videoTitle = textOf(root, "video"),
                 .countdown = textOf(root, "countdown"),
                 .buttonWord = textOf(root, "buttonWord"),
                 .tagWord = textOf(root, "tagWord"),
                 .countdownWord = textOf(root, "countdownWord")};
    const engine::Json posters = root.find("posters");
    // Without a "posters" array the loop does not run, and the words read above are still
    // returned.
    for (std::size_t i = 0; posters && posters.isArray() && i < posters.size(); ++i) {
        const engine::Json p = posters.at(i);
        if (!p.isObject()) continue;
        // A default poster supplies the fallback colours, so one bad colour costs that colour and
        // not the poster.
        const engine::AdPoster plain;
        out.posters.push_back(
            {textOf(p, "title"), textOf(p, "tagline"), colourOf(p, "panel", plain.panel, path),
             colourOf(p, "backdrop", plain.backdrop, path),
             colourOf(p, "accent", plain.accent, path), textOf(p, "taglineWord")});
    }
    return out;
}

void useHouseAdverts(engine::World& world, HouseAdverts adverts) {
    // The cast gives null both when no advert service is found and when it is of another kind; the
    // adverts are then dropped.
    auto* house = dynamic_cast<engine::HouseAds*>(world.services().find<engine::Ads>());
    if (house == nullptr) return;
    house->setContent(std::move(adverts.posters), std::move(adverts.words));
}

}  // namespace app
