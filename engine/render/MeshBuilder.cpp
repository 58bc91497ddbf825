#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::meshes {

namespace {

constexpr int kMinSegments = 3;

void addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Two triangles over a quad whose corners run a, b, c, d counter-clockwise seen from outside
// in our left-handed frame (so that (b - a) x (c - a) points outwards).
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Makes every triangle's winding agree with its vertex normals; the surface generators below
// only have to get the normals right, which is far easier to see than a winding.
void orientTriangles(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        const glm::vec3 n =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A grid of rings revolved about y: ring r is profile point r, with its own normal.
MeshData revolve(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& normals,
                 int segments) {
    MeshData m;
    segments = std::max(segments, kMinSegments);
    const std::size_t rings = points.size();
    for (std::size_t r = 0; r < rings; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            const float cs = std::cos(angle), sn = std::sin(angle);
            const glm::vec3 p{points[r].x * cs, points[r].y, points[r].x * sn};
            glm::vec3 n{normals[r].x * cs, normals[r].y, normals[r].x * sn};
            if (glm::dot(n, n) > 0.0f) n = glm::normalize(n);
            addVertex(
                m, p, n,
                {u, rings > 1 ? static_cast<float>(r) / static_cast<float>(rings - 1) : 0.0f});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings; ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            // Skip the degenerate half of quads that meet the axis.
            if (points[r].x == 0.0f && points[r + 1].x == 0.0f) continue;
            if (points[r].x == 0.0f) {
                m.indices.insert(m.indices.end(), {a, c, d});
            } else if (points[r + 1].x == 0.0f) {
                m.indices.insert(m.indices.end(), {a, b, c});
            } else {
                addQuad(m, a, b, c, d);
            }
        }
    }
    orientTriangles(m);
    return m;
}

// A flat disc at height y facing `up` (+1) or down (-1), as its own vertices so its normals stay
// flat.
void addCap(MeshData& m, float radius, float y, float up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    addVertex(m, {0.0f, y, 0.0f}, {0.0f, up, 0.0f}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float angle =
            static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const float cs = std::cos(angle), sn = std::sin(angle);
        addVertex(m, {radius * cs, y, radius * sn}, {0.0f, up, 0.0f},
                  {0.5f + 0.5f * cs, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = centre + 1 + static_cast<std::uint32_t>(s);
        m.indices.insert(m.indices.end(), {centre, i, i + 1});
    }
}

}  // namespace

MeshData box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            addVertex(m, (f[0] + f[1] * c.x + f[2] * c.y) * h, f[0],
                      {(c.x + 1.0f) * 0.5f, (c.y + 1.0f) * 0.5f});
        }
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    orientTriangles(m);
    return m;
}

MeshData plane(float width, float depth) {
    MeshData m;
    const float hx = width * 0.5f, hz = depth * 0.5f;
    addVertex(m, {-hx, 0, -hz}, {0, 1, 0}, {0, 0});
    addVertex(m, {hx, 0, -hz}, {0, 1, 0}, {1, 0});
    addVertex(m, {hx, 0, hz}, {0, 1, 0}, {1, 1});
    addVertex(m, {-hx, 0, hz}, {0, 1, 0}, {0, 1});
    addQuad(m, 0, 1, 2, 3);
    orientTriangles(m);
    return m;
}

MeshData sphere(float radius, int segments) {
    segments = std::max(segments, kMinSegments);
    const int rings = std::max(segments / 2, 2);
    std::vector<glm::vec2> points, normals;
    for (int r = 0; r <= rings; ++r) {
        const float a = -glm::half_pi<float>() +
                        glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const glm::vec2 n{std::cos(a), std::sin(a)};
        points.push_back(r == 0 || r == rings ? glm::vec2{0.0f, n.y * radius} : n * radius);
        normals.push_back(n);
    }
    return revolve(points, normals, segments);
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, kMinSegments);
    const float h = height * 0.5f;
    MeshData m = revolve({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
    addCap(m, radius, h, 1.0f, segments);
    addCap(m, radius, -h, -1.0f, segments);
    orientTriangles(m);
    return m;
}

MeshData capsule(float radius, float height, int segments) {
    segments = std::max(segments, kMinSegments);
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    const int quarter = std::max(segments / 4, 2);
    std::vector<glm::vec2> points, normals;
    for (int half = 0; half < 2; ++half) {
        const float sign = half == 0 ? -1.0f : 1.0f;
        for (int i = 0; i <= quarter; ++i) {
            // Bottom cap from the pole up to the equator, then top cap from the equator up.
            const float t =
                static_cast<float>(half == 0 ? quarter - i : i) / static_cast<float>(quarter);
            const float a = t * glm::half_pi<float>();
            const glm::vec2 n{std::cos(a), sign * std::sin(a)};
            const bool pole = half == 0 ? i == 0 : i == quarter;
            points.push_back({pole ? 0.0f : n.x * radius, n.y * radius + sign * straight});
            normals.push_back(n);
        }
    }
    return revolve(points, normals, segments);
}

MeshData lathe(const std::vector<glm::vec2>& profile, int segments) {
    if (profile.size() < 2) return {};
    // Normals of the profile: perpendicular to its segments, averaged at inner points, pointing
    // away from the axis (or along y where the profile runs flat).
    std::vector<glm::vec2> normals(profile.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        glm::vec2 n{0.0f};
        auto edgeNormal = [&](std::size_t a, std::size_t b) {
            const glm::vec2 d = profile[b] - profile[a];
            return glm::dot(d, d) > 0.0f ? glm::normalize(glm::vec2{d.y, -d.x}) : glm::vec2{0.0f};
        };
        if (i > 0) n += edgeNormal(i - 1, i);
        if (i + 1 < profile.size()) n += edgeNormal(i, i + 1);
        normals[i] = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec2{1.0f, 0.0f};
    }
    return revolve(profile, normals, segments);
}

}  // namespace engine::meshes
