#pragma once
// The picture download every promotion picture goes through: fetch an address from a
// configuration document and put the picture on an image widget.
//
// The address is an http or https one, or a path relative to the configuration server (which
// then takes the server's scheme, so the shipped documents can name the pictures shipped beside
// them). The picture goes on the widget only when it arrived whole, within 8 MiB, and its first
// bytes say PNG or JPEG of at most 4096 x 4096 pixels; anything else leaves the widget's authored
// picture. Several run at once and each ends on its own.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Download;
class Image;
class World;
}  // namespace engine

namespace game {

// The downloads one component started; it polls them once a frame.
class PictureDownloads {
public:
    // `server` is the configuration server's base address.
    void start(engine::World& world, const std::string& server, const std::string& url,
               engine::Handle<engine::Image> target);
    // Puts the pictures whose downloads ended on their targets.
    void poll();
    std::size_t inFlight() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<engine::Download> download;
        engine::Handle<engine::Image> target;
    };
    std::vector<Pending> pending_;
};

}  // namespace game
