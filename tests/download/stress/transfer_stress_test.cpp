// Many transfers at once, through the download windows and through bare transfer objects,
// against the local server in every fault mode, while windows are opened, closed, reopened
// and clicked at random moments: from timers, from inside message boxes and from nested
// yields, with the connectivity probe's own thread and network running now and then.
//
// Built to run under AddressSanitizer and ThreadSanitizer: a memory or threading fault ends
// the process with a report. QUILLFERN_STRESS_SECONDS sets how long the random use goes on
// (default 12, what CI runs); QUILLFERN_STRESS_SEED fixes the random moments (default: a
// fresh seed, which the test prints, so a failing run can be replayed as closely as timing
// allows).
#include <QEventLoop>
#include <QMouseEvent>
#include <QThread>
#include <array>
#include <atomic>
#include <cstdio>

#include "download/download_fixture.h"
#include "platform/connectivity_probe.h"
#include "platform/internet_transfer.h"
#include "platform/network_session.h"

namespace qf::test {
namespace {

using Phase = TransferSession::Phase;
using namespace std::chrono_literals;

enum class Mode { Whole, Slow, Drop, Stall, Hold, ServerError, Redirect };
constexpr std::array kModes{Mode::Whole, Mode::Slow,        Mode::Drop,    Mode::Stall,
                            Mode::Hold,  Mode::ServerError, Mode::Redirect};

QString RoutePath(std::size_t owner, Mode mode) {
    return QStringLiteral("/stress/%1/%2.apk").arg(owner).arg(static_cast<int>(mode));
}

// The answer of |mode| at |path| for a package whose whole body is |body|. A slow line sends
// 300 KB/s or 1.6 MB/s, so the bodies of several megabytes are still arriving when windows
// close; a redirect leads to the slow line of the same package.
Response AnswerFor(Mode mode, const QString& slowPath, const QByteArray& body,
                   QRandomGenerator& random) {
    switch (mode) {
        case Mode::Whole:
            return Response::Ok(body);
        case Mode::Slow:
            return Response{.body = body,
                            .fault = Response::Fault::SlowBody,
                            .faultAt = random.bounded(2) ? 3000 : 16384};
        case Mode::Drop:
            return Response{
                .body = body, .fault = Response::Fault::DropBody, .faultAt = body.size() / 2};
        case Mode::Stall:
            return Response{
                .body = body, .fault = Response::Fault::StallBody, .faultAt = body.size() / 3};
        case Mode::Hold:
            return Response{.body = body, .fault = Response::Fault::HoldHeaders};
        case Mode::ServerError:
            return Response{.status = 500, .body = "<html>the server broke</html>"};
        case Mode::Redirect:
            return Response::Redirect(302, slowPath.toLatin1());
    }
    return Response::Ok(body);
}

// A server on a thread of its own, for the probe: the probe blocks the GUI thread, where the
// main server runs.
class ServerThread final : public QThread {
public:
    ~ServerThread() override {
        quit();
        wait();
    }
    quint16 Port() {
        while (port_.load() == 0) yieldCurrentThread();
        return port_.load();
    }

protected:
    void run() override {
        LocalHttpServer server;
        server.Route(QStringLiteral("/"), Response::Ok("reachable"));
        port_.store(server.Port());
        exec();
    }

private:
    std::atomic<quint16> port_{0};
};

struct Tally {
    int actions = 0;
    int boxes = 0;
    int completed = 0;  // "Download complete." (or the updater's) shown
    int failed = 0;     // "Download failed: ..." shown
    int probes = 0;
    int bareResponses = 0;
};

class TransferStressTest : public DownloadFixture {
protected:
    static constexpr int kHands = 3;     // independent sources of random actions
    static constexpr int kMaxDepth = 4;  // actions nested in actions (boxes, yields)
    static constexpr std::size_t kBare = 4;
    static constexpr std::array<qsizetype, 7> kBodySizes{0,      255,     256,    70000,
                                                         600000, 3000000, 1300000};

