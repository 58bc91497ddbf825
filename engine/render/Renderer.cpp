#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/DisplaySettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryPictures.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/RenderLists.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextStore.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

namespace {

// These limits must match the array sizes and loop bounds written out in kFragment; raising one
// here alone would upload past the shader's arrays.
constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;

// Round shapes far enough to cover few pixels are drawn with half or a quarter of their
// segments: a circle of r pixels drawn as an n-gon falls short of it by r (1 - cos(pi / n))
// between the corners, and a coarser mesh is used while that stays under this many pixels.
// At a quarter, a few outline pixels change and the shading by a shade or two (looked at in
// the levels' pictures at 4x; at half a pixel, long straight edges moved by a whole column).
// Never fewer segments than the minimum.
constexpr float kCoarseOutlineError = 0.25f;
constexpr int kMinCoarseSegments = 8;

bool isRound(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Cylinder ||
           shape == MeshShape::Capsule || shape == MeshShape::Lathe;
}

// Everything that differs between the objects of one batch comes per instance: the model and
// normal matrices, the material's colours and which point lights reach the object.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec3 aEmissive;
layout(location = 12) in uint aLights;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmissive;
flat out uint vLights;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vEmissive = aEmissive;
    vLights = aLights;
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per count of lights (DIRECTIONAL_LIGHTS and POINT_LIGHTS, defined before it):
// a software rasteriser computes both sides of a branch, so a light the shader only tests for
// costs as much as one it draws. The program for the world's lights is chosen each frame.
constexpr const char* kFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmissive;
flat in uint vLights;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uDirectionalDirection[2];
uniform vec3 uDirectionalColor[2];
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 outColor;

// The highlight's power of 32 as five squarings: pow() is an exp2 of a log2, which a software
// rasteriser computes slowly, for the same value.
float power32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

vec3 shade(vec3 n, vec3 toLight, vec3 toEye, vec3 light) {
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = diffuse > 0.0 ? power32(max(dot(n, normalize(toLight + toEye)), 0.0)) : 0.0;
    return light * (diffuse + 0.3 * specular);
}

vec3 point(int i, vec3 n, vec3 toEye) {
    vec3 d = uPointPosition[i] - vWorld;
    float distance = length(d);
    float falloff = clamp(1.0 - distance / max(uPointRange[i], 0.0001), 0.0, 1.0);
    return shade(n, d / max(distance, 0.0001), toEye, uPointColor[i]) * falloff * falloff;
}

void main() {
    // Untextured batches skip the fetch of the white texel: a software rasteriser pays for it.
    vec4 base = uTextured ? texture(uTexture, vUv) * vColor : vColor;
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Seen from inside (the back of glass), light the side that faces us.
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 light = uAmbient;
    // Written out light by light rather than looped: a software rasteriser runs a loop lane
    // by lane, which costs more than the lighting itself.
#if DIRECTIONAL_LIGHTS > 0
    light += shade(n, -uDirectionalDirection[0], toEye, uDirectionalColor[0]);
#endif
#if DIRECTIONAL_LIGHTS > 1
    light += shade(n, -uDirectionalDirection[1], toEye, uDirectionalColor[1]);
#endif
    // Bit i is set for the point lights given whose range reaches the object: the others add
    // nothing to any of its pixels, and whole batches of pixels skip them.
#if POINT_LIGHTS > 0
    if ((vLights & 1u) != 0u) light += point(0, n, toEye);
#endif
#if POINT_LIGHTS > 1
    if ((vLights & 2u) != 0u) light += point(1, n, toEye);
#endif
#if POINT_LIGHTS > 2
    if ((vLights & 4u) != 0u) light += point(2, n, toEye);
#endif
#if POINT_LIGHTS > 3
    if ((vLights & 8u) != 0u) light += point(3, n, toEye);
#endif
    outColor = vec4(base.rgb * light + vEmissive, base.a);
}
)";

