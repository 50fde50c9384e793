#include "platform/gdi_diff/expected_file.h"

#include <fstream>
#include <sstream>

namespace gdi_diff {
namespace {

constexpr const char* kStandInsSuffix = "@stand-ins";

constexpr const char* kHeader =
    "# GDI calls of the GIF engine and what Wine's GDI (wine64 8.0) made of them: one case per\n"
    "# line, \"<name>: <returned values> | <destination pixels>\", the pixels row by row from\n"
    "# the top (rows separated by '/'), 32-bit pixels as the DIB's little-endian words\n"
    "# 0xAARRGGBB, 8-bit pixels as colour indices. A \"<name>@stand-ins:\" line pins what the\n"
    "# Linux stand-ins give for a case that is a known difference (reason in the case table,\n"
    "# tests/platform/gdi_diff/).\n"
    "# Recording: QUILLFERN_GDI_RECORD=1 in test_gdi_calls's environment. The Windows build\n"
    "# under wine64 rewrites the Wine lines:\n"
    "#   QUILLFERN_GDI_RECORD=1 scripts/wine_run.sh \"$PWD/build-windows/wine-prefix\" \\\n"
    "#       build-windows/bin/test_gdi_calls.exe\n"
    "# the Linux build the @stand-ins lines of the pinned cases:\n"
    "#   QUILLFERN_GDI_RECORD=1 build/bin/test_gdi_calls\n"
    "# Other lines are kept.\n";

// column is a pixel's place in its row, and 0 for every returned value.
struct Token {
    std::string text;
    int row;  // -1 for the returned values
    int column;
};

// Example: " ret=1 | 00 01 / 02 03" gives ret=1 at row -1, then 00 and 01 in row 0 and 02 and 03
// in row 1.
std::vector<Token> Tokens(const std::string& result) {
    std::vector<Token> tokens;
    std::istringstream in(result);
    std::string word;
    int row = -1;
    int column = 0;
    while (in >> word) {
        // "|" moves row from -1 to 0 and each "/" adds a row.
        if (word == "|" || word == "/") {
            ++row;
            column = 0;
            continue;
        }
        tokens.push_back({word, row, row < 0 ? 0 : column++});
    }
    return tokens;
}

}  // namespace

std::optional<ExpectedResults> ReadExpected(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    ExpectedResults results;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A trailing CR is dropped, so a file checked out with CRLF endings still reads.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and '#' lines are skipped.
        if (line.empty() || line[0] == '#') continue;
        const auto colon = line.find(':');
        // A line with no colon, or with an empty name, stops the whole read.
        if (colon == std::string::npos || colon == 0) {
            error = path + ":" + std::to_string(number) + ": no \"<name>:\"";
            return std::nullopt;
        }
        std::string name = line.substr(0, colon);
        // The space after the colon is kept. Outcome text always starts with a space, so a read
        // result compares equal to a fresh run and writes back unchanged.
        std::string result = line.substr(colon + 1);
        // The suffix alone, with no name before it, counts as a name in results.wine.
        auto& into =
            name.size() > std::string(kStandInsSuffix).size() && name.ends_with(kStandInsSuffix)
                ? results.standIns
                : results.wine;
        if (&into == &results.standIns)
            name.resize(name.size() - std::string(kStandInsSuffix).size());
        // A duplicated name in either map is an error, not an override.
        if (!into.emplace(name, result).second) {
            error = path + ":" + std::to_string(number) + ": " + name + " twice";
            return std::nullopt;
        }
    }
    return results;
}

bool WriteExpected(const std::string& path, const ExpectedResults& results,
                   const std::vector<GdiCase>& cases) {
    // Binary mode keeps '\n' from turning into CRLF on Windows, so both builds write the same
    // bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kHeader;
    for (const GdiCase& c : cases) {
        // Only names in |cases| are written; map entries for other names are dropped.
        if (const auto it = results.wine.find(c.name); it != results.wine.end()) {
            out << c.name << ':' << it->second << '\n';
        }
        if (const auto it = results.standIns.find(c.name); it != results.standIns.end()) {
            out << c.name << kStandInsSuffix << ':' << it->second << '\n';
        }
    }
    out.close();
    // The state after close reports a failed open, write or flush.
    return static_cast<bool>(out);
}

std::string DescribeDifference(const std::string& expected, const std::string& actual) {
    const std::vector<Token> want = Tokens(expected);
    const std::vector<Token> got = Tokens(actual);
    std::ostringstream out;
    // With a different count, only the common prefix is compared position by position.
    if (want.size() != got.size()) {
        out << want.size() << " values and pixels expected, " << got.size() << " given\n";
    }
    int shown = 0;
    int differing = 0;
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
        if (want[i].text == got[i].text) continue;
        ++differing;
        // Every difference is counted, but only the first 12 are printed.
        if (shown++ >= 12) continue;
        if (want[i].row < 0) {
            out << "  value: expected " << want[i].text << ", got " << got[i].text << '\n';
        } else {
            out << "  pixel row " << want[i].row << " column " << want[i].column << ": expected "
                << want[i].text << ", got " << got[i].text << '\n';
        }
    }
    out << "  " << differing << " differ";
    return out.str();
}

int PixelCount(const std::string& result) {
    int count = 0;
    // Only tokens after the "|" are pixels.
    for (const Token& t : Tokens(result)) count += t.row >= 0 ? 1 : 0;
    return count;
}

}  // namespace gdi_diff
