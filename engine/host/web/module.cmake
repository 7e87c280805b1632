# The browser host: the page's WebGL 1 context, input, services and frame loop (emscripten's html5.h).
# Built as `whisk_web_host`, only in the browser build (EMSCRIPTEN); a page program links it for its
# runHost. The link options every page needs travel with it; the page adds its own assets and shell.
file(GLOB WHISK_WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/web/*.cpp)
# The camera preview drawn behind the game is the desktop's (it needs no camera library).
list(APPEND WHISK_WEB_HOST_SOURCES ${CMAKE_SOURCE_DIR}/engine/host/camera/CameraPreview.cpp)
add_library(whisk_web_host STATIC ${WHISK_WEB_HOST_SOURCES})
target_link_libraries(whisk_web_host PUBLIC whisk_host_interface)
target_link_options(whisk_web_host INTERFACE
  # WebGL 1 is GL ES 2; the engine draws from buffers only, so no client-side array emulation.
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # No threads: SharedArrayBuffer needs headers a plain static server does not send.
  -sEXIT_RUNTIME=0
  # The page's hooks (WebInspect, the screen events) call into the program through these.
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,ccall]
  -sMINIFY_HTML=0)
# The JavaScript halves of the page's sound, saved state and photos (WebAudio.js, WebStorage.js,
# WebPhotos.js) are emscripten libraries; the saved state lives in IndexedDB through IDBFS.
file(GLOB WHISK_WEB_HOST_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/web/*.js)
foreach(library ${WHISK_WEB_HOST_LIBRARIES})
  target_link_options(whisk_web_host INTERFACE "SHELL:--js-library ${library}")
endforeach()
target_link_options(whisk_web_host INTERFACE -lidbfs.js)
set_property(TARGET whisk_web_host APPEND PROPERTY INTERFACE_LINK_DEPENDS ${WHISK_WEB_HOST_LIBRARIES})
# The shell page every program built on the host uses (engine/host/web/shell.html).
set(WHISK_WEB_SHELL ${CMAKE_SOURCE_DIR}/engine/host/web/shell.html)
