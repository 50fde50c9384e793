# cmake --install <build> [--prefix P]: everything under P (and under DESTDIR when set), so a
# user may install into a folder of their own. On Linux P gets the usual layout: the program
# folder in lib/quillfern-games, the launcher in bin, the desktop's entry, icons, AppStream
# metadata, manual page and documentation in share (P defaults to /usr/local, where the desktop
# finds them). Elsewhere only the program folder is installed, at P itself.
# cmake --build <build> --target package: the Debian package of the same files, prefix /usr.
set(CMAKE_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
if(UNIX AND NOT APPLE)
    set(QUILLFERN_PROGRAM_INSTALL_DIR lib/quillfern-games)
else()
    set(QUILLFERN_PROGRAM_INSTALL_DIR .)
endif()
set(QUILLFERN_INSTALL_FILES ${CMAKE_BINARY_DIR}/install-files)

# The program folder: the executable beside the folders it reads, and the marker that makes
# it save downloads in the user's data folder (files left in an installed folder belong to no
# package and outlive its removal).
install(TARGETS QuillfernGames RUNTIME DESTINATION ${QUILLFERN_PROGRAM_INSTALL_DIR})
install(DIRECTORY ${QUILLFERN_PROGRAM_DIR}/Artwork ${QUILLFERN_PROGRAM_DIR}/Gif
    ${QUILLFERN_PROGRAM_DIR}/Image DESTINATION ${QUILLFERN_PROGRAM_INSTALL_DIR})
file(CONFIGURE OUTPUT ${QUILLFERN_INSTALL_FILES}/${QUILLFERN_INSTALLED_MARKER} CONTENT
    "This program folder is installed: Quillfern Games saves its downloads and updates in the
user's data folder. A copy of the folder without this file keeps them in the folder itself.
")
install(FILES ${QUILLFERN_INSTALL_FILES}/${QUILLFERN_INSTALLED_MARKER}
    DESTINATION ${QUILLFERN_PROGRAM_INSTALL_DIR})
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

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
install(FILES ${CMAKE_BINARY_DIR}/desktop/quillfern-games.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
    DESTINATION share/doc/quillfern-games)

# The launcher on the PATH: a relative link, so it holds under any prefix and DESTDIR. The
# program finds its folder through the executable's real path.
file(MAKE_DIRECTORY ${QUILLFERN_INSTALL_FILES}/bin)
file(CREATE_LINK ../${QUILLFERN_PROGRAM_INSTALL_DIR}/QuillfernGames
    ${QUILLFERN_INSTALL_FILES}/bin/quillfern-games SYMBOLIC)
install(FILES ${QUILLFERN_INSTALL_FILES}/bin/quillfern-games DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quillfern-games.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/games.quillfern.QuillfernGames.metainfo.xml
    DESTINATION share/metainfo)
install(DIRECTORY ${QUILLFERN_ICON_DIR} DESTINATION share/icons)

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
# HTTPS downloads need the authorities' certificates; the links need a browser opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
