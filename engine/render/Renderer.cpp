#include "engine/render/Renderer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/DisplaySettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryPictures.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextStore.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[2];
uniform vec3 uDirectionalColor[2];
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
out vec4 outColor;

vec3 shade(vec3 n, vec3 toLight, vec3 toEye, vec3 light) {
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0) : 0.0;
    return light * (diffuse + 0.3 * specular);
}

void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Seen from inside (the back of glass), light the side that faces us.
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirectionalCount) break;
        light += shade(n, -uDirectionalDirection[i], toEye, uDirectionalColor[i]);
    }
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i] - vWorld;
        float distance = length(d);
        float falloff = clamp(1.0 - distance / max(uPointRange[i], 0.0001), 0.0, 1.0);
        light += shade(n, d / max(distance, 0.0001), toEye, uPointColor[i]) * falloff * falloff;
    }
    outColor = vec4(base.rgb * light + uEmissive, base.a);
}
)";

struct Uniforms {
    int model, normalMatrix, viewProjection, color, emissive, ambient, cameraPosition;
    int directionalCount, directionalDirection, directionalColor;
    int pointCount, pointPosition, pointColor, pointRange;
};

// Pictures come from the folders the scenes come from; a world without scenes draws none.
AssetFolders assetFoldersOf(World& world) {
    if (auto* scenes = world.services().find<SceneManager>()) return scenes->assetFolders();
    return {};
}

}  // namespace

namespace {

// Where the 3D view is drawn when the player lowered the render scale: a colour and depth target
// of the smaller size, stretched over the window afterwards.
struct ScaledTarget {
    GLuint fbo = 0;
    GLuint buffers[2] = {0, 0};  // colour, depth
    glm::ivec2 size{0};

    ScaledTarget() = default;
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;
    ~ScaledTarget() { release(); }

    void release() {
        if (fbo == 0) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(2, buffers);
        fbo = 0;
        size = glm::ivec2(0);
    }
    // Binds the target, made or remade at `wanted`. False when the driver cannot have it.
    bool bind(glm::ivec2 wanted) {
        if (fbo != 0 && size == wanted) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            return true;
        }
        release();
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
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

}  // namespace

struct Renderer::Impl {
    World& world;
    std::unique_ptr<Shader> shader;
    Uniforms u{};
    TextureCache textures;
    UiOverlay uiOverlay;
    std::unique_ptr<OverlayRenderer> ui;  // draws uiOverlay
    std::unordered_map<std::string, std::unique_ptr<Mesh>> meshes;
    int glErrorsLogged = 0;

    struct Item {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        glm::mat4 model;
        float distance;
        std::size_t order;  // breaks distance ties the same way every frame
    };
    // Kept between frames for their capacity, so a steady frame does not allocate for them.
    std::vector<Item> opaque, transparent;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    std::string keyBuffer;
    ScaledTarget scaled;
    bool scaledRefused = false;  // the driver could not make one: draw at full size

    void gather(GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (!c.isActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<MeshRenderer*>(&c))
                renderers.push_back(r);
            else if (auto* l = dynamic_cast<Light*>(&c))
                lights.push_back(l);
            else if (auto* cam = dynamic_cast<Camera*>(&c))
                cameras.push_back(cam);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            gather(o.child(i));
    }

    Impl(World& w, std::unique_ptr<Shader> s)
        : world(w), shader(std::move(s)), textures(assetFoldersOf(w), &MemoryPictures::of(w)) {
        const Shader& p = *shader;
        u = {p.uniform("uModel"),
             p.uniform("uNormalMatrix"),
             p.uniform("uViewProjection"),
             p.uniform("uColor"),
             p.uniform("uEmissive"),
             p.uniform("uAmbient"),
             p.uniform("uCameraPosition"),
             p.uniform("uDirectionalCount"),
             p.uniform("uDirectionalDirection"),
             p.uniform("uDirectionalColor"),
             p.uniform("uPointCount"),
             p.uniform("uPointPosition"),
             p.uniform("uPointColor"),
             p.uniform("uPointRange")};
    }

