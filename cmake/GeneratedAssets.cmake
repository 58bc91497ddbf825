# The pictures and sounds the build makes from authored sources, written into a folder of the
# build (never into the source tree), which the game reads after the authored assets.
#
#   br_generated_assets(OUT <folder> ROOT <source root> SYNTH <synth-sounds target> TARGET <name>)
#
# adds the target <name> (built by default) that renders assets/ui-art/*.svg to <folder>/ui/*.png,
# synthesises the game's sounds into <folder>/sounds/, and makes <folder>/remote/ the shipped
# configuration server: the documents of assets/remote/ beside the pictures they name, rendered
# from assets/remote/pictures-art/*.svg into remote/pictures/. The alternate flow's level scene
# "GameScene" is written into <folder>/scenes/ from the level scene "GamePlay".
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(br_generated_assets)
  cmake_parse_arguments(G "" "OUT;ROOT;SYNTH;TARGET" "" ${ARGN})

  set(sound_stamp ${G_OUT}/sounds/.made)
  add_custom_command(OUTPUT ${sound_stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUT}/sounds
    COMMAND $<TARGET_FILE:${G_SYNTH}> ${G_OUT}/sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${sound_stamp}
    DEPENDS ${G_SYNTH}
    COMMENT "Synthesising the game's sounds")

  file(GLOB svgs CONFIGURE_DEPENDS ${G_ROOT}/assets/ui-art/*.svg)
  set(pngs "")
  foreach(svg ${svgs})
    get_filename_component(stem ${svg} NAME_WE)
    set(png ${G_OUT}/ui/${stem}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUT}/ui
      COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${stem}.svg")
    list(APPEND pngs ${png})
  endforeach()

  file(GLOB promo_svgs CONFIGURE_DEPENDS ${G_ROOT}/assets/remote/pictures-art/*.svg)
  foreach(svg ${promo_svgs})
    get_filename_component(stem ${svg} NAME_WE)
    set(png ${G_OUT}/remote/pictures/${stem}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUT}/remote/pictures
      COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${stem}.svg")
    list(APPEND pngs ${png})
  endforeach()
  file(GLOB_RECURSE documents CONFIGURE_DEPENDS RELATIVE ${G_ROOT}/assets/remote
       ${G_ROOT}/assets/remote/*)
  list(FILTER documents EXCLUDE REGEX "^pictures-art/")
  set(copies "")
  foreach(doc ${documents})
    add_custom_command(OUTPUT ${G_OUT}/remote/${doc}
      COMMAND ${CMAKE_COMMAND} -E copy ${G_ROOT}/assets/remote/${doc} ${G_OUT}/remote/${doc}
      DEPENDS ${G_ROOT}/assets/remote/${doc}
      COMMENT "Serving ${doc}")
    list(APPEND copies ${G_OUT}/remote/${doc})
  endforeach()

  # The alternate flow's level scene is the level scene with its controller switched over.
  set(alt_level ${G_OUT}/scenes/GameScene.json)
  add_custom_command(OUTPUT ${alt_level}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUT}/scenes
    COMMAND ${CMAKE_COMMAND} -DIN=${G_ROOT}/assets/scenes/GamePlay.json -DOUT=${alt_level}
            -P ${G_ROOT}/cmake/AltLevelScene.cmake
    DEPENDS ${G_ROOT}/assets/scenes/GamePlay.json ${G_ROOT}/cmake/AltLevelScene.cmake
    COMMENT "Writing the alternate level scene")

  add_custom_target(${G_TARGET} ALL DEPENDS ${sound_stamp} ${pngs} ${copies} ${alt_level})
endfunction()
