# What Debian's framework needs to build for Windows with MinGW-w64 (see cmake/x86_64-w64-mingw32.cmake).

# Debian's framework decodes images with the system's libpng and libjpeg rather than its own copies.
# For Windows, scripts/build-windows-image-libraries.sh builds them into a prefix given through
# CMAKE_FIND_ROOT_PATH; zlib is MinGW's own. All three are linked static, after the objects.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(juce_graphics INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
target_compile_options(juce_graphics INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/JpegLibBoolean.h>")

# fst-dev's headers suit Windows as they are, but they live among the build machine's headers, which a
# Windows build must not see: they are reached through a link of their own in the build folder.
find_path(TARVIX_FST_INCLUDE_DIR pluginterfaces/fst/fst.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/fst/pluginterfaces")
file(CREATE_LINK "${TARVIX_FST_INCLUDE_DIR}/pluginterfaces/fst" "${CMAKE_BINARY_DIR}/fst/pluginterfaces/fst" SYMBOLIC)
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/fst")