    TransferStressTest() {
        seconds_ = qEnvironmentVariableIsSet("QUILLFERN_STRESS_SECONDS")
                       ? qEnvironmentVariableIntValue("QUILLFERN_STRESS_SECONDS")
                       : 12;
        seed_ = qEnvironmentVariableIsSet("QUILLFERN_STRESS_SEED")
                    ? static_cast<quint32>(qEnvironmentVariable("QUILLFERN_STRESS_SEED").toUInt())
                    : QRandomGenerator::system()->generate();
        random_.seed(seed_);
        std::printf("[ stress ] seed %u, %d s\n", seed_, seconds_);

        // Six download dialogs and the updater, each with a package of its own size.
        for (const auto& form : forms) {
            if (dynamic_cast<DownloadDialog*>(form.get())) owners_.push_back(form.get());
            if (owners_.size() == kBodySizes.size() - 1) break;
        }
        owners_.push_back(&Updater());
        for (std::size_t i = 0; i < owners_.size(); ++i) {
            bodies_.push_back(RandomBytes(kBodySizes[i], 700 + static_cast<quint32>(i)));
            for (Mode mode : kModes) {
                const Response answer =
                    AnswerFor(mode, RoutePath(i, Mode::Slow), bodies_[i], random_);
                server.Route(RoutePath(i, mode), answer);
                tlsServer_.Route(RoutePath(i, mode), answer);
            }
        }
        for (std::size_t i = 0; i < kBare; ++i) RemakeBare(i);
        services.fakeMessages.onShow = [this](const ShownMessage& shown) {
            return AnswerBox(shown);
        };
    }

    // --- the random use --------------------------------------------------------------------

    void Act() {
        if (stopping_ || depth_ >= kMaxDepth) return;
        ++depth_;
        ++tally_.actions;
        Form& form = *owners_[random_.bounded(static_cast<quint32>(owners_.size()))];
        const std::size_t bare = random_.bounded(static_cast<quint32>(kBare));
        switch (random_.bounded(20)) {
            case 0:
            case 1:
            case 2:
                form.Show();
                break;
            case 3:
            case 4:
            case 5:
            case 6:
                StartDownload(form);
                break;
            case 7:
            case 8:
                form.Close();
                break;
            case 9:
                ClickIfThere(form, "Label5");  // the fall-back link
                break;
            case 10:
                ClickIfThere(form, "Label4");  // "See Feature": a message box
                break;
            case 11:
                if (form.IsOpen()) FireReadout(form);
                break;
            case 12:
                if (random_.bounded(8) == 0) windows.CloseAllWindows();
                break;
            case 13:
                AnyServer().Release();
                break;
            case 14:
                StartBare(bare);
                break;
            case 15:
                bare_[bare]->Cancel();
                break;
            case 16:
                // A transfer object destroyed while it runs (never from inside its own
                // handler: no window deletes its transfer control in an event of it).
                if (inBareHandler_[bare] == 0) RemakeBare(bare);
                break;
            case 17:
                if (random_.bounded(10) == 0) RemakeSpareNetwork();
                break;
            case 18:
                NestedYield();
                break;
            case 19:
                if (random_.bounded(10) == 0) Probe();
                break;
        }
        --depth_;
    }

    void StartDownload(Form& form) {
        if (!form.IsOpen()) return;
        const std::size_t owner = OwnerIndex(form);
        const Mode mode = kModes[random_.bounded(static_cast<quint32>(kModes.size()))];
        const std::string link = dynamic_cast<DownloadDialog*>(&form)
                                     ? CatalogText(dynamic_cast<DownloadDialog&>(form).Entry().directLink)
                                     : std::string(UpdateProgram::kUpdateLink);
        Override(link, AnyServer().Url(RoutePath(owner, mode)));
        // Short time-outs, so held and stalled answers also end by giving up.
        SessionOf(form).SetRequestTimeout(std::chrono::milliseconds(150 + random_.bounded(2000)));
        if (auto* button = Control<QPushButton>(form, "btnStartDL")) button->click();
    }

