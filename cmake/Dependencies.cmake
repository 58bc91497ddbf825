# The system libraries the game builds against (tools/install-deps.sh installs them), for the
# game's own build and for the fuzz harnesses' separate one. The browser build has its own.
find_package(PkgConfig REQUIRED)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
else()
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
endif()

# Found the same way in both builds (the browser build's in its own root).
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# BiDi and the break iterators are all in ICU's common library.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# libgettextpo ships no pkg-config file.
find_library(GETTEXTPO_LIBRARY gettextpo REQUIRED)
find_path(GETTEXTPO_INCLUDE_DIR gettext-po.h REQUIRED)
add_library(Gettextpo::Gettextpo INTERFACE IMPORTED)
target_link_libraries(Gettextpo::Gettextpo INTERFACE ${GETTEXTPO_LIBRARY})
target_include_directories(Gettextpo::Gettextpo INTERFACE ${GETTEXTPO_INCLUDE_DIR})
