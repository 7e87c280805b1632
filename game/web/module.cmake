# The game's page: build-web/frosting-fair.html (renamed index.html in the site), its .js, its .wasm and
# the asset tree packaged into frosting-fair.data, which the page downloads (with a progress bar) before
# the game starts. Only in the browser build (EMSCRIPTEN); tools/web/build.sh makes the site.
add_executable(frosting-fair ${CMAKE_SOURCE_DIR}/game/web/main.cpp)
set_target_properties(frosting-fair PROPERTIES SUFFIX ".html")
target_link_libraries(frosting-fair PRIVATE frosting_game whisk_web_host)
if(NOT IS_DIRECTORY "${WHISK_WEB_ASSETS}")
  message(FATAL_ERROR "No built assets in ${WHISK_WEB_ASSETS}: build the native tree's assets target first (tools/web/build.sh does)")
endif()
target_link_options(frosting-fair PRIVATE
  "SHELL:--preload-file ${WHISK_WEB_ASSETS}@/assets"
  "SHELL:--shell-file ${WHISK_WEB_SHELL}")
# The page is linked again when the shell or any built asset changes.
file(GLOB_RECURSE WHISK_WEB_ASSET_FILES CONFIGURE_DEPENDS ${WHISK_WEB_ASSETS}/*)
set_property(TARGET frosting-fair APPEND PROPERTY LINK_DEPENDS ${WHISK_WEB_SHELL} ${WHISK_WEB_ASSET_FILES})
