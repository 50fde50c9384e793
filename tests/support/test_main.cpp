// Every test executable runs inside one QApplication on Qt's offscreen platform: windows are
// real widgets, but nothing needs a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

// The sanitizers' settings of every test executable, built in (an environment variable of
// the same name still goes first), so a test reports the same way from CTest, from a script
// or by hand: symbolized stacks, a stop at the first report, the suppressions of reports that
// are not the program's (tests/lsan.supp, tests/tsan.supp say which and why). Freed memory is
// overwritten, so that Qt's uninstrumented code reading on in a freed object of ours (a widget
// deleted under its own event handler) crashes there instead of passing.
extern "C" {
const char* __asan_default_options() {
    return "symbolize=1:max_free_fill_size=4096" QUILLFERN_SYMBOLIZER_OPTION;
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1" QUILLFERN_SYMBOLIZER_OPTION;
}
const char* __lsan_default_options() {
    return "suppressions=" QUILLFERN_TEST_ROOT "/lsan.supp" QUILLFERN_SYMBOLIZER_OPTION;
}
const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" QUILLFERN_TEST_ROOT
           "/tsan.supp" QUILLFERN_SYMBOLIZER_OPTION;
}
}

int main(int argc, char** argv) {
    // Listing the cases (CTest asks for them before each run) needs no application.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
