// What the readers of server and phone answers promise for any input at all; the fuzz target
// aborts when one is broken, and the test suite checks the same on the fuzz corpus.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "phone/adb_answers.h"

namespace qf::phone {

inline bool IsShowable(std::string_view text, std::size_t limit)
{
    return text.size() <= limit && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

// Empty when every promise holds, otherwise which one broke.
inline std::string BrokenAnswerPromise(std::string_view input)
{
    if (input.size() >= 4) {
        const auto length = ParseLength(input.substr(0, 4));
        if (length && *length > 0xffff) return "a length above four hex digits";
    }
    if (input.size() <= 0xffff) {
        const std::string framed = FrameRequest(input);
        if (framed.size() != input.size() + 4 || ParseLength(std::string_view(framed).substr(0, 4)) != input.size())
            return "a framed request that does not read back its length";
    }
    for (const DeviceEntry& device : ParseDeviceList(input)) {
        if (!IsSafeSerial(device.serial)) return "an unsafe serial listed";
        if (!IsShowable(device.model, 80)) return "a model that is not showable";
    }
    const Status answer = ParseInstallAnswer(input);
    if (answer.failure != Failure::None && answer.failure != Failure::InstallRefused &&
        answer.failure != Failure::ConnectionLost)
        return "an install answer read as something else than success, refusal or loss";
    if (answer.code.size() > 80 || !std::all_of(answer.code.begin(), answer.code.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        }))
        return "a refusal code with other characters";
    if (!IsShowable(answer.detail, 400)) return "an install answer that is not showable";
    if (!IsShowable(Printable(input), 80)) return "printable text that is not";
    return {};
}

}  // namespace qf::phone
