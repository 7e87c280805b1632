# The game's platform bridges sit on the host services, which live in whisk_host.
target_link_libraries(frosting_game PUBLIC whisk_host)
