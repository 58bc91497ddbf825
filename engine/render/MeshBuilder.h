#pragma once
// Procedural meshes: the game's props are built from these shapes rather than model files.
// Every shape is centred on its origin (a lathe revolves its profile about the y axis) and its
// triangles wind so that (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

namespace meshes {

MeshData box(const glm::vec3& size);
// A flat square in the xz plane facing +y.
MeshData plane(float width, float depth);
MeshData sphere(float radius, int segments);
MeshData cylinder(float radius, float height, int segments);
// A cylinder with hemispherical ends; `height` is the whole length, ends included.
MeshData capsule(float radius, float height, int segments);
// Revolves a profile of (radius, y) points, bottom to top, about the y axis. Points with radius
// zero close the shape there. Fewer than two points make an empty mesh.
MeshData lathe(const std::vector<glm::vec2>& profile, int segments);

}  // namespace meshes
}  // namespace engine
