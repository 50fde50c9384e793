# quillfern_add_test_module(<module> LIBS <libs...> [PROPERTIES <CTest properties...>])
# Builds every tests/<module>/*.cpp into one test executable, test_<module>, registered
# with CTest case by case, so a failure shows by its name; PROPERTIES are added to every case. Windows are tested on Qt's
# offscreen platform, so no display is needed.
include(GoogleTest)
function(quillfern_add_test_module module)
    cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${module} ${sources})
    target_include_directories(test_${module} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(test_${module} PRIVATE ${ARG_LIBS} GTest::gtest Qt6::Test)
    target_compile_definitions(test_${module} PRIVATE
        QUILLFERN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
        QUILLFERN_PROGRAM_DIR="${QUILLFERN_PROGRAM_DIR}")
    gtest_discover_tests(test_${module}
        TEST_PREFIX "${module}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES
            # One variable only: discovery splits a list of them. The sanitizers' settings are
            # built into the test executables (tests/support/test_main.cpp).
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            TIMEOUT 900
            ${ARG_PROPERTIES})
endfunction()

# Where the sanitizers find the symbolizer, for reports with file and line in every frame.
find_program(QUILLFERN_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14 llvm-symbolizer-15)
set(QUILLFERN_SYMBOLIZER_OPTION "")
if(QUILLFERN_SYMBOLIZER)
    set(QUILLFERN_SYMBOLIZER_OPTION ":external_symbolizer_path=${QUILLFERN_SYMBOLIZER}")
endif()
# The same settings for the real program in the end-to-end tests, through the environment.
set(QUILLFERN_SANITIZER_ENV
    "ASAN_OPTIONS=symbolize=1:max_free_fill_size=4096${QUILLFERN_SYMBOLIZER_OPTION}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${QUILLFERN_SYMBOLIZER_OPTION}"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp${QUILLFERN_SYMBOLIZER_OPTION}")

# quillfern_add_windows_tests(<name> SOURCES <files...> LIBS <libs...> [PROPERTIES <props...>])
# The Windows build's counterpart: one test executable, test_<name>.exe, with GoogleTest's
# own main, registered case by case and run under wine64 (CMAKE_CROSSCOMPILING_EMULATOR).
# Wine sees the machine's root as drive Z:, so the test data is named from there.
function(quillfern_add_windows_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(test_${name} ${ARG_SOURCES})
    target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE
        QUILLFERN_TEST_DATA="Z:${CMAKE_CURRENT_SOURCE_DIR}/data"
        QUILLFERN_TEST_ROOT="Z:${CMAKE_CURRENT_SOURCE_DIR}")
    gtest_discover_tests(test_${name}
        TEST_PREFIX "windows.${name}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 300
        PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()
