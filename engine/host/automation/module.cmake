# The automation: the script language, the driver that plays a script on the virtual clock, the event log
# (JSON lines through nlohmann/json) and the headless host services that log what a phone would do.
# Built as `whisk_automation`; it drives the engine and the host interface only and knows nothing of SDL.
find_package(nlohmann_json 3 REQUIRED)
file(GLOB WHISK_AUTOMATION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/host/automation/*.cpp)
add_library(whisk_automation STATIC ${WHISK_AUTOMATION_SOURCES})
target_link_libraries(whisk_automation PUBLIC whisk_host_interface whisk_camera nlohmann_json::nlohmann_json)
