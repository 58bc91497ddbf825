# The fonts the page carries, one line each: family, the desktop font file it comes from, the face
# in that file, and whether it is cut down to the characters of the game's own texts. The text
# layout asks for each family by name (compat/fontconfig answers from the header written here);
# the page packs the files at /fonts.
#
# The CJK faces share one 19.5 MB collection. Cut down to what the texts use (assets/texts and
# the scenes), each is about half a megabyte; a character the game's texts lack (a server text's,
# say) then draws from the fonts after it in the text layout's chain, or as a missing glyph.
set(br_web_fonts
    "DejaVu Sans|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|0|full"
    "Noto Sans|/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf|0|full"
    "Noto Sans Arabic|/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf|0|full"
    "Noto Sans Thai|/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf|0|full"
    "Noto Sans CJK JP|/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc|0|texts"
    "Noto Sans CJK KR|/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc|1|texts"
    "Noto Sans CJK SC|/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc|2|texts")

set(BR_WEB_FONT_DIR "${CMAKE_BINARY_DIR}/web-fonts")
set(br_web_font_header "${CMAKE_BINARY_DIR}/web-generated/WebFonts.inc")
find_program(HB_SUBSET hb-subset REQUIRED)  # libharfbuzz-bin
file(GLOB_RECURSE br_web_text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/texts/*.po"
     "${CMAKE_SOURCE_DIR}/assets/*.json")
set(br_web_text_chars "${CMAKE_BINARY_DIR}/web-generated/texts.txt")

set(header "// Written by cmake/WebFonts.cmake: the fonts packed into the page, by family.\n")
set(BR_WEB_FONT_FILES "")
foreach(line ${br_web_fonts})
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 family)
  list(GET fields 1 source)
  list(GET fields 2 face)
  list(GET fields 3 how)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The page's font ${family} is not at ${source} (make deps installs it)")
  endif()
  string(REPLACE " " "" file "${family}")
  get_filename_component(ext "${source}" EXT)
  if(ext STREQUAL ".ttc")
    set(ext ".otf")
  endif()
  set(out "${BR_WEB_FONT_DIR}/${file}${ext}")
  if(how STREQUAL "full")
    add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${out}"
                       DEPENDS "${source}" COMMENT "Page font ${family}" VERBATIM)
  else()
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${HB_SUBSET} --face-index=${face} --text-file=${br_web_text_chars}
              --layout-features=* --output-file=${out} ${source}
      DEPENDS "${source}" "${br_web_text_chars}" COMMENT "Page font ${family}, cut to the texts"
      VERBATIM)
  endif()
  list(APPEND BR_WEB_FONT_FILES "${out}")
  string(APPEND header "{\"${family}\", \"/fonts/${file}${ext}\"},\n")
endforeach()
file(WRITE "${br_web_font_header}.new" "${header}")
file(COPY_FILE "${br_web_font_header}.new" "${br_web_font_header}" ONLY_IF_DIFFERENT)
include_directories(BEFORE SYSTEM "${CMAKE_BINARY_DIR}/web-generated")

# Every character the texts hold, as one file for hb-subset (repeats and markup do no harm).
string(REPLACE ";" "\n" list "${br_web_text_sources}")
file(WRITE "${br_web_text_chars}.list.new" "${list}\n")
file(COPY_FILE "${br_web_text_chars}.list.new" "${br_web_text_chars}.list" ONLY_IF_DIFFERENT)
add_custom_command(
  OUTPUT "${br_web_text_chars}"
  COMMAND ${CMAKE_COMMAND} -DOUT=${br_web_text_chars} -DLIST=${br_web_text_chars}.list
          -P "${CMAKE_SOURCE_DIR}/cmake/ConcatFiles.cmake"
  DEPENDS ${br_web_text_sources} VERBATIM)
add_custom_target(web-fonts DEPENDS ${BR_WEB_FONT_FILES})
