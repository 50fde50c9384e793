#pragma once
// One call (or short sequence of calls) the GIF engine makes of GDI, with a small setup whose
// every pixel is distinguishable, and what came of it as one line of text: the values the
// calls returned, then the destination's bits.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi_diff/dib.h"

namespace gdi_diff {

class Outcome {
public:
    void Value(const char* name, long long value);
    void Color(const char* name, std::uint32_t value);
    void Pixels(const Dib& dib);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct GdiCase {
    const char* name;
    void (*run)(Outcome&);
    // Null when the stand-ins must give exactly what Wine's GDI gives. Otherwise why they
    // differ; the stand-ins' own result is then pinned beside Wine's in the expected file.
    const char* standInDifference = nullptr;
};

std::vector<GdiCase> BlitCases();
std::vector<GdiCase> StretchCases();
std::vector<GdiCase> BrushAndPixelCases();
std::vector<GdiCase> AllCases();

}  // namespace gdi_diff
