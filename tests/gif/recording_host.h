#pragma once
// A host for viewers in tests: answers GetRenderDC with what the test sets, records every
// call in order, and lets a test act from inside a call (the way a real host calls back).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "gif/gif_render.h"

namespace qf::test {

struct HostCall {
    enum class Kind { GetRenderDC, Rendered } kind;
    std::int32_t viewerID;
    std::int32_t frameIndex;
    std::int32_t message = -1;  // Rendered only
    std::int32_t msgValue = 0;  // Rendered only

    bool operator==(const HostCall&) const = default;
};

inline HostCall AskedDC(std::int32_t id, std::int32_t frame) {
    return {HostCall::Kind::GetRenderDC, id, frame};
}
inline HostCall Notified(std::int32_t id, std::int32_t frame, std::int32_t message,
                         std::int32_t value) {
    return {HostCall::Kind::Rendered, id, frame, message, value};
}

class RecordingHost final : public IGifRender {
public:
    std::uint32_t destDC = 0;
    std::uint32_t hwndRefresh = 0;
    bool autoRedraw = false;
    bool postNotify = false;
    bool throwInGetRenderDC = false;
    int throwInRenderedMessage = -1;  // Rendered fails for this message code
    std::function<void(const HostCall&)> onRendered;
    std::function<void(const HostCall&)> onGetRenderDC;
    std::vector<HostCall> calls;

    void GetRenderDC(std::int32_t ViewerID, std::int32_t FrameIndex, std::uint32_t& dc,
                     std::uint32_t& refresh, bool& bAutoRedraw, bool& PostNotify) override {
        inArguments.push_back({dc, refresh, bAutoRedraw, PostNotify});
        calls.push_back(AskedDC(ViewerID, FrameIndex));
        if (throwInGetRenderDC) throw std::runtime_error("host failure");
        dc = destDC;
        refresh = hwndRefresh;
        bAutoRedraw = autoRedraw;
        PostNotify = postNotify;
        if (onGetRenderDC) onGetRenderDC(calls.back());
    }

    void Rendered(std::int32_t ViewerID, std::int32_t FrameIndex, std::int32_t Message,
                  std::int32_t MsgValue) override {
        calls.push_back(Notified(ViewerID, FrameIndex, Message, MsgValue));
        if (Message == throwInRenderedMessage) throw std::runtime_error("host failure");
        if (onRendered) onRendered(calls.back());
    }

    std::vector<HostCall> Messages(std::int32_t message) const {
        std::vector<HostCall> out;
        for (const auto& c : calls) {
            if (c.kind == HostCall::Kind::Rendered && c.message == message) out.push_back(c);
        }
        return out;
    }

    // The out-values as they arrived in each GetRenderDC call.
    struct OutValues {
        std::uint32_t dc;
        std::uint32_t refresh;
        bool autoRedraw;
        bool postNotify;
    };
    std::vector<OutValues> inArguments;
};

}  // namespace qf::test