struct Uniforms {
    int viewProjection, textured, ambient, cameraPosition;
    int directionalDirection, directionalColor;
    int pointPosition, pointColor, pointRange;
};

// The mesh program for one count of lights, and where its uniforms are.
struct LitProgram {
    std::unique_ptr<Shader> shader;
    Uniforms u{};
};
constexpr int kLitPrograms = (kMaxDirectional + 1) * (kMaxPoint + 1);

int litProgramIndex(int directional, int point) {
    return directional * (kMaxPoint + 1) + point;
}

// Every count of lights up to the most the shader takes, each program with its uniforms. Null
// with `error` set when one does not build.
std::unique_ptr<std::array<LitProgram, kLitPrograms>> buildLitPrograms(std::string& error) {
    auto programs = std::make_unique<std::array<LitProgram, kLitPrograms>>();
    for (int d = 0; d <= kMaxDirectional; ++d) {
        for (int p = 0; p <= kMaxPoint; ++p) {
            const std::string fragment = "#version 300 es\n#define DIRECTIONAL_LIGHTS " +
                                         std::to_string(d) + "\n#define POINT_LIGHTS " +
                                         std::to_string(p) + "\n" + kFragment;
            LitProgram& lit = (*programs)[static_cast<std::size_t>(litProgramIndex(d, p))];
            lit.shader = Shader::create(kVertex, fragment, error);
            if (!lit.shader) return nullptr;
            const Shader& s = *lit.shader;
            lit.u = {s.uniform("uViewProjection"),
                     s.uniform("uTextured"),
                     s.uniform("uAmbient"),
                     s.uniform("uCameraPosition"),
                     s.uniform("uDirectionalDirection"),
                     s.uniform("uDirectionalColor"),
                     s.uniform("uPointPosition"),
                     s.uniform("uPointColor"),
                     s.uniform("uPointRange")};
        }
    }
    return programs;
}

// One object's per-instance attributes, as the vertex shader reads them.
struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec3 emissive;
    std::uint32_t lights;  // bit i: point light i reaches the object
};
static_assert(sizeof(Instance) == 132, "the attribute offsets below assume this layout");

constexpr GLuint kModelAttribute = 3, kNormalAttribute = 7, kColorAttribute = 10,
                 kEmissiveAttribute = 11, kLightsAttribute = 12;

// The transpose of the inverse of the model matrix's 3x3 part. A rotation times a scale
// (orthogonal columns, what nearly every object has) needs only its columns divided by their
// squared lengths; a sheared one the full inverse.
glm::mat3 normalMatrix(const glm::mat3& m) {
    const float l0 = glm::dot(m[0], m[0]), l1 = glm::dot(m[1], m[1]), l2 = glm::dot(m[2], m[2]);
    const float eps = 1e-5f;
    const bool orthogonal = std::abs(glm::dot(m[0], m[1])) <= eps * std::sqrt(l0 * l1) &&
                            std::abs(glm::dot(m[0], m[2])) <= eps * std::sqrt(l0 * l2) &&
                            std::abs(glm::dot(m[1], m[2])) <= eps * std::sqrt(l1 * l2);
    if (orthogonal && l0 > 0.0f && l1 > 0.0f && l2 > 0.0f)
        return glm::mat3(m[0] / l0, m[1] / l1, m[2] / l2);
    return glm::transpose(glm::inverse(m));
}

// The six planes of a view-projection's frustum, facing in, normalised.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(glm::vec3(raw[i]));
            planes[i] = length > 0.0f ? raw[i] / length : glm::vec4(0, 0, 0, 1);
        }
    }
    bool seesSphere(const glm::vec3& c, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
        }
        return true;
    }
};

// Pictures come from the folders the scenes come from; a world without scenes draws none.
AssetFolders assetFoldersOf(World& world) {
    // Asked once, while the Renderer is being built, so the SceneManager has to be registered with
    // the world before that.
    if (auto* scenes = world.services().find<SceneManager>()) return scenes->assetFolders();
    return {};
}

}  // namespace