    // The click is delivered the way the event loop delivers one. QTest's mouse helpers call
    // notify() directly, past the bookkeeping that keeps a deferred delete from running while
    // the receiver's handler is still on the stack, and a window closed inside the click (from
    // its message box) would then be deleted under that handler.
    static void ClickIfThere(const Form& form, const char* label) {
        QLabel* control = Control<QLabel>(form, label);
        if (!control) return;
        const QPointF at = QRectF(control->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &release);
    }

    int AnswerBox(const ShownMessage& shown) {
        ++tally_.boxes;
        const QString prompt = ToQString(shown.prompt);
        if (prompt == QLatin1String(kDownloadComplete) ||
            prompt == QLatin1String(UpdateProgram::kCompletionPrompt)) {
            ++tally_.completed;
        } else if (prompt.startsWith(QLatin1String("Download failed: "))) {
            ++tally_.failed;
        }
        // While the box is "open" the rest of the program goes on, and the user may do
        // anything: close this very window, start another download, open another box.
        switch (random_.bounded(4)) {
            case 0:
                break;
            case 1:
                NestedYield();
                break;
            case 2:
                Act();
                break;
            case 3:
                Act();
                NestedYield();
                Act();
                break;
        }
        return vbOK;
    }

    // A handler's yield (events processed in place) or a modal box's own event loop: the two
    // run deferred deletions at different moments.
    void NestedYield() {
        if (stopping_ || depth_ >= kMaxDepth) return;
        ++depth_;
        const int ms = static_cast<int>(random_.bounded(40));
        if (random_.bounded(2) == 0) {
            QTest::qWait(ms);
        } else {
            QEventLoop modal;
            QTimer::singleShot(ms, &modal, &QEventLoop::quit);
            modal.exec();
        }
        --depth_;
    }

    // --- bare transfer objects ------------------------------------------------------------

    NetworkSession* NetworkFor(std::size_t bare) {
        return bare % 2 == 0 ? network.get() : spareNetwork_.get();
    }

    void RemakeBare(std::size_t i) {
        bare_[i] = std::make_unique<InternetTransfer>();
        InternetTransfer* transfer = bare_[i].get();
        transfer->SetNetwork(NetworkFor(i));
        transfer->OnStateChanged([this, transfer, i](int state) {
            ++inBareHandler_[i];
            OnBareState(*transfer, state);
            --inBareHandler_[i];
        });
    }

    void StartBare(std::size_t i) {
        if (bare_[i]->StillExecuting()) return;
        bare_[i]->SetNetwork(NetworkFor(i));
        bare_[i]->SetRequestTimeout(std::chrono::milliseconds(100 + random_.bounded(1500)));
        const std::size_t owner = random_.bounded(static_cast<quint32>(owners_.size()));
        const Mode mode = kModes[random_.bounded(static_cast<quint32>(kModes.size()))];
        bare_[i]->Execute(AnyServer().Url(RoutePath(owner, mode)).toStdString());
    }

    // The reactions a window's handler may have, straight from the state change.
    void OnBareState(InternetTransfer& transfer, int state) {
        if (state == icResponseReceived) ++tally_.bareResponses;
        switch (random_.bounded(6)) {
            case 0:
                transfer.Cancel();
                break;
            case 1:
                while (!transfer.GetChunk(256).empty()) {
                }
                break;
            case 2:
                NestedYield();
                break;
            default:
                break;
        }
    }

    // The spare network goes away under its transfers' feet, and a new one takes its place.
    void RemakeSpareNetwork() {
        spareNetwork_ = CreateNetworkSession();
        for (std::size_t i = 1; i < kBare; i += 2) bare_[i]->SetNetwork(spareNetwork_.get());
    }

    // --- the probe ------------------------------------------------------------------------

