# The Windows build with mingw-w64 (preset windows-mingw): no Qt; the win32 names are the
# system's own. The libraries it needs that Debian ships only for Linux are built from
# Debian's own sources of the same version, so both builds run the same code.

set(CMAKE_AUTOMOC OFF)

# giflib: decodes one GIF frame to colour indices (the platform's picture loader gives no
# indices, see docs/windows.md).
set(QUILLFERN_SOURCES_DIR ${CMAKE_BINARY_DIR}/_sources CACHE PATH
    "Where Debian source packages are unpacked for the Windows build")
execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch_debian_source.sh giflib ${QUILLFERN_SOURCES_DIR}
    RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "could not fetch Debian's giflib sources into ${QUILLFERN_SOURCES_DIR}")
endif()
set(giflib_dir ${QUILLFERN_SOURCES_DIR}/giflib)
# The library's sources as its own Makefile lists them.
add_library(giflib STATIC
    ${giflib_dir}/dgif_lib.c ${giflib_dir}/egif_lib.c ${giflib_dir}/gifalloc.c
    ${giflib_dir}/gif_err.c ${giflib_dir}/gif_font.c ${giflib_dir}/gif_hash.c
    ${giflib_dir}/openbsd-reallocarray.c)
target_include_directories(giflib SYSTEM PUBLIC ${giflib_dir})
add_library(GIF::GIF ALIAS giflib)

# GoogleTest from the sources of Debian's googletest package.
if(QUILLFERN_TESTS)
    set(QUILLFERN_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${QUILLFERN_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
endif()

# Our own code, with every warning an error (the third-party code above keeps its own flags).
add_compile_options(-Wall -Wextra -Werror)
# Unicode Win32 names (CreateWindowExW...); nothing of min/max macros.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_subdirectory(src/platform)
add_subdirectory(src/gif)

if(QUILLFERN_TESTS)
    enable_testing()
    # Test executables run under wine64, in this tree's own prefix.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
    include(cmake/QuillfernTest.cmake)
    add_subdirectory(tests)
endif()
