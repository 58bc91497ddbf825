# The browser build's page: bottle-range.js and .wasm, with the assets packed as its data.
# BR_WEB_GENERATED_ASSETS is a desktop build's generated assets folder (the web build cannot run
# the generators it compiles); the page is written to BR_WEB_OUT.
set(BR_WEB_GENERATED_ASSETS "${CMAKE_SOURCE_DIR}/build/release/assets"
    CACHE PATH "A desktop build's generated assets, packed into the page")
set(BR_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")

target_link_options(bottle-range PRIVATE
  # The game's memory grows with its scenes; a fixed heap would have to guess the largest.
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web)
set_target_properties(bottle-range PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BR_WEB_OUT})
