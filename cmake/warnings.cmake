# The warnings of every build of the game, native and WebAssembly. BQ_WERROR makes them errors.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# GCC 12 reports bounds and overlap errors that are not there for inlined std::copy and memcpy
# at -O2 and -O3 (Release).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()
if(BQ_WERROR)
  add_compile_options(-Werror)
endif()
