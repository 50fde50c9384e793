#pragma once
// Table cases print as their name in test output instead of as raw bytes. Declared in the
// test file's own unnamed namespace (the same one in every header of a translation unit), so
// argument-dependent lookup finds it for the case structs defined there.
#include <ostream>

namespace qf {
namespace {

template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace
}  // namespace qf
