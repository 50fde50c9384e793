// The transfer handler yields to the event loop while it runs: state changes dropped by the
// busy flag, other dialogs completing inside its yields, the window closed at any moment.
#include <QMetaObject>
#include <QMouseEvent>

#include "download/download_fixture.h"

namespace qf::test {
namespace {

using Phase = TransferSession::Phase;

// The body stalls after 500 bytes, which holds the handler in Waiting. While it waits, a duplicate
// "response received" event and a second click are injected, and the test then checks for one box,
// one request and a whole file.
TEST_F(DownloadFixture, DropsStateChangesAndClicksWhileTheHandlerRuns) {
    DownloadDialog& dialog = Dialog("UpdateLegacy");
    const QByteArray body = RandomBytes(20000, 21);
    Serve(dialog, server, QStringLiteral("/legacy.apk"),
          Response{.body = body, .fault = Response::Fault::StallBody, .faultAt = 500});
    dialog.Show();
    Click(dialog, "btnStartDL");
    // The probe timer fires every 1 ms from whichever event loop is running, including the
    // handler's own yields.
    When([&] { return dialog.Session().CurrentPhase() == Phase::Waiting; },
         [&] {
             // A second "response received" while the first is handled, and "Download!"
             // pressed again: both must come to nothing.
             dialog.Session().Inet1().Announce(icResponseReceived);
             Click(dialog, "btnStartDL");
             // The stall is released only after both extra events have been delivered, so they
             // land while the first handler is still busy.
             server.Release();
         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(services.fakeMessages.shown.size(), 1u);
    // A second request here would mean the repeated click started another transfer.
    EXPECT_EQ(server.Requests(QStringLiteral("/legacy.apk")), 1);
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
}

// The first dialog stalls after 4096 bytes. The second dialog is started while the first waits,
// and the first dialog's phase is recorded each time a box is shown.
TEST_F(DownloadFixture, ASecondDialogCompletesInsideTheFirstOnesWait) {
    DownloadDialog& first = Dialog("UpdateCoc");
    DownloadDialog& second = Dialog("UpdateStory");
    const QByteArray firstBody = RandomBytes(300000, 31);
    const QByteArray secondBody = RandomBytes(200000, 32);
    Serve(first, server, QStringLiteral("/coc.apk"),
          Response{.body = firstBody, .fault = Response::Fault::StallBody, .faultAt = 4096});
    Serve(second, server, QStringLiteral("/story.apk"), Response::Ok(secondBody));
    first.Show();
    second.Show();
    Click(first, "btnStartDL");
    When([&] { return first.Session().CurrentPhase() == Phase::Waiting; },
         [&] { Click(second, "btnStartDL"); });

    std::vector<Phase> firstPhaseAtBox;
    // Installed after both clicks but before any box appears, because boxes only come from the
    // event loop run inside qWaitFor below.
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        firstPhaseAtBox.push_back(first.Session().CurrentPhase());
        // Releasing only at the first box fixes the order: the first dialog's body cannot finish
        // before the second dialog has shown its own box.
        if (firstPhaseAtBox.size() == 1) server.Release();
        return int{vbOK};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.fakeMessages.shown.size() == 2; }, kWaitMs));
    ASSERT_TRUE(WaitIdle(first.Session()));
    ASSERT_TRUE(WaitIdle(second.Session()));
    // The second dialog's whole handler ran while the first one waited for its request.
    EXPECT_EQ(firstPhaseAtBox, (std::vector<Phase>{Phase::Waiting, Phase::Acknowledging}));
    EXPECT_TRUE(ReadFile(SavedPathOf(first)) == firstBody);
    EXPECT_TRUE(ReadFile(SavedPathOf(second)) == secondBody);
}

// The second dialog is run to completion from inside the first dialog's open box. This shows that
// the first dialog writes its file only after that box returns.
TEST_F(DownloadFixture, ASecondDialogCompletesWhileTheFirstOnesMessageIsOpen) {
    DownloadDialog& first = Dialog("ApdateRise");
    DownloadDialog& second = Dialog("UpdateInjustice");
    const QByteArray firstBody = RandomBytes(5000, 41);
    const QByteArray secondBody = RandomBytes(7000, 42);
    Serve(first, server, QStringLiteral("/rise.apk"), Response::Ok(firstBody));
    Serve(second, server, QStringLiteral("/injustice.apk"), Response::Ok(secondBody));
    first.Show();
    second.Show();
    bool secondSavedFirst = false;
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        // Only the first box, the first dialog's, starts the second dialog; the second dialog's
        // box simply answers OK.
        if (services.fakeMessages.shown.size() == 1) {
            Click(second, "btnStartDL");
            // This nested wait runs the event loop under the open box until the second dialog is
            // idle and its file exists.
            secondSavedFirst = QTest::qWaitFor(
                [&] {
                    return second.Session().CurrentPhase() == Phase::Idle &&
                           QFile::exists(SavedPathOf(second));
                },
                kWaitMs);
            // The first dialog's body is complete but still unsaved while its box is up.
            EXPECT_FALSE(QFile::exists(SavedPathOf(first)));
        }
        return int{vbOK};
    };
    Click(first, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor([&] { return services.fakeMessages.shown.size() == 2; }, kWaitMs));
    ASSERT_TRUE(WaitIdle(first.Session()));
    EXPECT_TRUE(secondSavedFirst);
    EXPECT_TRUE(ReadFile(SavedPathOf(first)) == firstBody);
    EXPECT_TRUE(ReadFile(SavedPathOf(second)) == secondBody);
}

