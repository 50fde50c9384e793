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
    # The conformance suites' expected frames are PNG files and frame export writes BMP files: both are read through WIC.
    LIBS gif ole32 windowscodecs uuid)