    void Probe() {
        ++tally_.probes;
        const quint16 port = random_.bounded(3) == 0 ? 1 : probeServer_.Port();  // 1: refused
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
        const bool reachable = services.probe->Reachable(address);
        EXPECT_EQ(reachable, port != 1) << "probe of " << address;
    }

    // --- bookkeeping ----------------------------------------------------------------------

    // Plain HTTP or HTTPS, half and half.
    LocalHttpServer& AnyServer() { return random_.bounded(2) ? tlsServer_ : server; }

    std::size_t OwnerIndex(const Form& form) const {
        return static_cast<std::size_t>(std::find(owners_.begin(), owners_.end(), &form) -
                                        owners_.begin());
    }

    QString SavedPath(std::size_t owner) const {
        const Form* form = owners_[owner];
        if (const auto* dialog = dynamic_cast<const DownloadDialog*>(form)) {
            return SavedPathOf(*dialog);
        }
        return PathOf(UpdateProgram::kSavePath);
    }

    bool AllSettled() {
        for (Form* form : owners_) {
            TransferSession& session = SessionOf(*form);
            if (session.CurrentPhase() != Phase::Idle || session.Inet1().StillExecuting()) {
                return false;
            }
        }
        for (const auto& transfer : bare_) {
            if (transfer->StillExecuting()) return false;
        }
        return true;
    }

    int seconds_ = 12;
    quint32 seed_ = 0;
    QRandomGenerator random_;
    std::vector<Form*> owners_;
    std::vector<QByteArray> bodies_;
    LocalHttpServer tlsServer_{TrustedIdentity()};
    std::unique_ptr<NetworkSession> spareNetwork_ = CreateNetworkSession();
    std::array<std::unique_ptr<InternetTransfer>, kBare> bare_;
    std::array<int, kBare> inBareHandler_{};  // handlers of each on the stack
    ServerThread probeServer_;
    Tally tally_;
    int depth_ = 0;
    bool stopping_ = false;
};

TEST_F(TransferStressTest, ManyTransfersOpenedClosedAndCancelledAtRandomMoments) {
    probeServer_.start();
    std::array<QTimer, kHands> hands;
    for (QTimer& hand : hands) {
        hand.setSingleShot(true);
        QObject::connect(&hand, &QTimer::timeout, &hand, [this, &hand] {
            Act();
            if (!stopping_) hand.start(static_cast<int>(random_.bounded(12)));
        });
        hand.start(0);
    }
    QTest::qWait(seconds_ * 1000);

    // Wind down: no more random use; every box is answered at once, held answers go on,
    // windows close, and every transfer comes to its end.
    stopping_ = true;
    for (QTimer& hand : hands) hand.stop();
    windows.CloseAllWindows();
    for (const auto& transfer : bare_) transfer->Cancel();
    const bool settled = QTest::qWaitFor(
        [&] {
            server.Release();
            tlsServer_.Release();
            return AllSettled();
        },
        60000);
    EXPECT_TRUE(settled) << "a transfer never came to an end";

    std::printf(
        "[ stress ] seed %u: %d s, %d transfers, %d actions, %d boxes, %d completed, %d failed, "
        "%d bare responses, %d probes\n",
        seed_, seconds_, server.TotalRequests() + tlsServer_.TotalRequests(), tally_.actions, tally_.boxes, tally_.completed,
        tally_.failed, tally_.bareResponses, tally_.probes);
    // The random use really moved transfers to both ends.
    EXPECT_GT(tally_.completed, 0);
    EXPECT_GT(tally_.failed, 0);
    // Whatever was saved is a whole package, never a part or another window's bytes.
    for (std::size_t owner = 0; owner < owners_.size(); ++owner) {
        const QString path = SavedPath(owner);
        if (QFile::exists(path)) {
            EXPECT_TRUE(ReadFile(path) == bodies_[owner]) << path.toStdString();
        }
    }
}

}  // namespace
}  // namespace qf::test
