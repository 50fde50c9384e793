#pragma once
// Whether a Windows test runs under Wine, for the few checks where Wine knowingly departs
// from Windows (its default theme's system colours, for one). False on other systems.

namespace qf::test {

bool RunningUnderWine();

}  // namespace qf::test
