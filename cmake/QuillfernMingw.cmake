# The Windows build with mingw-w64 (preset windows-mingw): no Qt; the win32 names are the
# system's own. The libraries it needs that Debian ships only for Linux are built from
# Debian's own sources of the same version, so both builds run the same code.

set(CMAKE_AUTOMOC OFF)

set(QUILLFERN_SOURCES_DIR ${CMAKE_BINARY_DIR}/_sources CACHE PATH
    "Where Debian source packages are unpacked for the Windows build")
# quillfern_debian_source(<source package> <binary package> <variable>): unpacks the source
# (at configure time, once) and sets <variable> to its folder.
function(quillfern_debian_source package binary variable)
    execute_process(
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch_debian_source.sh ${package}
                ${QUILLFERN_SOURCES_DIR} ${binary}
        RESULT_VARIABLE fetched)
    if(NOT fetched EQUAL 0)
        message(FATAL_ERROR "could not fetch Debian's ${package} sources into ${QUILLFERN_SOURCES_DIR}")
    endif()
    set(${variable} ${QUILLFERN_SOURCES_DIR}/${package} PARENT_SCOPE)
endfunction()

# giflib: decodes one GIF frame to colour indices (the platform's picture loader gives no
# indices, see docs/windows.md). Its sources as its own Makefile lists them.
quillfern_debian_source(giflib libgif-dev giflib_dir)
add_library(giflib STATIC
    ${giflib_dir}/dgif_lib.c ${giflib_dir}/egif_lib.c ${giflib_dir}/gifalloc.c
    ${giflib_dir}/gif_err.c ${giflib_dir}/gif_font.c ${giflib_dir}/gif_hash.c
    ${giflib_dir}/openbsd-reallocarray.c)
target_include_directories(giflib SYSTEM PUBLIC ${giflib_dir})
add_library(GIF::GIF ALIAS giflib)

# zlib: inflates the entries of a package the checks read. Its library sources.
quillfern_debian_source(zlib zlib1g-dev zlib_dir)
add_library(zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
    ${zlib_dir}/gzclose.c ${zlib_dir}/gzlib.c ${zlib_dir}/gzread.c ${zlib_dir}/gzwrite.c
    ${zlib_dir}/infback.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
    ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(zlib SYSTEM PUBLIC ${zlib_dir})
add_library(ZLIB::ZLIB ALIAS zlib)

# OpenSSL's libcrypto (digests, signatures, certificates for the package checks), with its
# own build system: only the static library, none of TLS's or the tools' parts.
include(cmake/QuillfernOpenSSL.cmake)

# GoogleTest from the sources of Debian's googletest package.
if(QUILLFERN_TESTS)
    set(QUILLFERN_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${QUILLFERN_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
endif()

# Our own code, with every warning an error (the third-party code above keeps its own flags).
add_compile_options(-Wall -Wextra -Werror)
# GCC 12 at -O3 warns of overlapping copies inside std::string's own operator+ (GCC bug
# 105329, a false positive in the library's inlined code, not in ours).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
# Unicode Win32 names (CreateWindowExW...); nothing of min/max macros.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_subdirectory(src/platform)
add_subdirectory(src/gif)
add_subdirectory(src/package)
add_subdirectory(src/phone)

# QuillfernGames.exe: the program's windows on the Win32 backend, started by wWinMain. Off
# until the window folders build for Windows (they are being moved onto the control layer, and
# the network they use has no Windows transfer yet).
option(QUILLFERN_WINDOWS_PROGRAM "Build QuillfernGames.exe (needs src/shell, src/catalog and src/download to build for Windows)" OFF)
if(QUILLFERN_WINDOWS_PROGRAM)
    add_subdirectory(src/shell)
    add_subdirectory(src/catalog)
    add_subdirectory(src/download)
    add_library(program_windows STATIC src/app/program_windows.cpp)
    target_include_directories(program_windows PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(program_windows PUBLIC shell catalog download)
    add_executable(QuillfernGames WIN32 src/app/windows_main.cpp
        $<TARGET_OBJECTS:platform_ui_win32_manifest>)
    target_link_libraries(QuillfernGames PRIVATE program_windows platform_real platform_ui_win32)
    target_link_options(QuillfernGames PRIVATE -municode)
endif()

if(QUILLFERN_TESTS)
    enable_testing()
    # Test executables run under wine64, in this tree's own prefix.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
    include(cmake/QuillfernTest.cmake)
    add_subdirectory(tests)
endif()