namespace {

// Where a camera looks from and how large things are drawn: `focal` pixels for one world unit
// one unit ahead.
struct View {
    glm::vec3 eye;
    glm::vec3 forward;
    float focal;
};

// Where the 3D view is drawn when the player lowered the render scale: a colour and depth target
// of the smaller size, stretched over the window afterwards.
struct ScaledTarget {
    // Zero means there is no target; the names in `buffers` count only while this is non-zero.
    GLuint fbo = 0;
    GLuint buffers[2] = {0, 0};  // colour, depth
    glm::ivec2 size{0};

    ScaledTarget() = default;
    // The struct owns GL names, and a copy would delete them a second time.
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;
    ~ScaledTarget() { release(); }

    // May be called at any time, also twice. Clearing `fbo` makes the next bind build a new
    // target.
    void release() {
        if (fbo == 0) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(2, buffers);
        fbo = 0;
        size = glm::ivec2(0);
    }
    // Binds the target, made or remade at `wanted`. False when the driver cannot have it.
    bool bind(glm::ivec2 wanted) {
        // The usual path once the size has settled. Completeness is not checked again here, so a
        // caller that got false must call release, or the next call would report the broken target
        // as good.
        if (fbo != 0 && size == wanted) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            return true;
        }
        release();
        // Renderbuffers are enough because the result is only blitted, never sampled as a texture.
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, wanted.x, wanted.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, wanted.x, wanted.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        size = wanted;
        // The new framebuffer stays bound even when this is false, so the caller has to bind its
        // own again.
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

}  // namespace

std::uint64_t gRendererSerial = 0;  // tells renderers apart in what MeshRenderers cache

struct Renderer::Impl {
    World& world;
    RenderLists& lists;
    std::unique_ptr<std::array<LitProgram, kLitPrograms>> programs;
    const LitProgram* lit = nullptr;  // the program for this frame's lights
    TextureCache textures;
    UiOverlay uiOverlay;
    std::unique_ptr<OverlayRenderer> ui;  // draws uiOverlay
    std::unordered_map<std::string, std::unique_ptr<Mesh>> meshes;
    std::unordered_map<std::string, std::unique_ptr<Mesh>> coarseMeshes;  // not in meshCount
    bool levelOfDetail = true;
    const std::uint64_t serial = ++gRendererSerial;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;  // in instances
    // Counts over the renderer's whole life, not per frame.
    int glErrorsLogged = 0;

    // An object to draw: what its batch is drawn with, and where its instance data waits.
    struct Item {
        const Mesh* mesh;
        GLuint texture;
        float distance;      // squared, from the eye to the object's origin
        std::uint32_t slot;  // into `scratch`; also breaks distance ties the same way each frame
        const MeshRenderer::Resolved* shape;
        int detail;           // 0: the shape's own mesh; n: its nth coarser one
        std::uint64_t order;  // what it is sorted by, with `slot` to break ties
    };
    // A mesh and picture some opaque items share.
    struct Group {
        const Mesh* mesh;
        GLuint texture;
        bool operator<(const Group& o) const {
            return mesh != o.mesh ? mesh < o.mesh : texture < o.texture;
        }
        bool operator==(const Group& o) const { return mesh == o.mesh && texture == o.texture; }
    };
    struct Batch {
        const Mesh* mesh;
        GLuint texture;
        std::uint32_t first, count;  // instances in `upload`
        float nearest;
    };
    // Kept between frames for their capacity, so a steady frame does not allocate for them.
    std::vector<Item> opaque, transparent;
    std::vector<Instance> scratch, upload;
    std::vector<Batch> opaqueBatches, transparentBatches;
    std::vector<Group> groups;  // this frame's, in order
    std::vector<Camera*> cameras;
    std::string keyBuffer;
    ScaledTarget scaled;
    bool scaledRefused = false;  // the driver could not make one: draw at full size

    // The point lights the shader is given this frame (world position, range).
    int pointCount = 0;
    glm::vec3 pointPosition[kMaxPoint]{};
    float pointRange[kMaxPoint]{};

