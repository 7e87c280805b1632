# Resources: PNG decoding and encoding through libpng, property lists through pugixml.
pkg_check_modules(WHISK_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WHISK_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_PNG PkgConfig::WHISK_PUGIXML)
# Photos from the camera and the album, and the photographic backdrops, are JPEG: Debian's libjpeg.
pkg_check_modules(WHISK_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_JPEG)
