/*
 * Builds an Outcome's one line of text, each call adding a space and then name=value, a colour as
 * eight lowercase hex digits, or " |" and the destination's dump. AllCases joins the three case
 * tables into one list.
 */
#include "platform/gdi_diff/gdi_case.h"

#include <cstdio>

namespace gdi_diff {

void Outcome::Value(const char* name, long long value) {
    text_ += ' ';
    text_ += name;
    text_ += '=';
    text_ += std::to_string(value);
}

void Outcome::Color(const char* name, std::uint32_t value) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
    text_ += ' ';
    text_ += name;
    text_ += '=';
    text_ += hex;
}

void Outcome::Pixels(const Dib& dib) {
    text_ += " |";
    text_ += dib.Dump();
}

std::vector<GdiCase> AllCases() {
    std::vector<GdiCase> all;
    // This order is the order of the lines WriteExpected writes and of the parameterised tests.
    for (auto part : {BlitCases, StretchCases, BrushAndPixelCases}) {
        for (const GdiCase& c : part()) all.push_back(c);
    }
    return all;
}

}  // namespace gdi_diff
