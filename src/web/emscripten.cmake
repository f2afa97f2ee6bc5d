# Settings of the WebAssembly build (included from the top level when
# EMSCRIPTEN). Runs end by C++ exceptions, which Asyncify needs as
# JavaScript exceptions: -fexceptions, never -fwasm-exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The build tools run under Node; Node 20's own fetch breaks the loader.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# CLI11 is header-only: its folder alone, not the host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/CLI ${CMAKE_BINARY_DIR}/host-headers/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-headers)

# emcc's JavaScript optimizer needs Debian's acorn, which a Node that is not
# Debian's does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The page is optimised for size, so that the site stays under 250 KB
# compressed (the engine or the batch libraries optimised for speed pushed it
# past that); the Node program, which no page loads, is linked for speed.
# emcc takes any -Os on a command line as a limit on inlining for the whole
# of it, whatever comes after, so the build type's own -Os goes and each
# target gets one level only.
string(REPLACE "-Os" "" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
add_compile_options("$<$<CONFIG:MinSizeRel>:-Os>")
add_link_options("$<$<CONFIG:MinSizeRel>:$<IF:$<STREQUAL:$<TARGET_PROPERTY:NAME>,taxes_node>,-O3,-Os>>")
