/*
 * Reads what two public GIF suites expect of a file and checks the viewer against it.
 * ReadPygifTest parses an INI-style .conf plus raw RGBA frame files, and ReadPeterdnTest collects
 * numbered PNG frames. RunConformance loads the GIF into a cGIFViewer and points the host's
 * destination DC at a TestCanvas. It then steps the animation by firing the viewer's timer and
 * compares the canvas with the expected frames. The checks run in a fixed order (load, frame
 * count, pixels, loop count, delays), and the first one that fails sets the verdict and returns.
 */
#include "gif/conformance.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "gif/gif_viewer.h"
#include "gif/recording_host.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"

namespace qf::test {
namespace {

// An unlikely colour for the engine's background, so a pixel that the engine leaves at its
// background never passes for an image pixel by accident.
constexpr std::int32_t kEngineBackground = 0x00FE01FD;

using IniSection = std::map<std::string, std::string>;
using IniSections = std::map<std::string, IniSection>;

// Trims spaces, tabs, CR and LF at both ends: " a b\r" gives "a b", and an all-whitespace line
// gives "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A value, or "" when the key is not there.
std::string Value(const IniSection& section, const std::string& key) {
    const auto it = section.find(key);
    return it == section.end() ? std::string() : it->second;
}

// A whole number, or 0 when |text| is none.
long Number(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return (text.empty() || *end != 0) ? 0 : value;
}

// Key lines before any [section] header land in the section named "". A later duplicate key
// overwrites the earlier one, and lines starting with '#' or lacking '=' are skipped.
IniSections ReadIni(const std::filesystem::path& path) {
    IniSections sections;
    std::ifstream file(path);
    std::string section;
    for (std::string raw; std::getline(file, raw);) {
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Registers the section even when it has no keys, so an empty [config] still counts as
            // present.
            sections[section];
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first '=': "a = b = c" stores key "a" with value "b = c".
        sections[section][Trimmed(line.substr(0, eq))] = Trimmed(line.substr(eq + 1));
    }
    return sections;
}

// Raw RGBA bytes, R first, as the suite stores its expected frames.
std::optional<RgbaImage> ReadRgba(const std::filesystem::path& path, int width, int height) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return std::nullopt;
    RgbaImage image{width, height, {}};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Repacks R,G,B,A bytes as A<<24|R<<16|G<<8|B: bytes 0A 14 1E FF become 0xFF0A141E.
        image.pixels.push_back(static_cast<std::uint32_t>(bytes[i + 3]) << 24 |
                               static_cast<std::uint32_t>(bytes[i]) << 16 |
                               static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2]);
    }
    return image;
}

// Keeps only the low 24 bits and prints six lowercase hex digits; the 8-byte buffer holds those
// six plus the terminator.
std::string Hex6(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(value & 0xFFFFFF));
    return text;
}

// Index of the last image of each displayed frame.
std::vector<int> FrameEnds(const cGIFViewer& viewer, const Expectation& expected) {
    const auto& frames = viewer.Tables().Frames;
    const int images = static_cast<int>(frames.size());
    std::vector<int> ends;
    bool anyDelay = false;
    for (const auto& f : frames) anyDelay = anyDelay || f.Delay > 0;
    if (!expected.groupByDelay || expected.forceAnimation || !anyDelay) {
        if (!expected.groupByDelay || expected.forceAnimation) {
            for (int k = 0; k < images; ++k) ends.push_back(k);
        } else {
            ends.push_back(images - 1);
        }
        return ends;
    }
    for (int k = 0; k < images; ++k) {
        // The last image always closes a frame, so trailing images without a delay are still
        // compared.
        if (frames[static_cast<std::size_t>(k)].Delay > 0 || k == images - 1) ends.push_back(k);
    }
    return ends;
}

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Agrees:
            return "agrees";
        case Verdict::RejectedAsExpected:
            return "rejected as expected";
        case Verdict::LoadedButSuiteRejects:
            return "loaded, suite expects no frames";
        case Verdict::RejectedButSuiteLoads:
            return "rejected, suite expects frames";
        case Verdict::FrameCountDiffers:
            return "frame count differs";
        case Verdict::PixelsDiffer:
            return "pixels differ";
        case Verdict::LoopCountDiffers:
            return "loop count differs";
        case Verdict::DelayDiffers:
            return "delay differs";
    }
    // Reached only for values outside the listed enumerators.
    return "?";
}

