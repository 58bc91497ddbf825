#pragma once
// A mesh uploaded to the GPU: positions, normals and uvs at attribute locations 0, 1 and 2.
// Needs a current GL context for its whole life.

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
    std::size_t indexCount() const { return indexCount_; }

private:
    unsigned int vao_ = 0;
    unsigned int buffers_[2] = {0, 0};
    std::size_t indexCount_ = 0;
};

}  // namespace engine
