# Effects: zlib inflates the gzip-compressed textures that particle files may embed.
pkg_check_modules(WHISK_ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_ZLIB)
