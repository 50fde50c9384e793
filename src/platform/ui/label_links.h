#pragma once
// The label's own web pages, as the windows hand them to the browser. Callers pass them
// through Services::Link(), so a test can point them elsewhere.
namespace qf::links {

// The label's fan page on its social network.
inline constexpr const char* kFanPage = "https://social.example.com/QuillfernGames";
// The donation page on the label's blog.
inline constexpr const char* kDonationPage = "https://blog.example.org/p/donate.html";
// The share page (the service's web page for the file, not the file) of the help text about
// the missing progress-bar control.
inline constexpr const char* kHelpTextSharePage =
    "https://files.example.net/s/k7q2m9x4rb1d/MSCOMCTL.OCX.txt?dl=0";

}  // namespace qf::links
