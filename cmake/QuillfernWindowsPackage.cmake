# cmake --build build-windows --target package (or cpack in the tree):
# QuillfernGames-<version>-win64.zip, the program folder to unpack and run as it is, with no
# installer: QuillfernGames.exe beside its folders, the empty ones (File Download, Update)
# kept, as the program saves into them. There is no "installed" marker in it: an unpacked
# copy keeps its downloads in its own folder, or in %LOCALAPPDATA% when that takes no file.
# Only the program's own files are named, since the test executables share its folder.
set(program_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(TARGETS QuillfernGames RUNTIME DESTINATION .)
install(DIRECTORY ${program_dir}/Gif ${program_dir}/Image ${program_dir}/Artwork
    "${program_dir}/File Download" ${program_dir}/Update
    DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME QuillfernGames)
set(CPACK_PACKAGE_VENDOR "Quillfern Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalog and downloader of Android game packages")
set(CPACK_PACKAGE_FILE_NAME QuillfernGames-${PROJECT_VERSION}-win64)
# One folder of that name in the zip, so unpacking it puts nothing loose beside the user's files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
