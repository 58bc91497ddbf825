#pragma once
// The program every flat 2D pass draws with (the UI, the advert overlay): positions in pixels
// with the origin top left, a texture tinted by a colour.

namespace engine::uishader {

inline constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    // Pixels, origin top left, to clip space.
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

inline constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * uColor;
}
)";

}  // namespace engine::uishader
