# Walls between the parts of the tree, kept by the compiler rather than by convention.
#
# Every engine facility is its own library and may include only its own headers and those of the
# facilities it names (and, through them, theirs). A target is not given the source tree as an
# include path: it sees a view of it under build/include/, made of links to the folders it may
# use, so an include that crosses a wall fails to compile ("No such file or directory").
# A facility's own detail/ folder is in its own view only: other facilities never see it.

set(BR_VIEWS ${CMAKE_BINARY_DIR}/include)

# Links `dir`'s headers (not those under detail/) into `view`/`dir`, fresh at each configure.
function(br_public_view view dir)
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view}/${dir})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${dir}
       ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(h ${headers})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir}/${h} ${view}/${dir}/${h} SYMBOLIC)
  endforeach()
endfunction()

# Links the whole of `dir` (detail/ and all) into `view`/`dir`.
function(br_own_view view dir)
  file(REMOVE_RECURSE ${view})
  get_filename_component(parent ${view}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${dir} SYMBOLIC)
endfunction()

# engine_<name>: the sources of engine/<name>/, seeing its own folder and the public headers of
# `USES` (other facilities) and `LIBS` (system libraries) privately, and of `PUBLIC_LIBS` in its
# interface.
function(br_facility name)
  cmake_parse_arguments(F "" "" "USES;LIBS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp)
  # A facility's web/ folder holds the browser build's own versions of some of its files: there
  # web/X.cpp takes the place of X.cpp; elsewhere web/ is not built.
  set(web_dir ${CMAKE_SOURCE_DIR}/engine/${name}/web)
  list(FILTER sources EXCLUDE REGEX "^${web_dir}/")
  if(EMSCRIPTEN)
    file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
    foreach(w ${web_sources})
      get_filename_component(file ${w} NAME)
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/engine/${name}/${file})
    endforeach()
    list(APPEND sources ${web_sources})
  endif()
  add_library(engine_${name} STATIC ${sources})
  br_public_view(${BR_VIEWS}/public/${name} engine/${name})
  br_own_view(${BR_VIEWS}/own/${name} engine/${name})
  target_include_directories(engine_${name} PUBLIC ${BR_VIEWS}/public/${name}
                             PRIVATE ${BR_VIEWS}/own/${name})
  set(uses "")
  foreach(u ${F_USES})
    list(APPEND uses engine_${u})
  endforeach()
  # Facilities a facility uses may appear in its headers, so its users see them too.
  target_link_libraries(engine_${name} PUBLIC br_engine_base ${uses} ${F_PUBLIC_LIBS}
                        PRIVATE ${F_LIBS})
endfunction()

# A top-level tree (game/, app/) as one library that sees its own folder and what it links.
function(br_tree_view target dir)
  br_own_view(${BR_VIEWS}/tree/${dir} ${dir})
  target_include_directories(${target} PUBLIC ${BR_VIEWS}/tree/${dir})
endfunction()
