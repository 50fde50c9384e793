#include "download/transfer_session.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "download/package_file.h"
#include "download/transfer_readout.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/yield.h"

namespace qf {
namespace {

std::string TrimmedEnd(std::string text) {
    const std::size_t end = text.find_last_not_of(" \t\n\v\f\r");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

TransferSession::TransferSession(Form& form, Services& services, std::string completionPrompt)
    : form_(form), services_(services), completionPrompt_(std::move(completionPrompt)) {
    inet_.OnStateChanged([this](int state) { OnStateChanged(state); });
}

void TransferSession::Attach(Label status, ProgressBar bar, Label readout, int barMaximum) {
    status_ = status;
    bar_ = bar;
    readout_ = readout;
    barMaximum_ = barMaximum;
}

void TransferSession::ShowProgress(std::int64_t done, std::int64_t total) {
    bar_.SetValue(ProgressValue(done, total, barMaximum_));
}

void TransferSession::Start(std::string_view link, std::string_view relativeSavePath) {
    // The control takes one request at a time; a second press while one runs is ignored.
    if (busy_ || inet_.StillExecuting()) return;
    inet_.SetRequestTimeout(requestTimeout_);
    if (bar_) {
        bar_.SetRange(0, kProgressMaximum);
        barMaximum_ = kProgressMaximum;
        bar_.SetValue(0);  // nothing of this transfer has arrived yet
    }
    savePath_ = ProgramPath(services_.WriteFolder(), relativeSavePath);
    SetStatus(kCheckConnection);
    inet_.SetNetwork(services_.network);
    inet_.SetBodyFile(savePath_);
    phase_ = inet_.Execute(services_.Link(link)) ? Phase::Requesting : Phase::Idle;
}

void TransferSession::ShowArrival() {
    received_ = inet_.BytesReceived();
    resumedFrom_ = inet_.ResumedFrom();
    if (bar_) ShowProgress(received_, inet_.ContentLength());
}

void TransferSession::OnStateChanged(int state) {
    // The handler yields while it runs; later state changes of the request arrive then and
    // are dropped here.
    if (busy_) return;
    if (state == icError && phase_ == Phase::Requesting) {
        // The request ended without any answer: refused, unknown host, untrusted certificate,
        // refused redirect, time-out.
        busy_ = true;
        Fail(inet_.FailureText());
        return;
    }
    if (state != icResponseReceived) return;
    busy_ = true;
    Receive();
}

void TransferSession::Receive() {
    const Form::Opening opening = form_.CurrentOpening();
    const std::uint64_t run = ++run_;
    // After every yield: was the window closed (and perhaps reopened) meanwhile?
    const auto abandoned = [&] {
        if (run != run_) return true;
        if (opening.StillOpen()) return false;
        Reset();
        return true;
    };

    phase_ = Phase::Waiting;
    SetStatus("Downloading " + inet_.URL() + "...");
    // The body is read only once the request has ended; waiting for the next event keeps
    // the wait from spinning a core.
    ShowArrival();
    while (inet_.StillExecuting()) {
        WaitForEvents();
        if (abandoned()) return;
        ShowArrival();
    }

    // The status first: an error answer is told as such whatever the network made of it.
    if (inet_.HttpStatus() >= 400) {
        Fail(TrimmedEnd("the server answered " + std::to_string(inet_.HttpStatus()) + " " +
                        inet_.HttpReason()));
        return;
    }
    if (inet_.Failed()) {
        Fail(inet_.FailureText());
        return;
    }

    // The body is already on disk, in the file that becomes the package, and every byte of it
    // was counted as it arrived: the chunk loop steps through it in 256-byte chunks, with its
    // yields and its progress, without reading the bytes a second time. The file must hold
    // exactly what was counted; anything else is not the body that arrived.
    const std::int64_t length = inet_.BodySizeOnDisk();
    if (length != received_) {
        Fail("the received file could not be read back");
        return;
    }
    phase_ = Phase::Draining;
    const int progress = bar_ ? ProgressValue(received_, inet_.ContentLength(), barMaximum_) : 0;
    std::int64_t drained = 0;
    for (std::int64_t chunks = 0;; ++chunks) {
        if (chunks % drainChunksPerYield_ == 0) {
            DoEvents();
            if (abandoned()) return;
        }
        const std::int64_t chunk = std::min<std::int64_t>(kChunkSize, length - drained);
        if (chunk <= 0) break;
        drained += chunk;
        // A short chunk is the last one; it does not move the bar.
        if (chunk < kChunkSize) break;
        if (bar_ && bar_.Value() != progress) bar_.SetValue(progress);
    }

    // Taken from the transfer, the complete body survives a close of the window while the
    // message is open, and is still saved then.
    package_ = inet_.TakeBody();
    phase_ = Phase::Acknowledging;
    SetStatus(kDownloadComplete);
    services_.messages->Show(&form_, completionPrompt_, vbOKOnly);
    phase_ = Phase::Saving;
    inet_.Cancel();
    const SaveResult result = placement_ ? placement_(*package_, drained, savePath_)
                                         : SavePackage(*package_, drained, savePath_);
    package_.reset();
    if (result.verified && afterVerifiedSave_) {
        phase_ = Phase::Sending;
        afterVerifiedSave_(savePath_);
    }
    received_ = 0;
    resumedFrom_ = 0;
    busy_ = false;
    phase_ = Phase::Idle;
    if (!result.saved) {
        SetStatus(kSaveFailed);
        services_.messages->Show(&form_,
                                 "Cannot save the file " +
                                     ShownPath(result.file.empty() ? savePath_ : result.file) +
                                     ": " + result.error + ".",
                                 vbOKOnly);
    } else if (!result.warning.empty()) {
        services_.messages->Show(&form_, result.warning, vbOKOnly | vbExclamation);
    }
}

void TransferSession::Fail(std::string_view detail) {
    // Nothing of a failed transfer is saved; an earlier file of that name stays as it was.
    inet_.Cancel();
    Reset();
    SetStatus(kDownloadFailed);
    services_.messages->Show(&form_, "Download failed: " + std::string(detail) + ".", vbOKOnly);
}

void TransferSession::ShowSent(std::int64_t sent, std::int64_t total) {
    if (phase_ != Phase::Sending) return;
    received_ = sent;
    resumedFrom_ = 0;
    if (bar_) ShowProgress(sent, total);
}

void TransferSession::Abandon() {
    inet_.Cancel();
    // A save runs to its end; what follows it watches the window's opening itself.
    if (phase_ == Phase::Acknowledging || phase_ == Phase::Saving || phase_ == Phase::Sending)
        return;
    ++run_;
    Reset();
}

void TransferSession::Reset() {
    received_ = 0;
    resumedFrom_ = 0;
    busy_ = false;
    phase_ = Phase::Idle;
}

void TransferSession::Tick() {
    // While the body arrives the read-out follows it, also when this window's handler is
    // not the one running (another window's message may be open).
    if (phase_ == Phase::Requesting || phase_ == Phase::Waiting) {
        received_ = inet_.BytesReceived();
        resumedFrom_ = inet_.ResumedFrom();
    }
    const std::int64_t n = received_;
    // The speed counts what came over the network: bytes kept from an earlier transfer and
    // continued now arrived at no speed at all.
    const std::int64_t arrived = n - resumedFrom_;
    const double t = services_.clock->SecondsSinceMidnight();
    const double elapsed = t - static_cast<double>(lastTickTime_) / 1000.0;
    double speed = 0.0;
    if (elapsed > 0.0) speed = (static_cast<double>(arrived - lastTickCount_) / 1024.0) / elapsed;
    // No time passed (a clock at midnight), the clock wrapped at midnight, or the count just
    // dropped to zero after a save: no negative or infinite speeds.
    if (!(speed > 0.0) || !std::isfinite(speed)) speed = 0.0;
    readout_.SetCaption(FormatReadout(static_cast<double>(n) / 1024.0, speed));
    lastTickTime_ =
        static_cast<std::int32_t>(std::lround(services_.clock->SecondsSinceMidnight() * 1000.0));
    lastTickCount_ = arrived;
}

void TransferSession::SetStatus(std::string_view text) { status_.SetCaption(text); }

}  // namespace qf
