set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESS_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
set(TESS_RUN_TESTS ON)
# ./dev test provides WINEPREFIX, DISPLAY and the rest of Wine's environment.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