    Impl(World& w, std::unique_ptr<std::array<LitProgram, kLitPrograms>> p)
        : world(w),
          lists(RenderLists::of(w)),
          programs(std::move(p)),
          textures(assetFoldersOf(w), &MemoryPictures::of(w)) {
        glGenBuffers(1, &instanceBuffer);
    }
    ~Impl() { glDeleteBuffers(1, &instanceBuffer); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Finds (or builds) the mesh and picture for the renderer's fields; done again only when
    // they change.
    void resolve(const MeshRenderer& r) {
        MeshRenderer::Resolved& res = r.resolved_;
        res.renderer = serial;
        res.shape = r.shape;
        res.size = r.size;
        res.radius = r.radius;
        res.height = r.height;
        res.segments = r.segments;
        res.profile = r.profile;
        res.texture = r.texture;
        res.transparent = r.transparent;
        MeshRenderer unit;
        res.scale = glm::vec3(1.0f);
        const MeshRenderer& source = r.unitShape(unit, res.scale) ? unit : r;
        res.mesh = meshFor(meshes, source, r.transparent);
        res.picture = r.texture.empty() ? nullptr : textures.get(r.texture);
        res.coarser = {};
        res.posed = false;
        if (res.mesh == nullptr || !isRound(source.shape)) return;
        MeshRenderer coarse;
        coarse.shape = source.shape;
        coarse.size = source.size;
        coarse.radius = source.radius;
        coarse.height = source.height;
        coarse.profile = source.profile;
        int segments = source.segments;
        for (MeshRenderer::Resolved::Coarser& c : res.coarser) {
            segments /= 2;
            if (segments < kMinCoarseSegments) break;
            coarse.segments = segments;
            c.mesh = meshFor(coarseMeshes, coarse, r.transparent);
            c.maxPixels = kCoarseOutlineError /
                          (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments)));
        }
    }

    // The resolved shape's pose in the world, from its transform's world matrix.
    static void pose(MeshRenderer::Resolved& res, const glm::mat4& world) {
        glm::mat4& model = res.model;
        model = world;
        if (res.scale != glm::vec3(1.0f)) {
            model[0] *= res.scale.x;
            model[1] *= res.scale.y;
            model[2] *= res.scale.z;
        }
        res.normal = normalMatrix(glm::mat3(model));
        res.centre = glm::vec3(model * glm::vec4(res.mesh->boundsCenter(), 1.0f));
        res.stretch =
            std::sqrt(std::max({glm::dot(model[0], model[0]), glm::dot(model[1], model[1]),
                                glm::dot(model[2], model[2])}));
        res.posed = true;
    }

    // How coarse a mesh may draw a resolved shape (0: its own; n: its nth coarser one): coarser
    // while the shape's round part (about its own y axis, `axis` world units in radius) spans
    // few pixels. `centre` and `radius` bound the object in the world.
    int detailFor(const MeshRenderer::Resolved& res, const View& view, const glm::vec3& centre,
                  float radius, float axis) const {
        if (!levelOfDetail || res.coarser[0].mesh == nullptr) return 0;
        const glm::vec3 toCentre = centre - view.eye;
        const float depth = glm::dot(toCentre, view.forward);
        const float nearest = depth - radius;
        if (nearest <= 0.0f) return 0;
        // Off the view's axis a shape is drawn larger, by the distance over the depth.
        const float pixels =
            axis * view.focal / nearest * (std::sqrt(glm::dot(toCentre, toCentre)) / depth);
        for (int n = static_cast<int>(res.coarser.size()); n > 0; --n) {
            const MeshRenderer::Resolved::Coarser& c = res.coarser[static_cast<std::size_t>(n - 1)];
            if (c.mesh != nullptr && pixels <= c.maxPixels) return n;
        }
        return 0;
    }
    static const Mesh* detailMesh(const MeshRenderer::Resolved& res, int detail) {
        return detail == 0 ? res.mesh : res.coarser[static_cast<std::size_t>(detail - 1)].mesh;
    }

