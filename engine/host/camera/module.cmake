# The camera and the album: the preview every camera draws into, the scripted camera of headless runs,
# webcams through libv4l2 (Debian's libv4l-dev, which converts their formats) and the album through the
# XDG desktop portal over D-Bus with GIO (Debian's libglib2.0-dev). Built as `whisk_camera`; no SDL.
pkg_check_modules(WHISK_HOST_V4L2 REQUIRED IMPORTED_TARGET libv4l2)
pkg_check_modules(WHISK_HOST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
file(GLOB WHISK_CAMERA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/camera/*.cpp)
add_library(whisk_camera STATIC ${WHISK_CAMERA_SOURCES})
target_link_libraries(whisk_camera PUBLIC whisk PRIVATE PkgConfig::WHISK_HOST_V4L2 PkgConfig::WHISK_HOST_GIO)
