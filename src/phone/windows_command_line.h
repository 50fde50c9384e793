// Windows hands a program one command line, which the program splits into its arguments
// itself (CommandLineToArgvW, or the C runtime by the same rules). The process starter builds
// that line so that each argument comes back whole, whatever spaces, quotes or backslashes
// it holds; no shell ever reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qf::phone {

// One argument as the splitting rules read it back: unchanged when it holds no blank and no
// quote (and is not empty), otherwise in quotes, with every quote escaped and the
// backslashes before a quote (or before the closing quote) doubled.
std::wstring QuoteArgument(std::wstring_view argument);

// The arguments quoted and joined by single spaces; the first is the program's path.
std::wstring CommandLine(const std::vector<std::wstring>& arguments);

}  // namespace qf::phone