Outcome RunConformance(const Expectation& expected) {
    Outcome outcome;
    TestWindow window;
    RecordingHost host;
    cGIFViewer viewer;
    outcome.loadResult = viewer.LoadGIF(expected.gifPath, 0, &host, window.Handle());
    // When the suite expects no frames, only a load result of exactly 0 counts as rejection; any
    // other value, negative included, means the file loaded.
    if (expected.frames.empty()) {
        outcome.verdict =
            outcome.loadResult == 0 ? Verdict::RejectedAsExpected : Verdict::LoadedButSuiteRejects;
        return outcome;
    }
    if (outcome.loadResult <= 0) {
        outcome.verdict = Verdict::RejectedButSuiteLoads;
        return outcome;
    }
    // Frame counts are compared before anything is drawn, so a mismatch returns without touching a
    // canvas.
    const std::vector<int> ends = FrameEnds(viewer, expected);
    if (ends.size() != expected.frames.size()) {
        outcome.verdict = Verdict::FrameCountDiffers;
        outcome.detail = std::to_string(ends.size()) + " displayed frames from " +
                         std::to_string(outcome.loadResult) + " images, suite " +
                         std::to_string(expected.frames.size());
        return outcome;
    }

    // The canvas and the pixel loop below use the first expected frame's size for every frame.
    const int width = expected.frames[0].width;
    const int height = expected.frames[0].height;
    TestCanvas canvas(width, height);
    // Points the recording host at the canvas's DC so the viewer draws where the comparison reads.
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    std::int32_t bkgY = -1;
    viewer.SetAnimationBkg(0, kEngineBackground, 0, 0, width, height, 0, -1, bkgY);
    // Captured before the override on the next line, so the later comparison uses the value read
    // at load.
    const std::uint32_t loopCount = viewer.Tables().LoopCount;
    viewer.LoopCount(0);  // every frame is stepped through once, whatever the file says

    std::size_t next = 0;
    std::string mismatches;
    // Image 0 starts by switching the viewer to playing, and each later image by firing its timer.
    // A failed fire ends the loop, and the shortfall is reported below. With ends {1,4}, images 0,
    // 2 and 3 are advanced without being checked.
    for (int k = 0; k < outcome.loadResult && next < ends.size(); ++k) {
        if (k == 0) {
            viewer.AnimationState(cGIFViewer::kPlaying);
        } else if (!win32::FireTimer(window.Handle(), viewer.TimerId())) {
            break;
        }
        if (k != ends[next]) continue;
        const RgbaImage& frame = expected.frames[next];
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t want = frame.At(x, y);
                // Pixels that are not fully opaque in the expected frame are skipped, since the
                // engine composes over its own background.
                if (Alpha(want) != 255) continue;
                ++outcome.comparedPixels;
                const win32::COLORREF got = canvas.At(x, y);
                if (win32::GetRValue(got) != Red(want) || win32::GetGValue(got) != Green(want) ||
                    win32::GetBValue(got) != Blue(want)) {
                    // Every wrong pixel is counted, but only the first one in each frame is
                    // written into the detail text.
                    if (wrong++ == 0) {
                        if (!mismatches.empty()) mismatches += "; ";
                        mismatches += "frame " + std::to_string(next) + " (" + std::to_string(x) +
                                      "," + std::to_string(y) + "): #" + Hex6(got) + " for #" +
                                      Hex6(want);
                    }
                }
            }
        }
        outcome.mismatchedPixels += wrong;
        ++next;
    }
    // Fewer frames were checked than planned because the timer could not be fired for a later
    // image.
    if (next != ends.size()) {
        outcome.verdict = Verdict::FrameCountDiffers;
        outcome.detail = "the animation stopped early";
        return outcome;
    }
    if (outcome.mismatchedPixels > 0) {
        outcome.verdict = Verdict::PixelsDiffer;
        outcome.detail = mismatches;
        return outcome;
    }

    // A loop count is compared only when the expectation carries one.
    if (expected.loopCount && loopCount != *expected.loopCount) {
        outcome.verdict = Verdict::LoopCountDiffers;
        outcome.detail =
            std::to_string(loopCount) + ", suite " + std::to_string(*expected.loopCount);
        return outcome;
    }
    // Stops at the shorter of the two lists, and skips delays that the expectation leaves empty.
    for (std::size_t g = 0; g < ends.size() && g < expected.delays.size(); ++g) {
        if (!expected.delays[g]) continue;
        // The delay is read from the last image of each displayed frame and divided by 10 with
        // truncation: 70 compares as 7, and so does 75.
        const int delay = viewer.Tables().Frames[static_cast<std::size_t>(ends[g])].Delay / 10;
        if (delay != *expected.delays[g]) {
            outcome.verdict = Verdict::DelayDiffers;
            outcome.detail = "frame " + std::to_string(g) + ": " + std::to_string(delay) +
                             ", suite " + std::to_string(*expected.delays[g]);
            return outcome;
        }
    }
    return outcome;
}

