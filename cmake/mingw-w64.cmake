# The body of both MinGW-w64 toolchain files (mingw-w64-x86_64.cmake and
# mingw-w64-i686.cmake), which set MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Headers and libraries only from the MinGW tree; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} /usr/share/mingw-w64)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into the .exe, so that it needs no MinGW DLLs
# beside it: it imports only system DLLs and ODBC32.dll. CMake switches the
# linker back to -Bdynamic after the libraries it names, which would make the
# compiler's own libraries (libstdc++) dynamic again; end the line static.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_LINK_SEARCH_END_STATIC ON)
# A release .exe carries no symbol table (half its size).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
