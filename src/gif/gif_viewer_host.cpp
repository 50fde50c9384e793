// cGIFViewer: the one way into the host. Every GetRenderDC and Rendered goes through here, so
// a host that fails is told apart from the engine's own failures in one place.
#include <new>

#include "gif/gif_viewer.h"

namespace qf {
namespace {

// A host is foreign code: whatever it throws means "the host failed", and the operation that
// called it ends as the Parts say. Running out of memory is not the host's failure but the
// process's; it goes on to the engine's own handling where the operation began.
template <typename Call>
cGIFViewer::HostResult Guarded(Call&& call) {
    try {
        call();
        return cGIFViewer::HostResult::Done;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return cGIFViewer::HostResult::Failed;
    }
}

}  // namespace

cGIFViewer::HostResult cGIFViewer::AskRenderDC(std::int32_t index, RenderTarget& target) {
    target = RenderTarget{};
    return Guarded([&] {
        host_->GetRenderDC(viewerID_, index, target.destDC, target.hwndRefresh, target.autoRedraw,
                           target.postNotify);
    });
}

cGIFViewer::HostResult cGIFViewer::Notify(std::int32_t index, std::int32_t message,
                                          std::int32_t value) {
    return Guarded([&] { host_->Rendered(viewerID_, index, message, value); });
}

}  // namespace qf
