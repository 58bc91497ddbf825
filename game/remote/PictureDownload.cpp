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

// Starts the fetch; null when there is nothing to fetch or no network service.
std::shared_ptr<engine::Download> startFetch(engine::World& world, const std::string& server,
                                             const std::string& url) {
    engine::Net* net = engine::Net::find(world);
    if (net == nullptr || url.empty()) return nullptr;
    engine::DownloadLimits limits;
    limits.maxBytes = kMaxPictureBytes;
    // Only a path below the configured server inherits its scheme (a file one for the shipped
    // documents); an address the document spells out in full must be a web one.
    const bool relative = engine::schemeOf(url).empty();
    limits.allowFile = relative && engine::schemeOf(server) == "file";
    return net->fetch(relative ? engine::resolveAddress(server, url) : url, limits);
}

void show(const engine::Download& www, const engine::Handle<engine::Image>& target) {
    if (!www.ok()) return;
    const std::string& body = www.body();
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    engine::PictureHeader header;
    std::string error;
    if (!engine::readPictureHeader(std::span(bytes, body.size()), header, error)) {
        engine::log::info("picture download:: " + www.address() + " " + error + "; not shown");
        return;
    }
    engine::Image* image = target.get();
    if (image == nullptr) return;
    image->sprite = engine::MemoryPictures::of(image->world())
                        .add(std::vector<unsigned char>(bytes, bytes + body.size()));
    // The whole picture in its own colours.
    image->color = engine::Color{1.0f, 1.0f, 1.0f, image->color.a};
}

}  // namespace

void PictureDownloads::start(engine::World& world, const std::string& server,
                             const std::string& url, engine::Handle<engine::Image> target) {
    std::shared_ptr<engine::Download> download = startFetch(world, server, url);
    if (download) pending_.push_back({std::move(download), target});
}

void PictureDownloads::poll() {
    std::erase_if(pending_, [](const Pending& p) {
        if (!p.download->isDone()) return false;
        show(*p.download, p.target);
        return true;
    });
}

}  // namespace game
