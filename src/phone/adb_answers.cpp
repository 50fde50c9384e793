/*
 * Builds and parses the text of the ADB host protocol: four-hex-digit length prefixes, the server
 * version, device lines, and the package manager's Success or Failure verdict. Failure codes are
 * turned into plain words through a fixed table of known codes, with generic words for the rest.
 * Model names and answers that are not understood pass through Printable, which drops control
 * bytes and cuts at a UTF-8 boundary. The functions share no state; the client calls them on bytes
 * it has already read.
 */
#include "phone/adb_answers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace qf::phone {
namespace {

// -1 marks a non-hex character so that ParseLength can reject the whole prefix.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits on spaces and tabs only; runs of blanks give no empty words, so "a  b\t" yields "a" and
// "b".
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

DeviceState StateOf(std::string_view word)
{
    if (word == "device") return DeviceState::Device;
    if (word == "unauthorized") return DeviceState::Unauthorized;
    if (word == "offline") return DeviceState::Offline;
    return DeviceState::Other;
}

// Uppercase letters, digits and underscore; any other character, such as a colon or a lowercase
// letter, ends the code.
bool IsCodeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Refusal {
    std::string_view code;
    std::string_view words;
};

// The package manager's codes that a player meets when sideloading, in words that say what
// to do about them.
constexpr std::array kRefusals{
    Refusal{"INSTALL_FAILED_UPDATE_INCOMPATIBLE",
            "the game already on the phone has a different signer; uninstall it first"},
    Refusal{"INSTALL_FAILED_VERSION_DOWNGRADE", "the phone already has a newer version of this game"},
    Refusal{"INSTALL_FAILED_INSUFFICIENT_STORAGE", "the phone does not have enough free storage"},
    Refusal{"INSTALL_FAILED_OLDER_SDK", "the phone's Android is too old for this game"},
    Refusal{"INSTALL_FAILED_NEWER_SDK", "the phone's Android is too new for this game"},
    Refusal{"INSTALL_FAILED_ALREADY_EXISTS", "the game is already installed on the phone"},
    Refusal{"INSTALL_FAILED_INVALID_APK", "the package is damaged or is not an Android app"},
    Refusal{"INSTALL_PARSE_FAILED_NOT_APK", "the package is damaged or is not an Android app"},
    Refusal{"INSTALL_PARSE_FAILED_NO_CERTIFICATES", "the package is not signed"},
    Refusal{"INSTALL_PARSE_FAILED_INCONSISTENT_CERTIFICATES", "the package's signatures do not agree"},
    Refusal{"INSTALL_FAILED_NO_MATCHING_ABIS", "the game does not run on this phone's processor"},
    Refusal{"INSTALL_FAILED_USER_RESTRICTED",
            "the phone does not allow installing over USB (see its developer options)"},
    Refusal{"INSTALL_FAILED_TEST_ONLY", "the package is a test build that phones refuse"},
    Refusal{"INSTALL_FAILED_DUPLICATE_PERMISSION", "another app on the phone claims the same permission"},
    Refusal{"INSTALL_FAILED_CONFLICTING_PROVIDER", "another app on the phone provides the same content"},
    Refusal{"INSTALL_FAILED_MISSING_SHARED_LIBRARY", "the phone lacks a library this game needs"},
    Refusal{"INSTALL_FAILED_VERIFICATION_FAILURE", "the phone's verification of the package failed"},
    Refusal{"INSTALL_FAILED_ABORTED", "the installation was stopped on the phone"},
};

}  // namespace

// Exactly four hex digits in either case, so the value is at most 0xffff; "001a" gives 1 * 16 + 10
// = 26.
std::optional<std::size_t> ParseLength(std::string_view fourDigits)
{
    if (fourDigits.size() != 4) return std::nullopt;
    std::size_t value = 0;
    for (const char c : fourDigits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::size_t>(digit);
    }
    return value;
}

// Requests longer than 0xffff cannot be framed, so they give an empty string, which callers can
// tell apart because a framed request always has its four digits; "host:version" (12 bytes)
// becomes "000chost:version". The array holds four digits plus snprintf's terminator.
std::string FrameRequest(std::string_view request)
{
    if (request.size() > 0xffff) return {};
    std::array<char, 5> length{};
    std::snprintf(length.data(), length.size(), "%04zx", request.size());
    std::string framed(length.data(), 4);
    framed.append(request);
    return framed;
}

