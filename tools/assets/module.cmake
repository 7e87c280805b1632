# Asset tools of tools/assets/: the particle preview program and the asset contract check.

# particle-preview draws particle files of a built tree into PNGs for review (docs/assets.md). It borrows
# the engine tests' display-less EGL context rather than keeping a second copy of it.
add_executable(particle-preview tools/assets/particle_preview.cpp tests/engine/render/GLTestContext.cpp)
target_link_libraries(particle-preview PRIVATE whisk)

# Every asset path the game's code names or builds must exist in the built tree (assets-src/contract.tsv).
add_test(NAME tools.asset-contract
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/assets/contract.py --assets ${CMAKE_BINARY_DIR}/assets
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(tools.asset-contract PROPERTIES LABELS tools)

# premultiply-pictures stores every built picture premultiplied and marked (docs/assets.md): the asset
# build runs it last, so the assets target needs it built first.
add_executable(premultiply-pictures tools/assets/premultiply_pictures.cpp)
target_link_libraries(premultiply-pictures PRIVATE whisk)
add_dependencies(assets premultiply-pictures)
