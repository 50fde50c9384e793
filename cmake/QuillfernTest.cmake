# quillfern_add_test_module(<module> LIBS <libs...>)
# Builds every tests/<module>/*.cpp into one test executable, test_<module>, registered
# with CTest. Windows are tested on Qt's offscreen platform, so no display is needed.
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
    add_test(NAME ${module} COMMAND test_${module})
    set_tests_properties(${module} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${QUILLFERN_SANITIZER_ENV}"
        TIMEOUT 900)
endfunction()

# What the sanitizers read from the environment of every test: symbolized stacks (through
# llvm-symbolizer where it is installed), a stop at the first report, and the suppressions
# of reports that are not the program's (tests/lsan.supp, tests/tsan.supp say which and why).
# Freed memory is overwritten, so that a freed object of ours that Qt's uninstrumented code
# reads on (a widget deleted under its own event handler) makes a crash instead of passing.
find_program(QUILLFERN_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14 llvm-symbolizer-15)
set(_symbolizer "")
if(QUILLFERN_SYMBOLIZER)
    set(_symbolizer ":external_symbolizer_path=${QUILLFERN_SYMBOLIZER}")
endif()
set(_supp ${CMAKE_SOURCE_DIR}/tests)
set(QUILLFERN_SANITIZER_ENV
    "ASAN_OPTIONS=symbolize=1:max_free_fill_size=4096${_symbolizer}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${_symbolizer}"
    "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp${_symbolizer}"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${_supp}/tsan.supp${_symbolizer}")
unset(_symbolizer)
unset(_supp)