    // Glass must be drawn back to front, so shapes drawn at different detail would break its
    // runs of one mesh into many batches where they mingle. A glass object that may be drawn
    // coarse takes the finer mesh of the run before it instead, when that is one of its own.
    void keepGlassRuns() {
        const Item* before = nullptr;
        for (Item& item : transparent) {
            if (before != nullptr && item.detail > 0 && before->texture == item.texture &&
                before->mesh != item.mesh) {
                for (int finer = 0; finer < item.detail; ++finer) {
                    if (detailMesh(*item.shape, finer) == before->mesh) {
                        item.mesh = before->mesh;
                        item.detail = finer;
                        break;
                    }
                }
            }
            before = &item;
        }
    }

    // The shared mesh of the geometry `source` describes; null when it has no triangles.
    // Glass gets its triangles twice, first wound the other way round: drawn with the back
    // faces culled, each object shows its far side and then its near side over it, in one
    // draw for many objects.
    const Mesh* meshFor(std::unordered_map<std::string, std::unique_ptr<Mesh>>& built,
                        const MeshRenderer& source, bool glass) {
        source.meshKey(keyBuffer);
        if (glass) keyBuffer += " glass";
        auto it = built.find(keyBuffer);
        if (it == built.end()) {
            MeshData data = source.buildMesh();
            if (glass) {
                std::vector<std::uint32_t> both;
                both.reserve(data.indices.size() * 2);
                for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
                    both.insert(both.end(),
                                {data.indices[i], data.indices[i + 2], data.indices[i + 1]});
                both.insert(both.end(), data.indices.begin(), data.indices.end());
                data.indices = std::move(both);
            }
            it = built.emplace(keyBuffer, std::make_unique<Mesh>(data)).first;
        }
        return it->second->indexCount() > 0 ? it->second.get() : nullptr;
    }

