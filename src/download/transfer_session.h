#pragma once
// The transfer behind a download window: "Download!" starts a GET, the response is received
// (on disk, beside the package's place) and drained in 256-byte chunks with the window kept
// responsive, the user acknowledges the completion, and the package is moved into place. The
// session lives as long as its window object; the controls it writes to belong to the current
// opening and are attached on each opening.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "download/package_file.h"
#include "platform/internet_transfer.h"
#include "platform/ui/controls.h"

namespace qf {

class Form;
struct Services;

class TransferSession {
public:
    enum class Phase {
        Idle,
        Requesting,     // "Download!" pressed, no response yet
        Waiting,        // response received, request still running
        Draining,       // reading the body in chunks
        Acknowledging,  // the completion message is open
        Saving,
        Sending,  // the verified package goes on to a phone
    };

    static constexpr int kProgressMaximum = 1024;
    static constexpr std::int64_t kChunkSize = 256;
    // How many chunks the drain steps through between two yields to the event loop. A step
    // reads nothing, so 4096 of them (1 MiB) take microseconds and the windows stay as
    // responsive as with a yield before every chunk, while an empty pass of the event loop,
    // which polls every socket, is not paid 4096 times per megabyte.
    static constexpr int kDrainChunksPerYield = 4096;

    // |completionPrompt|: the message that tells the user the transfer is complete.
    TransferSession(Form& form, Services& services, std::string completionPrompt);
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // The controls of the window's current opening: status line, progress bar (with the
    // range it was designed with), read-out.
    void Attach(Label status, ProgressBar bar, Label readout, int barMaximum = 100);

    // "Download!": a GET of |link| (through the services' link table), to be saved under
    // |relativeSavePath| in the program folder. Ignored while this window's transfer runs.
    void Start(std::string_view link, std::string_view relativeSavePath);
    // The one-second read-out: size received and speed since the previous tick.
    void Tick();
    // The window is closing: the request is cancelled. The bytes received so far stay on disk
    // (hidden) when the server gave a validator, so the next "Download!" continues them. A
    // body that is complete and only waits for the user's acknowledgement is still saved.
    void Abandon();

    InternetTransfer& Inet1() { return inet_; }
    Phase CurrentPhase() const { return phase_; }
    bool Busy() const { return busy_; }
    // Bytes of the body received so far: what the read-out and the bar show.
    std::int64_t BytesReceived() const { return received_; }
    const std::filesystem::path& SavePath() const { return savePath_; }

    // How a complete, acknowledged body takes its place at |path|: SavePackage unless set. A
    // placement may yield to the event loop; the window may be closed and reopened meanwhile,
    // and the body is still placed.
    using Placement = std::function<SaveResult(PartialBody& body, std::int64_t length,
                                               const std::filesystem::path& path)>;
    void SetPlacement(Placement placement) { placement_ = std::move(placement); }

    // What follows a verified save (Phase::Sending), with the package's path: the transfer
    // counts as under way until it returns, so "Download!" cannot replace the package while
    // it is read. It may yield; it is told of a closed window by the window's opening.
    using AfterVerifiedSave = std::function<void(const std::filesystem::path& path)>;
    void SetAfterVerifiedSave(AfterVerifiedSave next) { afterVerifiedSave_ = std::move(next); }
    // While Sending: the bar, and the read-out at its next tick, show |sent| of |total| bytes
    // as they show a download's.
    void ShowSent(std::int64_t sent, std::int64_t total);
    void SetStatusText(std::string_view text) { SetStatus(text); }

    void SetRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }
    // At least 1: a yield before every chunk.
    void SetDrainChunksPerYield(int chunks) { drainChunksPerYield_ = std::max(chunks, 1); }

private:
    void OnStateChanged(int state);
    void Receive();
    void ShowArrival();
    void Fail(std::string_view detail);
    void Reset();
    void SetStatus(std::string_view text);
    void ShowProgress(std::int64_t done, std::int64_t total);

    Form& form_;
    Services& services_;
    std::string completionPrompt_;
    InternetTransfer inet_;
    Label status_;
    ProgressBar bar_;
    Label readout_;
    int barMaximum_ = 100;  // the range the bar of this opening has now

    // The receive buffer is the body's partial file, held by the transfer until the drain
    // ends and by the session from then until the save.
    std::unique_ptr<PartialBody> package_;
    std::int64_t received_ = 0;     // bytes of the body held
    std::int64_t resumedFrom_ = 0;  // of those, kept from an earlier transfer
    std::filesystem::path savePath_;
    std::int32_t lastTickTime_ = 0;  // milliseconds since midnight
    std::int64_t lastTickCount_ = 0;  // bytes arrived over the network by then
    bool busy_ = false;
    Phase phase_ = Phase::Idle;
    // Counts receiving runs; a run whose number has moved on was abandoned while it yielded.
    std::uint64_t run_ = 0;
    std::chrono::milliseconds requestTimeout_ = InternetTransfer::kDefaultRequestTimeout;
    int drainChunksPerYield_ = kDrainChunksPerYield;
    Placement placement_;
    AfterVerifiedSave afterVerifiedSave_;
};

// The status texts of a transfer.
inline constexpr const char* kCheckConnection = "Check Connection...";
inline constexpr const char* kDownloadComplete = "Download complete.";
inline constexpr const char* kDownloadFailed = "Download failed.";
inline constexpr const char* kSaveFailed = "Save failed.";

}  // namespace qf