std::optional<Expectation> ReadPygifTest(const std::filesystem::path& folder,
                                         const std::string& name) {
    IniSections ini = ReadIni(folder / (name + ".conf"));
    // Without a [config] section the test is unreadable.
    if (ini.count("config") == 0) return std::nullopt;
    const IniSection& config = ini["config"];
    Expectation expected;
    expected.gifPath = folder / Value(config, "input");
    expected.forceAnimation = Value(config, "force-animation") == "yes";
    const std::string loops = Value(config, "loop-count");
    // "infinite" maps to 0, and a missing or non-numeric count also becomes 0, so the loop count
    // is always compared for this suite.
    expected.loopCount = loops == "infinite" ? 0u : static_cast<std::uint32_t>(Number(loops));
    const int width = static_cast<int>(Number(Value(config, "width")));
    const int height = static_cast<int>(Number(Value(config, "height")));
    // "frames" lists section names separated by commas; blank entries are skipped.
    std::stringstream frames(Value(config, "frames"));
    for (std::string section; std::getline(frames, section, ',');) {
        section = Trimmed(section);
        if (section.empty()) continue;
        const IniSection& frame = ini[section];
        std::optional<RgbaImage> pixels = ReadRgba(folder / Value(frame, "pixels"), width, height);
        // One unreadable frame, for example because the width or height was missing and read as 0,
        // makes the whole test unreadable.
        if (!pixels) return std::nullopt;
        expected.frames.push_back(std::move(*pixels));
        // A missing delay reads as 0 but is still stored as given, so it is compared.
        expected.delays.push_back(static_cast<int>(Number(Value(frame, "delay"))));
    }
    return expected;
}

std::optional<Expectation> ReadPeterdnTest(const std::filesystem::path& folder,
                                           const std::string& name) {
    Expectation expected;
    expected.gifPath = folder / (name + ".gif");
    expected.groupByDelay = false;
    const std::filesystem::path single = folder / "frames" / (name + ".png");
    std::vector<std::filesystem::path> pictures;
    if (std::filesystem::exists(single)) pictures.push_back(single);
    for (int k = 0;; ++k) {
        const std::filesystem::path path = folder / "frames" / (name + "-" + std::to_string(k) + ".png");
        if (!std::filesystem::exists(path)) break;
        pictures.push_back(path);
    }
    for (const auto& path : pictures) {
        std::optional<RgbaImage> frame = ReadImageFile(path);
        if (!frame) return std::nullopt;
        expected.frames.push_back(std::move(*frame));
    }
    // With no frame pictures at all the test is unreadable, so this suite never expects a
    // rejection.
    if (expected.frames.empty()) return std::nullopt;
    return expected;
}

}  // namespace qf::test
