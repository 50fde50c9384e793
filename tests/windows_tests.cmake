# The tests of the Windows build, run under wine64: the parts that build without Qt.
quillfern_add_windows_tests(platform
    SOURCES platform/tick_schedule_test.cpp
    LIBS platform_win32)