// Allows 1 to 255 printable ASCII characters with no space, so the serial is a single word of the
// device list and adds nothing but itself to a request.
bool IsSafeSerial(std::string_view serial)
{
    if (serial.empty() || serial.size() > 255) return false;
    return std::all_of(serial.begin(), serial.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::vector<DeviceEntry> ParseDeviceList(std::string_view text)
{
    std::vector<DeviceEntry> devices;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no newline takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const auto words = Words(line);
        if (words.size() < 2 || !IsSafeSerial(words[0])) continue;
        DeviceEntry entry;
        entry.serial = std::string(words[0]);
        entry.stateText = std::string(words[1]);
        entry.state = StateOf(words[1]);
        // "no permissions (user ... not in the plugdev group); see [http://...]"
        if (words[1] == "no" && words.size() > 2 && words[2].starts_with("permissions")) {
            entry.state = DeviceState::NoPermissions;
            entry.stateText = "no permissions";
        }
        for (std::size_t i = 2; i < words.size(); ++i) {
            // If several words start with "model:", the last one wins.
            if (words[i].starts_with("model:")) entry.model = Printable(words[i].substr(6));
        }
        devices.push_back(std::move(entry));
    }
    return devices;
}

std::optional<unsigned> ParseServerVersion(std::string_view text)
{
    // The server sends its version as four hex digits, the same form as a length; "0029" gives 41.
    const auto value = ParseLength(text);
    if (!value) return std::nullopt;
    return static_cast<unsigned>(*value);
}

Status ParseInstallAnswer(std::string_view answer)
{
    const std::string_view trimmed = Trim(answer);
    if (trimmed.empty())
        return Status::Fail(Failure::ConnectionLost, "the phone closed the stream without an answer");
    // The package manager may print notes before its verdict; the verdict is its own line.
    std::string_view rest = trimmed;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Lines that are neither exactly "Success" nor start with "Failure" are skipped as notes.
        if (line == "Success") return {};
        if (!line.starts_with("Failure")) continue;

        std::string code;
        // The code is taken from after the first '[' while characters are code characters, at most
        // 80 of them, so "Failure [INSTALL_FAILED_OLDER_SDK: ...]" gives
        // "INSTALL_FAILED_OLDER_SDK"; with no '[' the code stays empty and only the generic words
        // are reported.
        const std::size_t open = line.find('[');
        if (open != std::string_view::npos) {
            std::size_t at = open + 1;
            while (at < line.size() && IsCodeCharacter(line[at]) && code.size() < 80) code += line[at++];
        }
        return Status::Fail(Failure::InstallRefused, RefusalWords(code), code);
    }
    return Status::Fail(Failure::InstallRefused,
                        "the phone gave an answer that is not understood: " + Printable(trimmed));
}

std::string_view RefusalReason(std::string_view code)
{
    // Unknown codes, the empty code among them, fall through to the generic words.
    const auto known = std::find_if(kRefusals.begin(), kRefusals.end(),
                                    [code](const Refusal& refusal) { return refusal.code == code; });
    return known != kRefusals.end() ? known->words : std::string_view("the phone's package manager refused it");
}

// Known code example: "INSTALL_FAILED_OLDER_SDK" gives "the phone's Android is too old for this
// game [INSTALL_FAILED_OLDER_SDK]"; an empty code gets no brackets.
std::string RefusalWords(std::string_view code)
{
    std::string words(RefusalReason(code));
    if (code.empty()) return words;
    words += " [";
    words += code;
    words += ']';
    return words;
}

// Control bytes below 0x20 and DEL are dropped while bytes from 0x80 up are kept so UTF-8 text
// survives; trimming runs again at the end because dropping bytes or cutting may leave blanks at
// the edges.
std::string Printable(std::string_view text, std::size_t limit)
{
    std::string shown;
    for (const char c : Trim(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;
        shown += c;
    }
    if (shown.size() > limit) {
        std::size_t cut = limit;
        // Never end inside a UTF-8 sequence: step back to the byte that starts one.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xc0) == 0x80) --cut;
        shown.resize(cut);
    }
    return std::string(Trim(shown));
}

}  // namespace qf::phone