    // The two states meshes are drawn in. The warm-up below uses the same ones, so the driver
    // builds what the frames will ask of it.
    static void opaquePass() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // Glass over what is drawn, tested against depth but not written to it.
    static void glassPass() {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    static void endGlassPass() {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Has the driver build now the code it would otherwise build at the first frame that draws
    // meshes opaque and as glass with each count of lights: a software rasteriser compiles one
    // program per state, milliseconds each, which would land in the first frame of a level
    // (or the first frame a light comes on). The one instance drawn lies outside the view, so
    // nothing reaches the framebuffer.
    void warmUp() {
        MeshRenderer box;
        MeshRenderer unit;
        glm::vec3 stretch(1.0f);
        const Mesh* mesh = meshFor(meshes, box.unitShape(unit, stretch) ? unit : box, false);
        if (mesh == nullptr) return;
        upload.assign(1, Instance{glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 0.0f, 0.0f)),
                                  glm::mat3(1.0f), glm::vec4(1.0f), glm::vec3(0.0f), 0u});
        sendInstances();
        glActiveTexture(GL_TEXTURE0);
        const Batch b{mesh, textures.white().id, 0, 1, 0.0f};
        glFrontFace(GL_CW);
        const glm::mat4 identity(1.0f);
        for (const LitProgram& program : *programs) {
            lit = &program;
            glUseProgram(program.shader->id());
            glUniformMatrix4fv(program.u.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
            opaquePass();
            drawBatch(b);
            glassPass();
            drawBatch(b);
            endGlassPass();
        }
        glBindVertexArray(0);
        upload.clear();
    }

    // Chooses the program for the world's lights, makes it current and gives it the lights.
    void useLights() {
        glm::vec3 dirDir[kMaxDirectional], dirColor[kMaxDirectional];
        glm::vec3 pointColor[kMaxPoint];
        int dirs = 0;
        pointCount = 0;
        for (const Light* l : lists.lights) {
            const glm::vec3 c = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            if (l->type == LightType::Directional && dirs < kMaxDirectional) {
                dirDir[dirs] = l->transform().forward();
                dirColor[dirs++] = c;
            } else if (l->type == LightType::Point && pointCount < kMaxPoint) {
                pointPosition[pointCount] = l->transform().position();
                pointRange[pointCount] = l->range;
                pointColor[pointCount++] = c;
            }
        }
        lit = &(*programs)[static_cast<std::size_t>(litProgramIndex(dirs, pointCount))];
        const Uniforms& u = lit->u;
        glUseProgram(lit->shader->id());
        glUniform3f(u.ambient, 0.25f, 0.25f, 0.28f);
        if (dirs > 0) {
            glUniform3fv(u.directionalDirection, dirs, glm::value_ptr(dirDir[0]));
            glUniform3fv(u.directionalColor, dirs, glm::value_ptr(dirColor[0]));
        }
        if (pointCount > 0) {
            glUniform3fv(u.pointPosition, pointCount, glm::value_ptr(pointPosition[0]));
            glUniform3fv(u.pointColor, pointCount, glm::value_ptr(pointColor[0]));
            glUniform1fv(u.pointRange, pointCount, pointRange);
        }
    }

    // Sorts the camera's objects into the opaque and transparent lists, leaving out those on
    // layers it does not draw and those outside its view.
    void collect(const Camera& camera, const Frustum& frustum, const View& view) {
        opaque.clear();
        transparent.clear();
        scratch.clear();
        const auto mask = static_cast<unsigned>(camera.cullingMask);
        const std::size_t count = lists.renderers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Renderers and their objects lie all over the heap: ask for them a few ahead.
            if (i + 8 < count) __builtin_prefetch(lists.renderers[i + 8]);
            if (i + 4 < count) {
                const MeshRenderer* ahead = lists.renderers[i + 4];
                // The object's flags, its transform and the cached matrix span three lines.
                const auto* object = reinterpret_cast<const char*>(&ahead->gameObject());
                __builtin_prefetch(object);
                __builtin_prefetch(object + 64);
                __builtin_prefetch(object + 128);
                // The pose kept from the last frame spans two more.
                const auto* posed = reinterpret_cast<const char*>(&ahead->resolved_.model);
                __builtin_prefetch(posed);
                __builtin_prefetch(posed + 64);
                if (!ahead->profile.empty()) {
                    __builtin_prefetch(ahead->profile.data());
                    __builtin_prefetch(ahead->resolved_.profile.data());
                }
            }
            const MeshRenderer* r = lists.renderers[i];
            if (r->layer < 0 || r->layer > 31 || (mask & (1u << r->layer)) == 0) continue;
            if (!r->resolvedBy(serial)) resolve(*r);
            MeshRenderer::Resolved& res = r->resolved_;
            if (res.mesh == nullptr) continue;
            const Transform& transform = r->transform();
            const glm::mat4& placed = transform.worldMatrix();
            if (!res.posed || res.poseVersion != transform.worldVersion()) pose(res, placed);
            res.poseVersion = transform.worldVersion();
            const glm::mat4& model = res.model;
            const glm::vec3& centre = res.centre;
            const float stretch = res.stretch;
            const float radius = res.mesh->boundsRadius() * stretch;
            if (!frustum.seesSphere(centre, radius)) continue;
            const int detail =
                detailFor(res, view, centre, radius, res.mesh->axisRadius() * stretch);
            std::uint32_t reach = 0;
            for (int l = 0; l < pointCount; ++l) {
                const float within = pointRange[l] + radius;
                const glm::vec3 d = pointPosition[l] - centre;
                if (glm::dot(d, d) < within * within) reach |= 1u << l;
            }
            const auto slot = static_cast<std::uint32_t>(scratch.size());
            scratch.push_back({model, res.normal,
                               glm::vec4(r->color.r, r->color.g, r->color.b, r->color.a),
                               glm::vec3(r->emissive.r, r->emissive.g, r->emissive.b), reach});
            const glm::vec3 d = glm::vec3(model[3]) - view.eye;
            const Item item{detailMesh(res, detail),
                            res.picture ? res.picture->id : textures.white().id,
                            glm::dot(d, d),
                            slot,
                            &res,
                            detail,
                            0};
            (r->transparent ? transparent : opaque).push_back(item);
        }
    }

