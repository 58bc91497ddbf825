// The browser build's stand-in for libepoxy's <epoxy/gl.h>. WebGL 2 is OpenGL ES 3.0 and
// emscripten binds its entry points itself, so there is nothing to load: what is left of epoxy
// is the version query, answered from the context's own version string.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>

// The context's OpenGL ES version as 10 * major + minor (30 for WebGL 2), or 0 without one.
inline int epoxy_gl_version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (text == nullptr) return 0;
    // "OpenGL ES 3.0 (WebGL 2.0 ...)": the first digit, a dot, and the next digit.
    const char* p = text;
    while (*p != '\0' && (*p < '0' || *p > '9'))
        ++p;
    if (p[0] == '\0' || p[1] != '.' || p[2] < '0' || p[2] > '9') return 0;
    return (p[0] - '0') * 10 + (p[2] - '0');
}
