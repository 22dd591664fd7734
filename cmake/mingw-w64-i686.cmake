# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686),
# for machines whose ODBC drivers and data sources are 32-bit.
#   cmake -S . -B build-windows-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
