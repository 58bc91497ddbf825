// The procedural shapes have the extents asked for, unit normals pointing out of the surface and
// triangles wound to match them (the renderer culls by winding).

#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::MeshData;
namespace meshes = engine::meshes;

struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

Extent extentOf(const MeshData& m) {
    Extent e;
    for (const glm::vec3& p : m.positions) {
        e.lo = glm::min(e.lo, p);
        e.hi = glm::max(e.hi, p);
    }
    return e;
}

TEST(MeshBuilder, ShapesHaveTheirSizeAndFaceOutwards) {
    const struct {
        const char* what;
        MeshData mesh;
        glm::vec3 half;  // half the extent along each axis
    } cases[] = {
        {"box", meshes::box({2, 4, 6}), {1, 2, 3}},
        {"sphere", meshes::sphere(1.5f, 16), {1.5f, 1.5f, 1.5f}},
        {"cylinder", meshes::cylinder(0.5f, 3, 12), {0.5f, 1.5f, 0.5f}},
        {"capsule", meshes::capsule(0.5f, 3, 12), {0.5f, 1.5f, 0.5f}},
        {"bottle",
         meshes::lathe({{0, -1}, {0.4f, -1}, {0.4f, 0.3f}, {0.1f, 0.8f}, {0.1f, 1}}, 16),
         {0.4f, 1, 0.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshData& m = c.mesh;
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        const Extent e = extentOf(m);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(e.hi[axis], c.half[axis], 1e-3f);
            EXPECT_NEAR(e.lo[axis], -c.half[axis], 1e-3f);
        }
        for (const glm::vec3& n : m.normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Every shape here is star-shaped about its centre: faces must point away from it.
        int inward = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            cc = m.positions[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, cc - a);
            if (glm::dot(face, face) < 1e-12f) continue;
            if (glm::dot(face, (a + b + cc) / 3.0f) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshBuilder, DegenerateInputsMakeEmptyOrMinimalMeshes) {
    EXPECT_EQ(meshes::lathe({}, 16).triangleCount(), 0u);
    EXPECT_EQ(meshes::lathe({{0.5f, 0}}, 16).triangleCount(), 0u);
    // Too few segments are raised to a triangle's worth.
    EXPECT_GT(meshes::sphere(1, 0).triangleCount(), 0u);
    // A plane is two triangles facing up.
    const MeshData p = meshes::plane(2, 2);
    ASSERT_EQ(p.triangleCount(), 2u);
    const glm::vec3 face = glm::cross(p.positions[p.indices[1]] - p.positions[p.indices[0]],
                                      p.positions[p.indices[2]] - p.positions[p.indices[0]]);
    EXPECT_GT(face.y, 0.0f);
}

}  // namespace
