#pragma once
// A mesh uploaded to the GPU: positions, normals and uvs at attribute locations 0, 1 and 2.
// Needs a current GL context for its whole life. Attribute locations from 3 up are free for
// per-instance data.

#include <cstdint>

#include "engine/render/MeshBuilder.h"

namespace engine {

class Mesh {
public:
    explicit Mesh(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void draw() const;
    // Binds the mesh's vertex array, for per-instance attributes to join it.
    void bind() const;
    // `count` copies of the bound mesh, one per instance of the instance attributes.
    void drawInstances(int count) const;
    std::size_t indexCount() const { return indexCount_; }
    // A sphere around every vertex, in the mesh's own space.
    const glm::vec3& boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    // The farthest any vertex lies from the y axis, about which round shapes are built.
    float axisRadius() const { return axisRadius_; }

private:
    unsigned int vao_ = 0;
    unsigned int buffers_[2] = {0, 0};
    std::size_t indexCount_ = 0;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    float axisRadius_ = 0.0f;
};

}  // namespace engine
