# The pictures and sounds the build makes from authored sources, written into a folder of the
# build (never into the source tree), which the game reads after the authored assets.
#
#   br_generated_assets(OUT <folder> ROOT <source root> SYNTH <synth-sounds target> TARGET <name>)
#
# adds the target <name> (built by default) that renders assets/ui-art/*.svg to <folder>/ui/*.png
# and synthesises the game's sounds into <folder>/sounds/.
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

  add_custom_target(${G_TARGET} ALL DEPENDS ${sound_stamp} ${pngs})
endfunction()
