# quillfern_add_test_module(<module> LIBS <libs...>)
# Builds every tests/<module>/*.cpp into one test executable, test_<module>, registered
# with CTest case by case, so a failure shows by its name. Windows are tested on Qt's
# offscreen platform, so no display is needed.
include(GoogleTest)
function(quillfern_add_test_module module)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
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
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp"
            TIMEOUT 900)
endfunction()
