#pragma once
// The picture download every promotion picture goes through: fetch an address from a
// configuration document and put the picture on an image widget.
//
// The address is an http or https one, or a path relative to the configuration server (which
// then takes the server's scheme, so the shipped documents can name the pictures shipped beside
// them). The picture goes on the widget only when it arrived whole, within 8 MiB, and its first
// bytes say PNG or JPEG of at most 4096 x 4096 pixels; anything else leaves the widget's authored
// picture. Several run at once and each ends on its own.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace game {

// A routine for the component that starts it; `server` is the configuration server's base.
engine::Routine downloadPicture(engine::World& world, std::string server, std::string url,
                                engine::Handle<engine::Image> target);

}  // namespace game
