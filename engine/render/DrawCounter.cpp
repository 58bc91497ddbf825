/*
 * Counts draws by swapping four of epoxy's global function pointers for wrappers that add to a
 * counter and then forward to the driver. Other GL draw functions, such as the multi-draw ones,
 * pass uncounted.
 */
#include "engine/render/DrawCounter.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine::draw_counter {

namespace {

// Not reset by anything here, so a count per frame is the difference of two readings: 100 before
// and 130 after means 30 draws.
std::uint64_t gCount = 0;
bool gInstalled = false;
bool gSkip = false;

// The driver's own entry points, asked of SDL: epoxy's pointers start at a resolver that would
// overwrite ours on its first call.
PFNGLDRAWARRAYSPROC gDrawArrays = nullptr;
PFNGLDRAWELEMENTSPROC gDrawElements = nullptr;
PFNGLDRAWARRAYSINSTANCEDPROC gDrawArraysInstanced = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC gDrawElementsInstanced = nullptr;

void GLAPIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    ++gCount;
    if (!gSkip) gDrawArrays(mode, first, count);
}
void GLAPIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++gCount;
    if (!gSkip) gDrawElements(mode, count, type, indices);
}
// An instanced call adds one to the count, whatever the number of instances `n`.
void GLAPIENTRY drawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei n) {
    ++gCount;
    if (!gSkip) gDrawArraysInstanced(mode, first, count, n);
}
void GLAPIENTRY drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                      GLsizei n) {
    ++gCount;
    if (!gSkip) gDrawElementsInstanced(mode, count, type, indices, n);
}

// The cast is unchecked, so F must be the pointer type that belongs to `name`.
template <class F>
F lookUp(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

void install() {
    // Returning without a context leaves gInstalled false, so a later call can try again.
    if (gInstalled || SDL_GL_GetCurrentContext() == nullptr) return;
    gDrawArrays = lookUp<PFNGLDRAWARRAYSPROC>("glDrawArrays");
    gDrawElements = lookUp<PFNGLDRAWELEMENTSPROC>("glDrawElements");
    gDrawArraysInstanced = lookUp<PFNGLDRAWARRAYSINSTANCEDPROC>("glDrawArraysInstanced");
    gDrawElementsInstanced = lookUp<PFNGLDRAWELEMENTSINSTANCEDPROC>("glDrawElementsInstanced");
    // Without all four the counter would drop draws; the game then draws uncounted.
    if (gDrawArrays == nullptr || gDrawElements == nullptr || gDrawArraysInstanced == nullptr ||
        gDrawElementsInstanced == nullptr)
        return;
    // The wrappers call the saved pointers without a null check, so the swap has to come after the
    // lookups have succeeded.
    epoxy_glDrawArrays = drawArrays;
    epoxy_glDrawElements = drawElements;
    epoxy_glDrawArraysInstanced = drawArraysInstanced;
    epoxy_glDrawElementsInstanced = drawElementsInstanced;
    gInstalled = true;
}

std::uint64_t count() {
    return gCount;
}

// Takes effect only for draws that go through the wrappers, so it changes nothing until install()
// has succeeded.
void setSkipDraws(bool skip) {
    gSkip = skip;
}

}  // namespace engine::draw_counter
