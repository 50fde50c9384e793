// Takes any bytes as something the ADB server or a phone sent: a length prefix, a device
// list, a package manager's answer, a model name. Besides crashes and sanitizer reports, the
// target aborts when a reader breaks a promise (tests/phone/answer_promises.h): an unsafe
// serial listed, a model or answer that is not showable text, a refusal code of other
// characters, a framed request that does not read back its own length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "phone/answer_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string broken =
        qf::phone::BrokenAnswerPromise(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
