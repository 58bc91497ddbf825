#pragma once
// Draws a procedural shape with a material, so scene files can author props without model
// files. Transparent meshes (glass) are drawn after opaque ones, back to front.

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Lathe };

template <>
struct EnumTraits<MeshShape> {
    static constexpr std::string_view name = "MeshShape";
    static constexpr std::array<EnumEntry, 6> entries{
        {{"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Lathe", 5}}};
};

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};            // box; a plane uses x and z
    float radius = 0.5f;             // sphere, cylinder, capsule
    float height = 1.0f;             // cylinder, capsule
    int segments = 24;               // around the round shapes
    std::vector<glm::vec2> profile;  // lathe: (radius, y) points, bottom to top
    Color color;
    std::string texture;  // a picture inside the asset folder; empty for none
    bool transparent = false;
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    int layer = 0;  // cameras draw the layers in their culling mask

    static void describe(TypeBuilder<MeshRenderer>& t);

    // The geometry the fields describe.
    MeshData buildMesh() const;
    // Writes into `out` a key equal for renderers whose fields describe the same geometry, so
    // they can share one mesh. Reuses the string's storage: the renderer asks every frame.
    void meshKey(std::string& out) const;
};

}  // namespace engine
