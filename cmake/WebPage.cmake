# The browser build's outputs.
#
# bottle-range (in BR_WEB_OUT, build/web/): the page, index.html with bottle-range.js, .wasm and
# .data, the data being the authored assets at /assets, a desktop build's generated assets at
# /built-assets (the web build cannot run the generators it compiles) and the fonts at /fonts.
#
# bottle-range-node: the same program for Node.js on the real file system, with no window: the
# headless runs and scripts, so the wasm build of the game is tested without a browser. Like the
# page it finds assets/ and built-assets/ in its working folder (tools/web/test-node.sh links
# them there).
set(BR_WEB_GENERATED_ASSETS "${CMAKE_SOURCE_DIR}/build/release/assets"
    CACHE PATH "A desktop build's generated assets, packed into the page")
set(BR_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
# ICU's data, cut down to what the text layout asks of it (tools/web/libraries.txt).
file(GLOB br_web_icu_data "${BR_WEB_DEPS}/share/icu/icudt*.dat")
if(NOT br_web_icu_data)
  message(FATAL_ERROR "ICU's data is not in ${BR_WEB_DEPS}/share/icu: run tools/web/deps.sh")
endif()
get_filename_component(br_web_icu_data_name "${br_web_icu_data}" NAME)

# The game's memory grows with its scenes; a fixed heap would have to guess the largest.
set(web_common_links -sALLOW_MEMORY_GROWTH=1)

# SHELL: keeps each flag with its value (CMake would merge the repeated flags).
set(page_data "SHELL:--preload-file '${CMAKE_SOURCE_DIR}/assets@/assets'"
              "SHELL:--preload-file '${BR_WEB_GENERATED_ASSETS}@/built-assets'")
# The fonts (cmake/WebFonts.cmake) at /fonts, ICU's data where the library looks for it.
list(APPEND page_data "SHELL:--preload-file '${BR_WEB_FONT_DIR}@/fonts'"
     "SHELL:--preload-file '${br_web_icu_data}@/icu/${br_web_icu_data_name}'")
# The page's own JavaScript, run before main: the saved preferences read from IndexedDB.
set(page_scripts "${CMAKE_SOURCE_DIR}/engine/prefs/web/saved-prefs.pre.js")
# MINIFY_HTML off: emscripten 3.1.6 hands the minifier a malformed command line, and the page
# is a kilobyte anyway.
target_link_options(bottle-range PRIVATE ${web_common_links} -sENVIRONMENT=web -sMINIFY_HTML=0
                    ${page_data} "SHELL:--pre-js '${page_scripts}'"
                    "--shell-file=${CMAKE_SOURCE_DIR}/tools/web/shell.html")
set_target_properties(bottle-range PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BR_WEB_OUT}
                      OUTPUT_NAME index SUFFIX ".html")
set_property(TARGET bottle-range APPEND PROPERTY LINK_DEPENDS
             "${CMAKE_SOURCE_DIR}/tools/web/shell.html" ${page_scripts} ${BR_WEB_FONT_FILES}
             "${br_web_icu_data}")
add_dependencies(bottle-range web-fonts)

add_executable(bottle-range-node ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(bottle-range-node PRIVATE app_lib)
# The exit code is the run's verdict, so the runtime exits with main.
target_link_options(bottle-range-node PRIVATE ${web_common_links} -sENVIRONMENT=node
                    -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The browser build's stand-in headers, tested under Node.js (make test-web).
find_package(GTest CONFIG REQUIRED PATHS "${BR_WEB_DEPS}/lib/cmake/GTest" NO_DEFAULT_PATH)
add_executable(web-compat-tests ${CMAKE_SOURCE_DIR}/tests/web/CompatTest.cpp)
target_link_libraries(web-compat-tests PRIVATE GTest::gtest GTest::gtest_main)
target_link_options(web-compat-tests PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1)
