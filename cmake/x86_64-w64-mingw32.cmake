# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The posix-thread flavour of the
# compilers, since the framework and the plug-in use std::thread.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Only Windows libraries and headers are found: MinGW's own, and any prefix given on the command line
# (the image libraries built for Windows). Programs are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go inside each binary, which then needs no MinGW DLL beside it.
set(tarvix_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${tarvix_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${tarvix_static_runtime}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${tarvix_static_runtime}")
