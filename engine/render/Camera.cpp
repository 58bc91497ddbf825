/*
 * Builds the camera's matrices, converts between screen pixels and world space, and keeps cameras
 * and lights in the world's render lists while they are enabled. The screen conversions work from
 * the transform and fieldOfView directly and not from the matrices, so a change of axis convention
 * or projection has to be made in both places or picking will no longer match the picture.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/RenderLists.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClip", &Camera::nearClip);
    t.field("farClip", &Camera::farClip);
    t.field("depth", &Camera::depth);
    t.field("clearDepthOnly", &Camera::clearDepthOnly);
    t.field("background", &Camera::background);
    t.field("cullingMask", &Camera::cullingMask);
}

void Camera::onEnable() {
    RenderLists::add(RenderLists::of(world()).cameras, this, renderSlot_);
}

void Camera::onDisable() {
    RenderLists::remove(RenderLists::of(world()).cameras, renderSlot_);
}

void Light::onEnable() {
    RenderLists::add(RenderLists::of(world()).lights, this, renderSlot_);
}

void Light::onDisable() {
    RenderLists::remove(RenderLists::of(world()).lights, renderSlot_);
}

// A tagged camera ends the search at once. Otherwise the fallback depends on the order in which
// findObjectsOfType returns the cameras.
Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

glm::mat4 Camera::viewMatrix() const {
    // Our frame (+x right, +y up, +z forward) is left-handed; GL's view space looks down -z.
    // Mirroring z maps one onto the other, and turns the winding of triangles around, which the
    // renderer accounts for when it culls faces.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = transform();
    // Scale is left out on purpose of the formula: only position and rotation enter, so a scaled
    // object does not distort the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A point 5 units ahead has z = 5 after the inverse and -5 after the flip, which is in front
    // of the camera for GL.
    return flip * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // An aspect of zero or less, as with a screen of no size, becomes 1 so that the projection
    // does not divide by zero.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip,
                            farClip);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    // Works for any aspect once the caller scales x; with no screen, assume 16:9.
    return screenPointToRay({viewport.x * 1920.0f, (1.0f - viewport.y) * 1080.0f},
                            {1920.0f, 1080.0f});
}

Ray Camera::screenPointToRay(glm::vec2 point, glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float ndcX = screenSize.x > 0.0f ? point.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    // Pixel y grows downwards and NDC y upwards, hence the reversal. On a 1920x1080 screen with a
    // 60 degree field of view, point (1920, 0) gives NDC (1, 1) and a local direction of about
    // (1.026, 0.577, 1) before normalising.
    const float ndcY = screenSize.y > 0.0f ? 1.0f - point.y / screenSize.y * 2.0f : 0.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    const Transform& t = transform();
    Ray ray;
    ray.origin = t.position();
    ray.direction = glm::normalize(t.rotation() * local);
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane would divide by zero. The zeros returned also look like
    // the top left pixel, so callers should test that z is positive before using x and y. Behind
    // the camera z is negative and x and y come out mirrored.
    if (local.z == 0.0f) return {0.0f, 0.0f, 0.0f};
    const float ndcX = local.x / (local.z * tanHalf * aspect);
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, local.z};
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("type", &Light::type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
}

void registerRenderComponents() {
    componentRegistry().add<Camera>("Camera");
    componentRegistry().add<Light>("Light");
    componentRegistry().add<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
