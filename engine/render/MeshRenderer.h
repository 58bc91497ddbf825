#pragma once
// Draws a procedural shape with a material, so scene files can author props without model
// files. Transparent meshes (glass) are drawn after opaque ones, back to front.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

class Mesh;
struct Texture;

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
    // they can share one mesh.
    void meshKey(std::string& out) const;
    // Boxes, planes, spheres and cylinders are one shape at unit size, stretched: the shape
    // at unit size into `unit` and the stretch into `scale`. False for shapes that do not
    // stretch (capsules, lathes) or sizes a stretch cannot make (zero or negative).
    bool unitShape(MeshRenderer& unit, glm::vec3& scale) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderLists;
    friend class Renderer;

    // What a renderer resolved the fields to, and the fields it resolved, so a frame that
    // finds them unchanged resolves nothing.
    struct Resolved {
        std::uint64_t renderer = 0;  // the renderer's serial; 0 before any
        MeshShape shape = MeshShape::Box;
        glm::vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int segments = 0;
        std::vector<glm::vec2> profile;
        std::string texture;
        bool transparent = false;
        const Mesh* mesh = nullptr;  // null: nothing to draw
        glm::vec3 scale{1.0f};       // stretches `mesh` into the shape
        // The shape with fewer segments, coarsest last, each drawn instead of `mesh` while the
        // shape's round part spans at most `maxPixels` in radius on the screen.
        struct Coarser {
            const Mesh* mesh = nullptr;
            float maxPixels = 0.0f;
        };
        std::array<Coarser, 2> coarser{};
        // What follows from the world pose, kept while the transform's worldVersion stays
        // `poseVersion`: most props stand still from frame to frame.
        bool posed = false;
        std::uint32_t poseVersion = 0;
        glm::mat4 model{1.0f};   // the world matrix times `scale`
        glm::mat3 normal{1.0f};  // the inverse transpose of its 3x3 part
        glm::vec3 centre{0.0f};  // of the mesh's bounding sphere, in the world
        float stretch = 1.0f;    // the longest of the model's axes
        const Texture* picture = nullptr;
    };
    bool resolvedBy(std::uint64_t renderer) const {
        const Resolved& r = resolved_;
        return r.renderer == renderer && r.shape == shape && r.size == size && r.radius == radius &&
               r.height == height && r.segments == segments &&
               (shape != MeshShape::Lathe || r.profile == profile) && r.texture == texture &&
               r.transparent == transparent;
    }

    mutable Resolved resolved_;
    int renderSlot_ = -1;
};

}  // namespace engine
