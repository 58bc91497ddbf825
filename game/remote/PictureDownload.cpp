#include "game/remote/PictureDownload.h"

#include <memory>
#include <span>
#include <vector>

#include "engine/core/MemoryPictures.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/render/PictureFile.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

constexpr std::size_t kMaxPictureBytes = std::size_t{8} << 20;

}  // namespace

engine::Routine downloadPicture(engine::World& world, std::string server, std::string url,
                                engine::Handle<engine::Image> target) {
    engine::Net* net = engine::Net::find(world);
    if (net == nullptr || url.empty()) co_return;
    engine::DownloadLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    // Only a path below the configured server inherits its scheme (a file one for the shipped
    // documents); an address the document spells out in full must be a web one.
    const bool relative = engine::schemeOf(url).empty();
    const std::string address = relative ? engine::resolveAddress(server, url) : url;
    limits.allowFile = relative && engine::schemeOf(server) == "file";
    const std::shared_ptr<engine::Download> www = net->fetch(address, limits);
    co_await engine::waitFor(www);
    if (!www->ok()) co_return;
    const std::string& body = www->body();
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    engine::PictureHeader header;
    std::string error;
    if (!engine::readPictureHeader(std::span(bytes, body.size()), header, error)) {
        engine::log::info("picture download:: " + address + " " + error + "; not shown");
        co_return;
    }
    engine::Image* image = target.get();
    if (image == nullptr) co_return;
    image->sprite = engine::MemoryPictures::of(world).add(
        std::vector<unsigned char>(bytes, bytes + body.size()));
    // The whole picture, its own colours.
    image->color = engine::Color{1.0f, 1.0f, 1.0f, image->color.a};
}

}  // namespace game