    const Mesh* meshFor(const MeshRenderer& r) {
        r.meshKey(keyBuffer);
        auto it = meshes.find(keyBuffer);
        if (it == meshes.end())
            it = meshes.emplace(keyBuffer, std::make_unique<Mesh>(r.buildMesh())).first;
        return it->second->indexCount() > 0 ? it->second.get() : nullptr;
    }

    void setLights() {
        glm::vec3 dirDir[kMaxDirectional], dirColor[kMaxDirectional];
        glm::vec3 pointPos[kMaxPoint], pointColor[kMaxPoint];
        float pointRange[kMaxPoint];
        int dirs = 0, points = 0;
        for (const Light* l : lights) {
            const glm::vec3 c = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            if (l->type == LightType::Directional && dirs < kMaxDirectional) {
                dirDir[dirs] = l->transform().forward();
                dirColor[dirs++] = c;
            } else if (l->type == LightType::Point && points < kMaxPoint) {
                pointPos[points] = l->transform().position();
                pointRange[points] = l->range;
                pointColor[points++] = c;
            }
        }
        glUniform3f(u.ambient, 0.25f, 0.25f, 0.28f);
        glUniform1i(u.directionalCount, dirs);
        if (dirs > 0) {
            glUniform3fv(u.directionalDirection, dirs, glm::value_ptr(dirDir[0]));
            glUniform3fv(u.directionalColor, dirs, glm::value_ptr(dirColor[0]));
        }
        glUniform1i(u.pointCount, points);
        if (points > 0) {
            glUniform3fv(u.pointPosition, points, glm::value_ptr(pointPos[0]));
            glUniform3fv(u.pointColor, points, glm::value_ptr(pointColor[0]));
            glUniform1fv(u.pointRange, points, pointRange);
        }
    }

    void drawItem(const Item& item) {
        const MeshRenderer& r = *item.renderer;
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4f(u.color, r.color.r, r.color.g, r.color.b, r.color.a);
        glUniform3f(u.emissive, r.emissive.r, r.emissive.g, r.emissive.b);
        const Texture* t = r.texture.empty() ? nullptr : textures.get(r.texture);
        glBindTexture(GL_TEXTURE_2D, t ? t->id : textures.white().id);
        item.mesh->draw();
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
        const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
        const glm::vec3 eye = camera.transform().position();

        opaque.clear();
        transparent.clear();
        for (MeshRenderer* r : renderers) {
            if (r->layer < 0 || r->layer > 31 ||
                (static_cast<unsigned>(camera.cullingMask) & (1u << r->layer)) == 0)
                continue;
            const Mesh* mesh = meshFor(*r);
            if (mesh == nullptr) continue;
            const Transform& t = r->transform();
            Item item{r, mesh, t.localToWorld(), 0.0f, transparent.size()};
            if (r->transparent) {
                const glm::vec3 d = glm::vec3(item.model[3]) - eye;
                item.distance = glm::dot(d, d);
                transparent.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }

        glUseProgram(shader->id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
        setLights();
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        for (const Item& item : opaque)
            drawItem(item);

        std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) {
            // The far side of the glass first, then the near side over it.
            glCullFace(GL_FRONT);
            drawItem(item);
            glCullFace(GL_BACK);
            drawItem(item);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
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

        cameras.clear();
        lights.clear();
        renderers.clear();
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            gather(world.root(i));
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
    auto shader = Shader::create(kVertex, kFragment, error);
    if (!shader) return nullptr;
    auto impl = std::make_unique<Impl>(world, std::move(shader));
    impl->ui = OverlayRenderer::create(impl->textures, error);
    if (!impl->ui) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::drawFrame(glm::ivec2 drawableSize) {
    impl_->drawFrame(drawableSize);
}

std::size_t Renderer::meshCount() const {
    return impl_->meshes.size();
}

}  // namespace engine
