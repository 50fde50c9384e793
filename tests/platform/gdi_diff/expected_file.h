#pragma once
// The checked-in results of the GDI calls: for every case, "<name>: <result>" as Wine's GDI
// gave it, and for a case pinned as a known difference also "<name>@stand-ins: <result>".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi_diff/gdi_case.h"

namespace gdi_diff {

struct ExpectedResults {
    std::map<std::string, std::string> wine;
    std::map<std::string, std::string> standIns;
};

// Nullopt when the file cannot be read or a line is malformed (|error| says which).
std::optional<ExpectedResults> ReadExpected(const std::string& path, std::string& error);
// Writes the cases in table order, with the header that says how to record the file again.
bool WriteExpected(const std::string& path, const ExpectedResults& results,
                   const std::vector<GdiCase>& cases);

// Where two results part: the values that differ and the first differing pixels, by row and
// column, so a failure reads without a diff tool.
std::string DescribeDifference(const std::string& expected, const std::string& actual);
// Pixels in a result (8-bit indices or 32-bit words).
int PixelCount(const std::string& result);

}  // namespace gdi_diff
