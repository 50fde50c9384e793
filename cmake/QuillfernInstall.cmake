# cmake --install: the complete program folder under the prefix (default /opt/quillfern-games),
# a launcher on the PATH, and the desktop's entry, icons and AppStream metadata.
# cmake --build <dir> --target package: the Debian package of the same files. Elsewhere than
# on Linux only the program folder is installed.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND UNIX AND NOT APPLE)
    set(CMAKE_INSTALL_PREFIX /opt/quillfern-games CACHE PATH "Where the program folder is installed" FORCE)
endif()
# The program folder: the executable beside the folders it reads. It stays read-only once
# installed; downloads then go to the user's data folder.
install(TARGETS QuillfernGames RUNTIME DESTINATION .)
install(DIRECTORY ${QUILLFERN_PROGRAM_DIR}/Artwork ${QUILLFERN_PROGRAM_DIR}/Gif
    ${QUILLFERN_PROGRAM_DIR}/Image DESTINATION .)
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

# The desktop finds entries, icons and metadata only under the system's share folder, and
# programs on the PATH only in its bin folder; both stay outside the program folder.
set(QUILLFERN_SYSTEM_PREFIX /usr CACHE PATH "Where the launcher and the desktop files are installed")

set(QUILLFERN_ICON_DIR ${CMAKE_BINARY_DIR}/desktop/icons/hicolor)
configure_file(${CMAKE_SOURCE_DIR}/packaging/games.quillfern.QuillfernGames.metainfo.xml
    ${CMAKE_BINARY_DIR}/desktop/games.quillfern.QuillfernGames.metainfo.xml @ONLY)

# The package's documentation: the Debian changelog (compressed) and the copyright.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quillfern-games.1 ${CMAKE_BINARY_DIR}/desktop/quillfern-games.1 @ONLY)
foreach(page changelog quillfern-games.1)
    execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/desktop/${page}
        OUTPUT_FILE ${CMAKE_BINARY_DIR}/desktop/${page}.gz)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/desktop/quillfern-games.1.gz DESTINATION ${QUILLFERN_SYSTEM_PREFIX}/share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
    DESTINATION ${QUILLFERN_SYSTEM_PREFIX}/share/doc/quillfern-games)

# Launchers: bin/quillfern-games in the program folder, and the same name on the PATH. The
# program finds its folder through the executable's real path, so links do.
install(CODE [[
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(MAKE_DIRECTORY "${root}/bin")
    file(CREATE_LINK ../QuillfernGames "${root}/bin/quillfern-games" SYMBOLIC)
]])
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${QUILLFERN_SYSTEM_PREFIX}/bin\")
    file(RELATIVE_PATH target \"${QUILLFERN_SYSTEM_PREFIX}/bin\" \"\${CMAKE_INSTALL_PREFIX}/bin/quillfern-games\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}${QUILLFERN_SYSTEM_PREFIX}/bin/quillfern-games\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillfern-games.desktop
    DESTINATION ${QUILLFERN_SYSTEM_PREFIX}/share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/games.quillfern.QuillfernGames.metainfo.xml
    DESTINATION ${QUILLFERN_SYSTEM_PREFIX}/share/metainfo)
install(DIRECTORY ${QUILLFERN_ICON_DIR} DESTINATION ${QUILLFERN_SYSTEM_PREFIX}/share/icons)

# The Debian package. Its libraries come from the binary (dpkg-shlibdeps); the fonts the
# program's font substitution table names are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfern-games)
set(CPACK_PACKAGE_VENDOR "Quillfern Games")
set(CPACK_PACKAGE_CONTACT "Quillfern Games <packages@quillfern.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalog and downloader of Android game packages")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Shows a catalog of Android games on seven pages of game tiles and downloads\ntheir packages (.apk) with progress, size and speed, for players who fetch\ngames for their phone from a PC.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A catalog and downloader, not a game itself (games go to /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35")
# Debian keeps packages out of /opt: the package puts the program folder under /usr/lib.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr/lib/quillfern-games)
set(CPACK_STRIP_FILES ON)
include(CPack)
