# The tests of the Windows build, run under wine64: the parts that build without Qt, against
# the system's own GDI and timers.
quillfern_add_windows_tests(platform
    SOURCES
        platform/atomic_file_test.cpp
        platform/gdi_blit_test.cpp
        platform/gdi_indexed_blit_test.cpp
        platform/gdi_objects_test.cpp
        platform/picture_loader_test.cpp
        platform/picture_object_test.cpp
        platform/tick_schedule_test.cpp
        platform/timer_table_test.cpp
        windows/timer_messages_test.cpp
        gif/gif_writer.cpp
        gif/image_reader_wic.cpp
        support/wine.cpp
    LIBS platform_win32 ole32 windowscodecs uuid)

# memory_bound_test.cpp stays on Linux: it reads and resets the peak resident size through
# /proc, and Windows has no peak that a process can reset.
quillfern_add_windows_tests(gif
    SOURCES
        gif/animation_test.cpp
        gif/conformance.cpp
        gif/conformance_test.cpp
        gif/export_round_trip_test.cpp
        gif/frame_composer_test.cpp
        gif/frame_export_test.cpp
        gif/frame_renderer_test.cpp
        gif/frame_schedule_test.cpp
        gif/frame_strip_test.cpp
        gif/fuzz_corpus_test.cpp
        gif/gif_encoder_test.cpp
        gif/gif_files.cpp
        gif/gif_parser_test.cpp
        gif/gif_writer.cpp
        gif/long_animation_test.cpp
        gif/image_reader_wic.cpp
        gif/render_test.cpp
        gif/scale_to_destination_test.cpp
        gif/viewer_load_test.cpp
        support/wine.cpp
    # The conformance suites' expected frames are PNG files and frame export writes BMP
    # files: both are read through WIC.
    LIBS gif ole32 windowscodecs uuid)

# The package checks, on packages that apksigner signs once per test run, as on Linux: the
# fixture writer is this build's own, run under Wine; apksigner and openssl run on the
# machine (tests/package/fixtures/make_signed_fixtures.sh), and their verdicts lie beside the
# packages for the tests to compare with.
add_executable(package_fixture_writer package/fixtures/fixture_writer.cpp package/apk_writer.cpp)
target_include_directories(package_fixture_writer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(package_fixture_writer PRIVATE package_checks ZLIB::ZLIB)
set(package_fixtures ${CMAKE_BINARY_DIR}/package-fixtures)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package_fixture_writer.sh
    CONTENT "#!/bin/sh\nexec ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix $<TARGET_FILE:package_fixture_writer> \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_test(NAME windows.package_signed_fixtures
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/fixtures/make_signed_fixtures.sh
            ${CMAKE_BINARY_DIR}/package_fixture_writer.sh ${package_fixtures})
set_tests_properties(windows.package_signed_fixtures PROPERTIES
    FIXTURES_SETUP windows_package_signed SKIP_RETURN_CODE 77 TIMEOUT 600)
# apkcheck_test and sidecar_test run programs of the machine (apkcheck, sha256sum) and stay
# with the Linux build.
quillfern_add_windows_tests(package
    SOURCES package/apk_writer.cpp package/apksigner_agreement_test.cpp
            package/binary_manifest_test.cpp package/fuzz_corpus_test.cpp
            package/signer_pins_test.cpp package/tampering_test.cpp package/zip_archive_test.cpp
    LIBS package_checks ZLIB::ZLIB
    PROPERTIES FIXTURES_REQUIRED windows_package_signed)
target_compile_definitions(test_package PRIVATE
    QUILLFERN_PACKAGE_FIXTURES="Z:${package_fixtures}")
add_dependencies(test_package package_fixture_writer)

# The GIF engine's GDI calls on the system's GDI (here Wine's): they must give exactly the
# results recorded in tests/data/gdi/gdi_calls.txt; QUILLFERN_GDI_RECORD=1 records them anew.
quillfern_add_windows_tests(gdi_calls
    SOURCES platform/gdi_diff/blit_cases.cpp platform/gdi_diff/brush_pixel_cases.cpp
            platform/gdi_diff/dib.cpp platform/gdi_diff/expected_file.cpp
            platform/gdi_diff/gdi_calls_test.cpp platform/gdi_diff/gdi_case.cpp
            platform/gdi_diff/patterns.cpp platform/gdi_diff/stretch_cases.cpp
    LIBS platform_win32)
