// Readers of what the ADB server and a phone's package manager send back. They take bytes
// that come from outside (the server, the phone) and are fuzzed on their own, so they touch
// no socket.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phone/result.h"

namespace qf::phone {

// The host protocol frames every request and many answers with their length in exactly four
// hexadecimal digits. Anything else (a sign, a space, fewer digits) is refused.
std::optional<std::size_t> ParseLength(std::string_view fourDigits);
// The request as the server expects it: its length in four hex digits, then the text.
// Empty when the text is longer than four digits can say.
std::string FrameRequest(std::string_view request);

enum class DeviceState { Device, Unauthorized, Offline, NoPermissions, Other };

struct DeviceEntry {
    std::string serial;
    DeviceState state = DeviceState::Other;
    // The state word as the server wrote it (for Other).
    std::string stateText;
    // The model as the server lists it (spaces turned into '_' by adb); empty when the
    // server does not know it yet, as for a phone that has not been authorised.
    std::string model;
};

// The answer to host:devices-l, one device per line:
//   <serial> <state> [usb:<path>] [product:<p>] [model:<m>] [device:<d>] [transport_id:<n>]
// Lines that do not have this shape are skipped; serials with control characters too.
std::vector<DeviceEntry> ParseDeviceList(std::string_view text);

// Whether a serial may be put into host:transport:<serial>: printable ASCII without spaces,
// 1 to 255 characters. Serials come from the device list, so they are checked before use.
bool IsSafeSerial(std::string_view serial);

// host:version answers with the server's protocol version in hex (four digits).
std::optional<unsigned> ParseServerVersion(std::string_view text);

// The package manager's answer to `cmd package install`: "Success", or
// "Failure [INSTALL_FAILED_...: message]". Refusals come back as InstallRefused with the code
// and the plain words of `RefusalWords`; an empty answer is ConnectionLost.
Status ParseInstallAnswer(std::string_view answer);

// A package manager code in plain words for a player, with the code itself in brackets:
// "the phone's Android is too old for this game [INSTALL_FAILED_OLDER_SDK]".
std::string RefusalWords(std::string_view code);
// The plain words alone, for a caller that shows the code in its own way.
std::string_view RefusalReason(std::string_view code);

// Text from a phone (its model name, its answers) made fit to show: printable characters
// only, surrounding blanks dropped, at most `limit` bytes.
std::string Printable(std::string_view text, std::size_t limit = 80);

}  // namespace qf::phone
