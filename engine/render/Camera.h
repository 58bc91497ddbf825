#pragma once
// A camera: where the scene is seen from and how wide. The renderer draws every enabled camera
// in order of depth (the gun's own camera draws over the scene camera); the game asks cameras
// for the rays under screen points.
//
// Looks along its object's +z, with +y up. Screen points are pixels, origin top left.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    float depth = 0.0f;           // higher draws later, on top
    bool clearDepthOnly = false;  // draw over what earlier cameras drew (a weapon camera)
    Color background{0.2f, 0.25f, 0.3f, 1.0f};
    int cullingMask = -1;  // bit n set: draws the meshes of layer n (the gun has its own)

    static void describe(TypeBuilder<Camera>& t);

    void onEnable() override;
    void onDisable() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main(World& world);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // The ray from the camera through a screen point of a screen `screenSize` pixels large.
    Ray screenPointToRay(glm::vec2 point, glm::vec2 screenSize) const;
    // The ray through a viewport point (0..1 each way, origin bottom left).
    Ray viewportPointToRay(glm::vec2 viewport) const;
    // Where a world point lands on the screen (pixels, origin top left) and its distance in
    // front of the camera (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;

private:
    friend class RenderLists;
    int renderSlot_ = -1;  // in the world's render lists while enabled
};

// Registers the camera, light and mesh renderer components under the names scene files use.
void registerRenderComponents();

}  // namespace engine