struct CloseCase {
    const char* label;
    Phase phase;
};

class CloseDuringTest : public DownloadFixture, public ::testing::WithParamInterface<CloseCase> {};

// The dialog is closed once the session reaches the given phase. The session must then be idle
// with nothing received, and reopening must give a dialog that downloads as if new.
TEST_P(CloseDuringTest, CancelsCleanlyAndTheDialogDownloadsAgain) {
    const Phase phase = GetParam().phase;
    DownloadDialog& dialog = Dialog("UpdateAdventure");
    // Draining one chunk per yield spreads the 4 MiB body over many yields, so a close can land
    // during Draining.
    dialog.Session().SetDrainChunksPerYield(1);
    const QByteArray body = RandomBytes(4 * 1024 * 1024, 51);
    Response response = Response::Ok(body);
    // HoldHeaders keeps the session in Requesting, and a stall at 1000 bytes keeps it in Waiting.
    // The Draining and Acknowledging cases serve the whole body.
    if (phase == Phase::Requesting) response.fault = Response::Fault::HoldHeaders;
    if (phase == Phase::Waiting) {
        response.fault = Response::Fault::StallBody;
        response.faultAt = 1000;
    }
    Serve(dialog, server, QStringLiteral("/first.apk"), response);
    dialog.Show();

    // This starts as Idle, so if the close never ran, the phase check below fails.
    Phase closedIn = Phase::Idle;
    const auto close = [&] {
        closedIn = dialog.Session().CurrentPhase();
        EXPECT_TRUE(dialog.Close());
    };
    Click(dialog, "btnStartDL");
    // Acknowledging is reached when the box is shown, so the close runs from the box callback.
    // IsOpen keeps later boxes from closing again.
    if (phase == Phase::Acknowledging) {
        services.fakeMessages.onShow = [&](const ShownMessage&) {
            if (dialog.IsOpen()) close();
            return int{vbOK};
        };
    } else {
        When([&] { return dialog.Session().CurrentPhase() == phase; }, close);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsOpen(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(closedIn, phase);
    EXPECT_FALSE(dialog.Session().Inet1().StillExecuting());
    EXPECT_EQ(dialog.Session().BytesReceived(), 0);
    // Frees the held or stalled responses only after the close has been checked.
    server.Release();
    if (phase == Phase::Acknowledging) {
        // The body was complete and only waited for the user: it is kept.
        EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == body);
    } else {
        EXPECT_FALSE(QFile::exists(SavedPathOf(dialog))) << "nothing partial is written";
        // Closing before the acknowledgement shows no box at all.
        EXPECT_TRUE(services.fakeMessages.shown.empty());
    }
    // One in the Acknowledging case and zero otherwise; the retry's box is counted from here.
    const std::size_t messagesBefore = services.fakeMessages.shown.size();

    // Opened again, the dialog has its design values and downloads as if new.
    services.fakeMessages.onShow = nullptr;
    dialog.Show();
    // Reopened, Label1 shows the entry's heading again instead of any earlier status.
    EXPECT_EQ(Text(dialog, "Label1"), QCatalogText(dialog.Entry().heading));
    const QByteArray again = RandomBytes(3000, 52);
    Serve(dialog, server, QStringLiteral("/again.apk"), Response::Ok(again));
    Click(dialog, "btnStartDL");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return services.fakeMessages.shown.size() == messagesBefore + 1; }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(Prompt(services.fakeMessages.shown.size() - 1), "Download complete.");
    EXPECT_TRUE(ReadFile(SavedPathOf(dialog)) == again);
    EXPECT_EQ(Text(dialog, "Label1"), "Download complete.");
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseDuringTest,
                         ::testing::Values(CloseCase{"requesting", Phase::Requesting},
                                           CloseCase{"waiting", Phase::Waiting},
                                           CloseCase{"draining", Phase::Draining},
                                           CloseCase{"acknowledging", Phase::Acknowledging}),
                         [](const auto& info) { return std::string(info.param.label); });

