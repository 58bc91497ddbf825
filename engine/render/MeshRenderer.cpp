/*
 * Turns a renderer's authored fields into geometry, either directly through buildMesh or as a unit
 * shape plus a stretch through unitShape. meshKey reduces the same fields to text, so that equal
 * descriptions can be matched without building anything. Enabling and disabling enter the
 * component in its world's renderer list and take it out again.
 */
#include "engine/render/MeshRenderer.h"

#include <cstdio>

#include "engine/render/detail/RenderLists.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape);
    t.field("size", &MeshRenderer::size);
    t.field("radius", &MeshRenderer::radius);
    t.field("height", &MeshRenderer::height);
    t.field("segments", &MeshRenderer::segments);
    t.field("profile", &MeshRenderer::profile);
    t.field("color", &MeshRenderer::color);
    t.field("texture", &MeshRenderer::texture);
    t.field("transparent", &MeshRenderer::transparent);
    t.field("emissive", &MeshRenderer::emissive);
    t.field("layer", &MeshRenderer::layer);
}

MeshData MeshRenderer::buildMesh() const {
    switch (shape) {
        case MeshShape::Box:
            return meshes::box(size);
        case MeshShape::Sphere:
            return meshes::sphere(radius, segments);
        case MeshShape::Cylinder:
            return meshes::cylinder(radius, height, segments);
        case MeshShape::Capsule:
            return meshes::capsule(radius, height, segments);
        case MeshShape::Plane:
            return meshes::plane(size.x, size.z);
        case MeshShape::Lathe:
            return meshes::lathe(profile, segments);
    }
    // Reached only when shape holds a value outside the enum; the result is an empty mesh.
    return {};
}

void MeshRenderer::onEnable() {
    RenderLists::add(RenderLists::of(world()).renderers, this, renderSlot_);
}

void MeshRenderer::onDisable() {
    RenderLists::remove(RenderLists::of(world()).renderers, renderSlot_);
}

// A cylinder of radius 0.5 and height 2 becomes a unit cylinder with scale (0.5, 2, 0.5). On
// false, unit is untouched, but scale may already hold the rejected sizes.
bool MeshRenderer::unitShape(MeshRenderer& unit, glm::vec3& scale) const {
    switch (shape) {
        case MeshShape::Box:
            scale = size;
            break;
        case MeshShape::Plane:
            // A plane has no thickness, so y stays 1 and size.y cannot fail the positive check
            // below.
            scale = {size.x, 1.0f, size.z};
            break;
        case MeshShape::Sphere:
            scale = glm::vec3(radius);
            break;
        case MeshShape::Cylinder:
            scale = {radius, height, radius};
            break;
        case MeshShape::Capsule:
        case MeshShape::Lathe:
            return false;
    }
    // A flattened or mirrored stretch would break the normals or turn the faces inside out.
    if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f)) return false;
    unit.shape = shape;
    unit.size = glm::vec3(1.0f);
    unit.radius = 1.0f;
    unit.height = 1.0f;
    // Stretching cannot change how finely a round shape is divided, so the segment count carries
    // over.
    unit.segments = segments;
    return true;
}

void MeshRenderer::meshKey(std::string& out) const {
    char buf[96];
    out.clear();
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
            // The leading shape number keeps a box and a plane of equal size apart.
            std::snprintf(buf, sizeof buf, "%d %g %g %g", static_cast<int>(shape), size.x, size.y,
                          size.z);
            break;
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
        case MeshShape::Capsule:
            // A default sphere gives "1 0.5 1 24".
            std::snprintf(buf, sizeof buf, "%d %g %g %d", static_cast<int>(shape), radius, height,
                          segments);
            break;
        case MeshShape::Lathe:
            std::snprintf(buf, sizeof buf, "%d %d", static_cast<int>(shape), segments);
            out += buf;
            // A profile has no fixed length, so each point is appended through buf in turn, as in
            // "5 24 0.5,0 0.5,1".
            for (const glm::vec2& p : profile) {
                std::snprintf(buf, sizeof buf, " %g,%g", p.x, p.y);
                out += buf;
            }
            return;
    }
    out += buf;
}

}  // namespace engine