target_compile_definitions(test_gdi_calls PRIVATE
    QUILLFERN_GDI_EXPECTED="Z:${CMAKE_CURRENT_SOURCE_DIR}/data/gdi/gdi_calls.txt")

# The ADB client: the readers of answers; the client and its stream against a scripted
# listener of the test's own, in the same cases as on Linux, plus Winsock's urgent byte;
# adb.exe found and started (fake_adb.exe stands in for it and records what it got,
# find_adb_probe.exe looks from a folder of its own). client_failures_test and
# adb_install_test run shell scripts as adb or fake phones on POSIX sockets and stay with
# the Linux build.
add_executable(fake_adb phone/windows/fake_adb.cpp)
add_executable(find_adb_probe phone/windows/find_adb_probe.cpp)
target_include_directories(fake_adb PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(find_adb_probe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(find_adb_probe PRIVATE phone)
quillfern_add_windows_tests(phone
    SOURCES phone/adb_answers_test.cpp phone/fuzz_corpus_test.cpp phone/loopback_stream_test.cpp
            phone/scripted_listener.cpp phone/server_reply_test.cpp phone/windows/adb_process_test.cpp
            phone/windows/winsock_stream_test.cpp
    LIBS phone ws2_32)
target_include_directories(test_phone PRIVATE ${CMAKE_SOURCE_DIR}/src/phone)
add_dependencies(test_phone fake_adb find_adb_probe)
# ... and through the Winsock stream against Debian's adb server, run on the machine on a free
# port with the tests' fake phone connected: the fixture starts both before these tests and
# kills both after them, whatever the tests did.
set(phone_fixture ${CMAKE_BINARY_DIR}/phone-fixture)
set(QUILLFERN_LINUX_FAKE_PHONE "" CACHE FILEPATH
    "e2e_fake_phone of a Linux tree, for the Windows phone tests; empty: the fixture builds one")
add_test(NAME windows.phone_private_adb_server
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/phone/windows/private_adb_fixture.sh start ${phone_fixture}
            ${CMAKE_SOURCE_DIR} ${QUILLFERN_LINUX_FAKE_PHONE})
set_tests_properties(windows.phone_private_adb_server PROPERTIES
    FIXTURES_SETUP windows_phone_server SKIP_RETURN_CODE 77 TIMEOUT 300)
add_test(NAME windows.phone_private_adb_server_stop
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/phone/windows/private_adb_fixture.sh stop ${phone_fixture})
set_tests_properties(windows.phone_private_adb_server_stop PROPERTIES
    FIXTURES_CLEANUP windows_phone_server TIMEOUT 60)
quillfern_add_windows_tests(phone_server
    SOURCES phone/windows/adb_server_test.cpp
    LIBS phone ws2_32
    PROPERTIES FIXTURES_REQUIRED windows_phone_server)
target_compile_definitions(test_phone_server PRIVATE
    QUILLFERN_PHONE_FIXTURE="Z:${phone_fixture}/server.txt")

# The control layer's Win32 backend: windows and controls made for real under Wine (its null
# display driver, set in each test prefix by scripts/wine_run.sh), checked through the system's
# own calls, with the program's manifest (common controls 6, per-monitor DPI awareness). The
# cases run one at a time.
quillfern_add_windows_tests(ui_win32
    SOURCES platform/ui_win32/controls_test.cpp platform/ui_win32/event_loop_test.cpp
            platform/ui_win32/picture_test.cpp platform/ui_win32/real_services_test.cpp
            platform/ui_win32/test_form.cpp platform/ui_win32/window_test.cpp
            $<TARGET_OBJECTS:platform_ui_win32_manifest>
    LIBS platform_ui platform_ui_win32 platform_real comctl32 ole32 windowscodecs uuid
    # The prefix's one desktop has one active window and one focus for all its processes: a
    # case showing a window while another checks where the focus went takes it away.
    PROPERTIES RESOURCE_LOCK wine_prefix_desktop)

# The connection check through WinINet, against listeners of the tests' own on the loopback.
quillfern_add_windows_tests(net
    SOURCES platform/windows/connectivity_probe_test.cpp
    LIBS platform_net ws2_32)

# The transfer on WinHTTP, in the same cases as the Qt transfer on Linux
# (download/transfer_cases.cpp), against the same fault server: a Linux process that the
# fixture starts on free loopback ports before these tests and kills after them. Its test
# authority is trusted in the prefix's own Root store (test_authority.exe) meanwhile.
set(transfer_fixture ${CMAKE_BINARY_DIR}/transfer-fault-server)
set(QUILLFERN_LINUX_FAULT_SERVER "" CACHE FILEPATH
    "transfer_fault_server of a Linux build, for the Windows transfer tests; empty: the fixture builds one")
add_executable(test_authority download/windows/test_authority.cpp)
target_link_libraries(test_authority PRIVATE crypt32 advapi32)
target_link_options(test_authority PRIVATE -municode)
set(transfer_fixture_wine ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix
    $<TARGET_FILE:test_authority>)
add_test(NAME windows.transfer_fault_server
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/download/windows/transfer_fault_fixture.sh start
            ${transfer_fixture} ${CMAKE_SOURCE_DIR} ${transfer_fixture_wine}
            ${QUILLFERN_LINUX_FAULT_SERVER})
set_tests_properties(windows.transfer_fault_server PROPERTIES
    FIXTURES_SETUP windows_transfer_server SKIP_RETURN_CODE 77 TIMEOUT 300)
add_test(NAME windows.transfer_fault_server_stop
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/download/windows/transfer_fault_fixture.sh stop ${transfer_fixture}
            ${transfer_fixture_wine})
set_tests_properties(windows.transfer_fault_server_stop PROPERTIES
    FIXTURES_CLEANUP windows_transfer_server TIMEOUT 60)
quillfern_add_windows_tests(transfer
    SOURCES download/transfer_cases.cpp download/transfer_cases_test.cpp
            download/windows/transfer_case_sites_remote.cpp support/wine.cpp
    LIBS platform_net
    PROPERTIES FIXTURES_REQUIRED windows_transfer_server)
target_compile_definitions(test_transfer PRIVATE
    QUILLFERN_TRANSFER_FAULT_SERVER="Z:${transfer_fixture}/server.txt")
add_dependencies(test_transfer test_authority)

# Where a Windows copy saves its downloads, with a folder in which no file can be made: a
# read-only file system that the fixture mounts (the tests may run as the superuser, whom
# permissions do not stop).
set(read_only_folder ${CMAKE_BINARY_DIR}/read-only-folder)
add_test(NAME windows.read_only_folder
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/platform/windows/read_only_folder.sh start ${read_only_folder})
set_tests_properties(windows.read_only_folder PROPERTIES
    FIXTURES_SETUP windows_read_only_folder SKIP_RETURN_CODE 77 TIMEOUT 60)
add_test(NAME windows.read_only_folder_stop
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/platform/windows/read_only_folder.sh stop ${read_only_folder})
set_tests_properties(windows.read_only_folder_stop PROPERTIES
    FIXTURES_CLEANUP windows_read_only_folder TIMEOUT 60)
quillfern_add_windows_tests(paths
    SOURCES platform/windows/data_folder_test.cpp
    LIBS platform_ui
    PROPERTIES FIXTURES_REQUIRED windows_read_only_folder)
target_compile_definitions(test_paths PRIVATE QUILLFERN_READ_ONLY_FOLDER="Z:${read_only_folder}")

# The zip a Windows player unpacks: its file list, imports, version and icon, read from the
# package cpack builds of this tree, and the unpacked program started offline under Wine.
if(TARGET QuillfernGames)
    add_test(NAME windows.zip_package
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/windows_zip.sh ${CMAKE_BINARY_DIR}
                ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/zip-check ${CMAKE_OBJDUMP} ${CMAKE_RC_COMPILER}
                ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh)
    set_tests_properties(windows.zip_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