// The first dialog stalls after 100 bytes and the second holds its headers. CloseAllWindows runs
// from inside the first dialog's wait, so both transfers must be cancelled with no file and no
// box.
TEST_F(DownloadFixture, CloseAllWindowsDuringTransfersOfSeveralDialogs) {
    DownloadDialog& first = Dialog("UpdateBuild");
    DownloadDialog& second = Dialog("UpdateCrhono");
    Serve(first, server, QStringLiteral("/build.apk"),
          Response{
              .body = RandomBytes(9000, 61), .fault = Response::Fault::StallBody, .faultAt = 100});
    Serve(second, server, QStringLiteral("/crhono.apk"),
          Response{.body = RandomBytes(9000, 62), .fault = Response::Fault::HoldHeaders});
    first.Show();
    second.Show();
    Click(first, "btnStartDL");
    Click(second, "btnStartDL");
    When([&] { return first.Session().CurrentPhase() == Phase::Waiting; },
         [&] { windows.CloseAllWindows(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.OpenWindows().empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(first.Session()));
    ASSERT_TRUE(WaitIdle(second.Session()));
    // The held responses are let go only after both sessions are idle, so they cannot complete
    // either transfer.
    server.Release();
    EXPECT_FALSE(QFile::exists(SavedPathOf(first)));
    EXPECT_FALSE(QFile::exists(SavedPathOf(second)));
    EXPECT_TRUE(services.fakeMessages.shown.empty());
}

TEST_F(DownloadFixture, AWindowClosedWhileTheBoxOfItsOwnLabelIsOpen) {
    DownloadDialog& dialog = Dialog("ApdateRise");
    dialog.Show();
    // The QPointer becomes null when the label is deleted, which is how deletedUnderBox detects
    // it.
    QPointer<QLabel> label = Control<QLabel>(dialog, "Label4");
    bool deletedUnderBox = false;
    services.fakeMessages.onShow = [&](const ShownMessage&) {
        // Another handler closes the window while "See Feature"'s box is open, and the events
        // of the program go on running under the box: the window's widgets are deleted there,
        // with the label's own click handler still on the stack. Qt must not be left to pass
        // the click on to the parent through the deleted label once the handler returns.
        QTimer::singleShot(0, [&] { dialog.Close(); });
        // Runs the event loop for 20 ms under the box, so the queued close runs there.
        QTest::qWait(20);
        deletedUnderBox = label.isNull();
        return int{vbOK};
    };
    // The click arrives as the event loop delivers one.
    QTimer::singleShot(0, [&] {
        // The centre of the label in its own coordinates, with the global position derived from it
        // for the event.
        const QPointF at = QRectF(label->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the release synchronously, so the label's handler, its box and the
        // close all run inside this call.
        QCoreApplication::sendEvent(label, &release);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
    // A closed window with the box shown proves the click reached the label's handler before the
    // window went away.
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(deletedUnderBox) << "the case needs the label gone before its handler returns";
}

}  // namespace
}  // namespace qf::test
