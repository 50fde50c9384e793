/*
 * Gives each test two window handles, made when the fixture is built and destroyed in its
 * destructor. Destroying a handle ends that window's timers, so timers a test leaves on them go
 * with the test. Recorder procedures append one entry to ticks_ and one to tags_ per call, so
 * index i of both vectors describes the same call.
 */
#pragma once
// A fixture with two windows and timer procedures that record their calls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/handle_table.h"
#include "platform/win32/timers.h"

namespace win32 {

struct Tick {
    HWND hwnd;
    UINT message;
    UINT_PTR id;
};

class TimersTest : public ::testing::Test {
protected:
    ~TimersTest() override {
        DestroyWindowHandle(first_);
        DestroyWindowHandle(second_);
    }

    TIMERPROC Recorder(int tag) {
        return [this, tag](HWND hwnd, UINT message, UINT_PTR id, DWORD) {
            ticks_.push_back(Tick{hwnd, message, id});
            tags_.push_back(tag);
        };
    }

    HWND first_ = CreateWindowHandle();
    HWND second_ = CreateWindowHandle();
    std::vector<Tick> ticks_;
    std::vector<int> tags_;
};

}  // namespace win32