    // A distance's bits, which order as the distance does: it is never negative.
    static std::uint32_t distanceBits(float distance) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &distance, sizeof bits);
        return bits;
    }
    static void sortByOrder(std::vector<Item>& items) {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.order != b.order ? a.order < b.order : a.slot < b.slot;
        });
    }

    // By mesh and picture, then near to far, each item's three keys made one number first: a
    // frame of thousands of objects sorts faster on one comparison than on three.
    void sortOpaque() {
        groups.clear();
        const Group* last = nullptr;
        for (const Item& item : opaque) {
            const Group g{item.mesh, item.texture};
            if (last != nullptr && *last == g) continue;
            auto at = std::lower_bound(groups.begin(), groups.end(), g);
            if (at == groups.end() || !(*at == g)) at = groups.insert(at, g);
            last = &*at;
        }
        std::size_t rank = 0;
        for (Item& item : opaque) {
            const Group g{item.mesh, item.texture};
            if (!(groups[rank] == g))
                rank = static_cast<std::size_t>(std::lower_bound(groups.begin(), groups.end(), g) -
                                                groups.begin());
            item.order = std::uint64_t{rank} << 32 | distanceBits(item.distance);
        }
        sortByOrder(opaque);
    }

    // Copies the items' instances into `upload` in the items' order and groups runs that share
    // a mesh and a picture.
    void batch(const std::vector<Item>& items, std::vector<Batch>& out) {
        out.clear();
        for (const Item& item : items) {
            const auto at = static_cast<std::uint32_t>(upload.size());
            upload.push_back(scratch[item.slot]);
            if (!out.empty() && out.back().mesh == item.mesh &&
                out.back().texture == item.texture) {
                ++out.back().count;
            } else {
                out.push_back({item.mesh, item.texture, at, 1, item.distance});
            }
        }
    }

    void sendInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(upload.size() * sizeof(Instance));
        if (upload.size() > instanceCapacity) {
            instanceCapacity = std::max(upload.size(), instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload.data());
    }

    void drawBatch(const Batch& b) {
        b.mesh->bind();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(Instance);
        auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offset));
        };
        for (GLuint c = 0; c < 4; ++c)
            attribute(kModelAttribute + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
        for (GLuint c = 0; c < 3; ++c)
            attribute(kNormalAttribute + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
        attribute(kColorAttribute, 4, offsetof(Instance, color));
        attribute(kEmissiveAttribute, 3, offsetof(Instance, emissive));
        glEnableVertexAttribArray(kLightsAttribute);
        glVertexAttribDivisor(kLightsAttribute, 1);
        glVertexAttribIPointer(kLightsAttribute, 1, GL_UNSIGNED_INT, stride,
                               reinterpret_cast<const void*>(base + offsetof(Instance, lights)));
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1i(lit->u.textured, b.texture != textures.white().id ? 1 : 0);
        b.mesh->drawInstances(static_cast<int>(b.count));
    }

    void drawCamera(const Camera& camera, glm::ivec2 size) {
        if (camera.clearDepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            const Color& bg = camera.background;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const glm::mat4 projection = camera.projectionMatrix(aspect);
        const glm::mat4 viewProjection = projection * camera.viewMatrix();
        const glm::vec3 eye = camera.transform().position();
        const View view{eye, camera.transform().forward(),
                        projection[1][1] * 0.5f * static_cast<float>(size.y)};

        useLights();
        glUniformMatrix4fv(lit->u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(lit->u.cameraPosition, eye.x, eye.y, eye.z);
        collect(camera, Frustum(viewProjection), view);

        // Opaque: one batch per mesh and picture, each front to back inside, the batches in
        // the order of their nearest object, so depth testing rejects what lies behind early.
        sortOpaque();
        // Transparent: back to front over everything, runs of one mesh and picture batched.
        for (Item& item : transparent)
            item.order = ~std::uint64_t{distanceBits(item.distance)};
        sortByOrder(transparent);
        keepGlassRuns();
        upload.clear();
        batch(opaque, opaqueBatches);
        batch(transparent, transparentBatches);
        std::sort(opaqueBatches.begin(), opaqueBatches.end(),
                  [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
        sendInstances();
        glActiveTexture(GL_TEXTURE0);

        opaquePass();
        for (const Batch& b : opaqueBatches)
            drawBatch(b);

        glassPass();
        for (const Batch& b : transparentBatches)
            drawBatch(b);
        endGlassPass();
        glBindVertexArray(0);
    }

    void drawFrame(glm::ivec2 size) {
        if (size.x <= 0 || size.y <= 0) return;
        // The player's render scale: the 3D view at fewer pixels, the interface at all of them.
        const auto* display = world.services().find<DisplaySettings>();
        const float scale = display ? std::clamp(display->renderScale, 0.25f, 1.0f) : 1.0f;
        GLint window = 0;  // the framebuffer the frame goes to (0 for the window's own)
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
        glm::ivec2 view = size;
        if (scale < 1.0f && !scaledRefused) {
            const glm::ivec2 wanted = glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1));
            if (scaled.bind(wanted)) {
                view = wanted;
            } else {
                log::warn("render scale: no offscreen target; drawing at full size");
                scaledRefused = true;
                scaled.release();
                glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
            }
        }
        glViewport(0, 0, view.x, view.y);
        // Meshes wind counter-clockwise seen from outside in our left-handed frame; the view
        // matrix mirrors z, which turns that into clockwise on screen.
        glFrontFace(GL_CW);

        cameras.assign(lists.cameras.begin(), lists.cameras.end());
        // Stable, and in place: std::stable_sort may allocate a buffer every frame.
        for (std::size_t i = 1; i < cameras.size(); ++i) {
            for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j)
                std::swap(cameras[j - 1], cameras[j]);
        }
        if (cameras.empty() || cameras.front()->clearDepthOnly) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (const Camera* c : cameras)
            drawCamera(*c, view);

        if (view != size) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
            glBlitFramebuffer(0, 0, view.x, view.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
            glViewport(0, 0, size.x, size.y);
        }
        if (TextStore* words = TextStore::find(world)) {
            const Language& language = words->current();
            ui->text().setLanguage(language.tag, language.rightToLeft);
        }
        ui->draw(uiOverlay.build(world, size), size);

        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            // A broken driver state repeats every frame; a few lines say enough.
            if (glErrorsLogged < 8) {
                ++glErrorsLogged;
                log::error("OpenGL error while drawing a frame: " + std::to_string(e));
            }
        }
    }
};

std::unique_ptr<Renderer> Renderer::create(World& world, std::string& error) {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        error = "no OpenGL context is current";
        return nullptr;
    }
    if (epoxy_gl_version() < 30) {
        error = "the OpenGL context is older than ES 3.0 (version " +
                std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    auto programs = buildLitPrograms(error);
    if (!programs) return nullptr;
    draw_counter::install();
    auto impl = std::make_unique<Impl>(world, std::move(programs));
    impl->ui = OverlayRenderer::create(impl->textures, error);
    if (!impl->ui) return nullptr;
    impl->warmUp();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs to delete it.
Renderer::~Renderer() = default;

void Renderer::drawFrame(glm::ivec2 drawableSize) {
    impl_->drawFrame(drawableSize);
}

void Renderer::finish() {
    glFinish();
}

void Renderer::setLevelOfDetail(bool on) {
    impl_->levelOfDetail = on;
}

// Includes cached meshes that turned out to have no indices.
std::size_t Renderer::meshCount() const {
    return impl_->meshes.size();
}

}  // namespace engine
