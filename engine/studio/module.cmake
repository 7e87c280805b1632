# The studio module reads scene and armature files with RapidJSON (header-only, Debian's rapidjson-dev),
# so it links nothing of its own.
