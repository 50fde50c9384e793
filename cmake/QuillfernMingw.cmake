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

# QuillfernGames.exe: the program's windows on the Win32 backend, started by wWinMain, with its
# program folder beside it.
option(QUILLFERN_WINDOWS_PROGRAM "Build QuillfernGames.exe and its program folder" ON)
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

    # The program folder's pictures (Gif, Image, Artwork; File Download and Update empty) are
    # made by the artwork generator, which runs on the build machine: a build of this project
    # for the machine itself, of that one target, whose program folder is copied beside the
    # executable, as the Linux build lays it out beside its own.
    include(ExternalProject)
    set(host_build ${CMAKE_BINARY_DIR}/_host)
    ExternalProject_Add(program_folder_host
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${host_build}
        CMAKE_GENERATOR Ninja
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DQUILLFERN_TESTS=OFF
            -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
            -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_build} --target program_folder
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${host_build}/artgen.stamp
        BUILD_ALWAYS ON
        USES_TERMINAL_BUILD ON)
    set(program_folder_stamp ${CMAKE_BINARY_DIR}/program_folder.stamp)
    set(copy_folders)
    foreach(folder Gif Image Artwork "File Download" Update)
        list(APPEND copy_folders COMMAND ${CMAKE_COMMAND} -E copy_directory
            "${host_build}/program/${folder}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}")
    endforeach()
    add_custom_command(OUTPUT ${program_folder_stamp}
        ${copy_folders}
        COMMAND ${CMAKE_COMMAND} -E touch ${program_folder_stamp}
        DEPENDS ${host_build}/artgen.stamp
        COMMENT "Laying out the program folder beside QuillfernGames.exe"
        VERBATIM)
    add_custom_target(program_folder ALL DEPENDS ${program_folder_stamp})
    add_dependencies(program_folder program_folder_host)
    add_dependencies(QuillfernGames program_folder)

    # The icon: the artwork generator's renderings of it at the sizes the desktop uses, put
    # into one .ico as they are; and the version resource, from the project's version.
    set(icon_sizes 16 24 32 48 64 128 256)
    set(icon_pngs)
    foreach(size ${icon_sizes})
        list(APPEND icon_pngs ${host_build}/desktop/icons/hicolor/${size}x${size}/apps/quillfern-games.png)
    endforeach()
    set(QUILLFERN_ICON_FILE ${CMAKE_BINARY_DIR}/resources/QuillfernGames.ico)
    add_custom_command(OUTPUT ${QUILLFERN_ICON_FILE}
        COMMAND ${CMAKE_SOURCE_DIR}/packaging/windows/png_icon.sh ${QUILLFERN_ICON_FILE} ${icon_pngs}
        DEPENDS ${host_build}/artgen.stamp ${CMAKE_SOURCE_DIR}/packaging/windows/png_icon.sh
        COMMENT "Making the program's icon from the artwork"
        VERBATIM)
    add_custom_target(program_icon DEPENDS ${QUILLFERN_ICON_FILE})
    add_dependencies(program_icon program_folder_host)
    set(program_rc ${CMAKE_BINARY_DIR}/resources/QuillfernGames.rc)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/QuillfernGames.rc.in ${program_rc} @ONLY)
    target_sources(QuillfernGames PRIVATE ${program_rc})
    set_property(SOURCE ${program_rc} APPEND PROPERTY OBJECT_DEPENDS ${QUILLFERN_ICON_FILE})
    add_dependencies(QuillfernGames program_icon)

    include(cmake/QuillfernWindowsPackage.cmake)
endif()

if(QUILLFERN_TESTS)
    enable_testing()
    # Test executables run under wine64, in this tree's own prefix.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
    include(cmake/QuillfernTest.cmake)
    add_subdirectory(tests)
endif()
