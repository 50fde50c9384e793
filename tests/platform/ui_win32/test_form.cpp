/*
 * Sleeps for 2 ms between rounds of PumpUntil's message loop.
 */
#include "platform/ui_win32/test_form.h"

#include <windows.h>

namespace qf::test {

void WaitForEventsBriefly() { ::Sleep(2); }

}  // namespace qf::test
