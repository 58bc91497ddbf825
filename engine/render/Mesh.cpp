/*
 * Uploads a MeshData as one interleaved vertex buffer and one index buffer tied together by a
 * vertex array, and measures its bounds on the way. The constructor does all of this, so drawing
 * later needs just the vertex array and the index count. draw binds the vertex array itself, while
 * drawInstances relies on an earlier bind, which leaves room to attach per-instance attributes in
 * between.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

namespace engine {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

}  // namespace

// Normals and uvs must be at least as long as positions, because one index reads all three.
Mesh::Mesh(const MeshData& data) : indexCount_(data.indices.size()) {
    if (!data.positions.empty()) {
        // Seeding from a real vertex keeps the origin out of the box: x from 2 to 6 gives centre
        // 4, not 3.
        glm::vec3 lo = data.positions.front(), hi = lo;
        for (const glm::vec3& p : data.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        boundsCenter_ = (lo + hi) * 0.5f;
        // A second pass, since distances need the finished centre; axisRadius_ is measured from x
        // = z = 0 instead.
        for (const glm::vec3& p : data.positions) {
            boundsRadius_ = std::max(boundsRadius_, glm::distance(p, boundsCenter_));
            axisRadius_ = std::max(axisRadius_, std::sqrt(p.x * p.x + p.z * p.z));
        }
    }
    std::vector<Vertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], data.normals[i], data.uvs[i]};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(2, buffers_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must already be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

Mesh::~Mesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(2, buffers_);
}

void Mesh::bind() const {
    glBindVertexArray(vao_);
}

void Mesh::drawInstances(int count) const {
    if (indexCount_ == 0 || count <= 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT,
                            nullptr, count);
}

void Mesh::draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
