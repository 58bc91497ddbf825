# The browser build's libraries (emcc, the "web" preset): those tools/web/deps.sh built from
# Debian's source packages into BR_WEB_DEPS, and emscripten's own OpenAL and WebGL 2. Each takes
# the target name the desktop build gives it, so the facilities link the same names on both.
set(BR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix"
    CACHE PATH "Where tools/web/deps.sh installed the browser build's libraries")
if(NOT EXISTS "${BR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build's libraries are not in ${BR_WEB_DEPS}: run "
                      "tools/web/deps.sh first (make web does)")
endif()
# The toolchain searches emscripten's sysroot only; the built libraries are a second root.
list(APPEND CMAKE_FIND_ROOT_PATH "${BR_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${BR_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${BR_WEB_DEPS}/lib/pkgconfig:${BR_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Headers that stand in for what emscripten lacks (engine/platform/web/compat).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/platform/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine resuming another from its await_suspend is a tail call in clang's coroutines.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Data errors are thrown and caught (a bad file is logged and recovered from), so exceptions are
# caught in the browser too rather than aborting the page. WebAssembly's own exceptions, not
# emscripten's JavaScript ones, which made a game step 2.2 times the desktop's rather than 1.8.
# They need a browser from 2022 on. With them a JavaScript exception unwinding the C++ stack runs
# its destructors: the frame loop cannot rely on emscripten's simulated infinite loop.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Emscripten's sysroot has an SDL2 package of its own that switches to its downloaded port; ours
# is the one built from Debian's source.
find_package(SDL2 CONFIG REQUIRED PATHS "${BR_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH)
# SDL2_image decodes PNG and JPEG with its built-in stb_image here, but its installed package
# still asks for libpng and libjpeg; these empty targets answer for them.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
# HarfBuzz's package names the thread library, but the page runs on one thread (no -pthread,
# which would need a cross-origin-isolated page); emscripten's libc has the pthread calls as
# single-threaded ones.
add_library(Threads::Threads INTERFACE IMPORTED)
find_package(SDL2_ttf CONFIG REQUIRED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static SDL2_image::SDL2_image-static
                      SDL2_ttf::SDL2_ttf-static)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The font lookup answers from the fonts packed into the page (compat/fontconfig).
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
include(${CMAKE_CURRENT_LIST_DIR}/WebFonts.cmake)
# Downloads go through emscripten's fetch (engine/net/web/Net.cpp).
add_library(PkgConfig::CURL INTERFACE IMPORTED)
target_link_options(PkgConfig::CURL INTERFACE -sFETCH=1)
