# Resources: PNG decoding and encoding through libpng, property lists through pugixml.
pkg_check_modules(WHISK_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WHISK_PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(whisk PUBLIC PkgConfig::WHISK_PNG PkgConfig::WHISK_PUGIXML)
