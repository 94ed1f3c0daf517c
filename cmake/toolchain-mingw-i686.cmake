set(CMAKE_SYSTEM_PROCESSOR i686)
set(TESS_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
# The build machines cannot start 32-bit Windows programs: this width is built and inspected only.
set(TESS_RUN_TESTS OFF)
