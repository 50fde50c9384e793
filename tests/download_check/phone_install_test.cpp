// After a verified download, a connected phone is offered the game: the player answers the
// install box and the package streams to the phone through the real adb server, which talks to
// fake phones on loopback ports. Every server is a private one on a port of its own; no case
// reaches port 5037.
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "download/download_fixture.h"
#include "download/transfer_readout.h"
#include "package/signed_fixtures.h"
#include "phone/fake_adb_device.h"
#include "phone/private_adb_server.h"

namespace qf::test {
namespace {

// Each case here drives this one dialog.
constexpr const char* kDialog = "UpdateMotor";
// The game's name used in the install question and the choice box.
constexpr const char* kGame = "Top motorcycle climb racing 3D";
// The model a fake phone reports unless a case sets another one.
constexpr const char* kFirstModel = "Quillfern Test Phone";
constexpr const char* kSecondModel = "Pixel Stand-In 2";

// Reads a signed fixture whole, in binary mode. If the file cannot be opened, the result is an
// empty array, which the cases assert against.
QByteArray Fixture(const std::string& name) {
    std::ifstream in(SignedFixture(name + ".apk"), std::ios::binary);
    return QByteArray::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Builds the refusal box: the reason, then the phone's failure code in parentheses. For example,
// the downgrade case ends with "(INSTALL_FAILED_VERSION_DOWNGRADE)".
QString Refused(const char* reason, const char* code) {
    return QStringLiteral("The phone refused the package: %1 (%2)")
        .arg(QLatin1String(reason), QLatin1String(code));
}

// The box shown when the phone is attached but unauthorized. The handlers treat it as a
// Retry/Cancel box.
const QString kLocked = QStringLiteral(
    "A phone is connected, but it has not allowed this computer to install games on it. Unlock "
    "the phone, allow USB debugging when it asks, then press Retry.");

class PhoneInstall : public DownloadFixture {
protected:
    PhoneInstall() : DownloadFixture(true) {}

    void SetUp() override {
        QF_REQUIRE_SIGNED_FIXTURES();
        // The whole suite needs a real adb program, so each case is skipped without one.
        if (PrivateAdbServer::Adb().empty()) GTEST_SKIP() << "adb is not installed (Debian package adb)";
        // Each case gets its own server. Its port and program go into the services, so the dialog
        // talks only to it.
        adb_ = std::make_unique<PrivateAdbServer>();
        services.phone.enabled = true;
        services.phone.port = adb_->port();
        services.phone.adbProgram = adb_->Adb();
    }

    FakeAdbDevice& Attach(const FakeDeviceOptions& options) {
        // phones_ owns each fake phone through a unique_ptr, so the returned reference stays valid
        // when later Attach calls grow the vector.
        FakeAdbDevice& phone = *phones_.emplace_back(std::make_unique<FakeAdbDevice>(options));
        const auto connected = adb_->Connect(phone.port());
        std::string seen;
        const auto state = options.authorized ? phone::DeviceState::Device : phone::DeviceState::Unauthorized;
        // Waits until the server lists the phone in the state the options ask for: device when
        // authorized, unauthorized otherwise. A failure shows adb's connect output and what the
        // server listed.
        EXPECT_TRUE(adb_->WaitForState(phone.serial(), state, seen))
            << "adb connect said: " << connected.output << "the server lists: " << seen;
        return phone;
    }

    // Downloads |body| through the dialog; the first box, the completion, is answered OK and
    // the others by the test's handlers.
    void Download(const QByteArray& body) {
        DownloadDialog& dialog = Dialog(kDialog);
        Serve(dialog, server, QStringLiteral("/motor.apk"), Response::Ok(body));
        dialog.Show();
        // The transfer is started by clicking. The first box, the completion, ends the wait, and
        // the session then runs to idle, so install boxes answered by the handlers all happen
        // inside Download.
        Click(dialog, "btnStartDL");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !services.fakeMessages.shown.empty(); }, kWaitMs));
        ASSERT_TRUE(WaitIdle(dialog.Session()));
    }

    // Unlike a plain list of prompts, a box with choices gets them appended in brackets, joined by
    // " | ", for example "...installed on? [A (serial) | B (serial)]". The expected strings of the
    // choice cases are written this way.
    QStringList Prompts() const {
        QStringList prompts;
        for (const ShownMessage& shown : services.fakeMessages.shown) {
            const QString prompt = ToQString(shown.prompt);
            const QStringList choices = ToQStringList(shown.choices);
            prompts << (choices.isEmpty() ? prompt : prompt + " [" + choices.join(" | ") + "]");
        }
        return prompts;
    }

    std::unique_ptr<PrivateAdbServer> adb_;
    std::vector<std::unique_ptr<FakeAdbDevice>> phones_;
};

struct PhoneCase {
    const char* label;
    const char* fixture;
    std::vector<FakeDeviceOptions> phones;
    // Answers to the question and Retry boxes in turn, and to a choice box.
    std::vector<int> answers;
    // The index the choice box returns, counted in the order the choices are shown. A value of -1
    // picks no phone.
    int choice;
    // Allowed by its owner while the Retry box is open: connected and authorised then.
    std::optional<FakeDeviceOptions> allowedWhileAsked;
    // The boxes after "Download complete."; {serial0}, {serial1}: the phones' serials,
    // {path}: the package's path.
    std::vector<QString> boxes;
    // The phone the package went to; -1: none has any of it.
    int sentTo;
    // Whether that phone had every byte (a phone unplugged in the middle has only some).
    bool whole = true;
};

void PrintTo(const PhoneCase& c, std::ostream* out) { *out << c.label; }

// A default fake phone that answers the install with the given text.
FakeDeviceOptions Answering(const char* answer) {
    return {.installAnswer = answer};
}

// The question for the first model. Cases whose phone reports another model build their own.
const QString kQuestion = QStringLiteral("Install %1 on %2?").arg(QLatin1String(kGame), QLatin1String(kFirstModel));

class PhoneInstallCase : public PhoneInstall, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(PhoneInstallCase, AsksInstallsAndTellsTheOutcome) {
    const PhoneCase& c = GetParam();
    // Every phone of the case is attached before the download starts.
    for (const FakeDeviceOptions& options : c.phones) Attach(options);
    if (HasFatalFailure()) return;
    std::size_t answered = 0;
    services.fakeMessages.onShow = [&](const ShownMessage& shown) {
        // The low four bits of the style hold the button set. Boxes other than Yes/No and
        // Retry/Cancel are answered OK.
        const int buttons = shown.style & 0x0F;
        if (buttons != vbYesNo && buttons != vbRetryCancel) return int{vbOK};
        // The phone allowed while the Retry box is open is attached before Retry is returned, so
        // the retry finds it connected.
        if (buttons == vbRetryCancel && c.allowedWhileAsked) Attach(*c.allowedWhileAsked);
        // Answers are used in order and then run out to Cancel. In locked_then_allowed, the Retry
        // box gets vbRetry and the question that follows gets vbYes.
        return answered < c.answers.size() ? c.answers[answered++] : int{vbCancel};
    };
    services.fakeMessages.onChoose = [&](const ShownMessage&) { return c.choice; };
    const QByteArray body = Fixture(c.fixture);
    ASSERT_FALSE(body.isEmpty()) << c.fixture;
    Download(body);

    QStringList expected{"Download complete."};
    const QString path = SavedPathOf(Dialog(kDialog));
    // box is a copy, so the case's own strings stay unchanged. {serialN} is filled for each
    // attached phone, {path} with the native path and {name} with the file name.
    for (QString box : c.boxes) {
        for (std::size_t i = 0; i < phones_.size(); ++i)
            box.replace(QStringLiteral("{serial%1}").arg(i), QString::fromStdString(phones_[i]->serial()));
        expected << box.replace(QStringLiteral("{path}"), QDir::toNativeSeparators(path))
                        .replace(QStringLiteral("{name}"), QFileInfo(path).fileName());
    }
    EXPECT_EQ(Prompts(), expected);
    // The phone the package went to must hold all of it, or only a non-empty leading part when
    // whole is false. Every other phone must hold nothing.
    for (std::size_t i = 0; i < phones_.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "phone " << i);
        const std::vector<char> held = phones_[i]->installedBytes();
        const QByteArray bytes(held.data(), static_cast<qsizetype>(held.size()));
        if (static_cast<int>(i) == c.sentTo && c.whole) {
            EXPECT_TRUE(bytes == body) << held.size() << " of " << body.size() << " bytes arrived";
        } else if (static_cast<int>(i) == c.sentTo) {
            EXPECT_TRUE(!bytes.isEmpty() && bytes.size() < body.size() && body.startsWith(bytes))
                << held.size() << " of " << body.size() << " bytes arrived";
        } else {
            EXPECT_TRUE(held.empty()) << held.size() << " bytes arrived";
        }
    }
}

// locked_then_allowed sends to phone 1 because the allowed phone is attached second, during the
// Retry box. no_phone expects no box after the completion.
INSTANTIATE_TEST_SUITE_P(
    Phones, PhoneInstallCase,
    ::testing::Values(
        PhoneCase{"installed", "v2-rsa", {FakeDeviceOptions{}}, {vbYes}, 0, {},
                  {kQuestion, QStringLiteral("Installed on %1.").arg(QLatin1String(kFirstModel))}, 0},
        PhoneCase{"declined", "v2-rsa", {FakeDeviceOptions{}}, {vbNo}, 0, {}, {kQuestion}, -1},
        PhoneCase{"signer_differs", "v2-rsa",
                  {Answering("Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package com.quillfern.sample "
                             "signatures do not match previously installed version; ignoring!]\n")},
                  {vbYes}, 0, {},
                  {kQuestion, Refused("the game already on the phone has a different signer; uninstall it first",
                                      "INSTALL_FAILED_UPDATE_INCOMPATIBLE")},
                  0},
        PhoneCase{"downgrade", "v2-rsa", {Answering("Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n")}, {vbYes}, 0, {},
                  {kQuestion, Refused("the phone already has a newer version of this game",
                                      "INSTALL_FAILED_VERSION_DOWNGRADE")},
                  0},
        PhoneCase{"no_storage", "v2-rsa", {Answering("Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n")}, {vbYes}, 0,
                  {},
                  {kQuestion, Refused("the phone does not have enough free storage",
                                      "INSTALL_FAILED_INSUFFICIENT_STORAGE")},
                  0},
        PhoneCase{"android_too_old", "v2-rsa",
                  {Answering("Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk version #34 (current version is #19)]\n")},
                  {vbYes}, 0, {},
                  {kQuestion, Refused("the phone's Android is too old for this game", "INSTALL_FAILED_OLDER_SDK")}, 0},
        PhoneCase{"wrong_processor", "v2-rsa", {Answering("Failure [INSTALL_FAILED_NO_MATCHING_ABIS: x86]\n")},
                  {vbYes}, 0, {},
                  {kQuestion, Refused("the game does not run on this phone's processor",
                                      "INSTALL_FAILED_NO_MATCHING_ABIS")},
                  0},
        PhoneCase{"unknown_code", "v2-rsa", {Answering("Failure [INSTALL_FAILED_SOMETHING_NEW]\n")}, {vbYes}, 0, {},
                  {kQuestion, Refused("the phone's package manager refused it", "INSTALL_FAILED_SOMETHING_NEW")}, 0},
        PhoneCase{"unplugged_mid_transfer", "large-v2-rsa", {{.goneAfterBytes = 256 * 1024}}, {vbYes}, 0, {},
                  {kQuestion,
                   QStringLiteral("The connection to %1 was lost before the game was installed, so it is "
                                  "not on the phone. Connect the phone again and download the game once "
                                  "more to install it.")
                       .arg(QLatin1String(kFirstModel))},
                  0, false},
        PhoneCase{"locked_then_allowed", "v2-rsa", {{.authorized = false}}, {vbRetry, vbYes}, 0,
                  FakeDeviceOptions{.model = kSecondModel},
                  {kLocked, QStringLiteral("Install %1 on %2?").arg(QLatin1String(kGame), QLatin1String(kSecondModel)),
                   QStringLiteral("Installed on %1.").arg(QLatin1String(kSecondModel))},
                  1},
        PhoneCase{"locked_and_cancelled", "v2-rsa", {{.authorized = false}}, {vbCancel}, 0, {}, {kLocked}, -1},
        // Named in the order of their names; the first choice is the phone attached second.
        PhoneCase{"two_phones_one_picked", "v2-rsa", {{}, {.model = kSecondModel}}, {}, 0, {},
                  {QStringLiteral("Several phones are connected. Which one should %1 be installed on? [%2 "
                                  "({serial1}) | %3 ({serial0})]")
                       .arg(QLatin1String(kGame), QLatin1String(kSecondModel), QLatin1String(kFirstModel)),
                   QStringLiteral("Installed on %1.").arg(QLatin1String(kSecondModel))},
                  1},
        PhoneCase{"two_phones_none_picked", "v2-rsa", {{}, {.model = kSecondModel}}, {}, -1, {},
                  {QStringLiteral("Several phones are connected. Which one should %1 be installed on? [%2 "
                                  "({serial1}) | %3 ({serial0})]")
                       .arg(QLatin1String(kGame), QLatin1String(kSecondModel), QLatin1String(kFirstModel))},
                  -1},
        PhoneCase{"unverified_is_never_offered", "unsigned", {FakeDeviceOptions{}}, {vbYes}, 0, {},
                  {QStringLiteral("The package {path} could not be verified: the package is not signed. It "
                                  "was kept as {name}.unverified, not under its own name.")},
                  -1},
        PhoneCase{"no_phone", "v2-rsa", {}, {vbYes}, 0, {}, {}, -1}),
    [](const auto& info) { return std::string(info.param.label); });

// Without a server that answers, and without adb to start one, nothing is asked, and no
// server is left running on the port.
TEST_F(PhoneInstall, NothingIsAskedWithoutAServer) {
    // An empty folder used as the search path, so no adb program can be found there.
    const QTemporaryDir noPrograms;
    struct {
        const char* label;
        std::filesystem::path adbProgram;
        bool startServer;
    } const cases[] = {
        {"adb not installed", {}, true},
        {"adb installed, the server not to be started", services.phone.adbProgram, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        services.fakeMessages.shown.clear();
        // A fresh free port for each case, so no server from an earlier case or from SetUp answers
        // on it.
        services.phone.port = FreeLoopbackPort();
        services.phone.adbProgram = c.adbProgram;
        services.phone.searchPath = noPrograms.path().toStdString();
        services.phone.startServer = c.startServer;
        Download(Fixture("v2-rsa"));
        EXPECT_EQ(Prompts(), QStringList{"Download complete."});
        EXPECT_EQ(Text(Dialog(kDialog), "Label1"), "Download complete.");
        // After the download nothing listens on the port, which shows no server was started there.
        EXPECT_EQ(phone::ConnectLoopback(services.phone.port, phone::Milliseconds(500)).status.failure,
                  phone::Failure::NotListening);
    }
}

// The updater's archive is no game: even a signed package fetched as the update goes to no
// phone.
TEST_F(PhoneInstall, TheUpdaterOffersNothing) {
    FakeAdbDevice& phone = Attach({});
    server.Route(QStringLiteral("/update.rar"), Response::Ok(Fixture("v2-rsa")));
    Override(QLatin1String(UpdateProgram::kUpdateLink), server.Url(QStringLiteral("/update.rar")));
    Updater().Show();
    ASSERT_TRUE(DownloadUntilTheFirstBox(Updater()));
    EXPECT_EQ(Prompts(), QStringList{QLatin1String(UpdateProgram::kCompletionPrompt)});
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when services is not empty.
    EXPECT_TRUE(phone.services().empty()) << "the phone was asked for " << phone.services().front();
}

// The bar and the read-out follow the bytes sent to the phone as they follow a download.
TEST_F(PhoneInstall, TheBarAndTheReadOutFollowTheBytesSent) {
    FakeAdbDevice& phone = Attach({});
    DownloadDialog& dialog = Dialog(kDialog);
    const QByteArray body = Fixture("large-v2-rsa");
    ASSERT_GT(body.size(), 1024 * 1024);
    dialog.Show();
    auto* bar = Control<QProgressBar>(dialog, "ProgressBar1");
    ASSERT_NE(bar, nullptr);
    std::vector<int> whileSending;
    // Bar values are recorded only while the session is in its Sending phase, the one that covers
    // the transfer to the phone.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (dialog.Session().CurrentPhase() == TransferSession::Phase::Sending) whileSending.push_back(value);
    });
    QString statusWhileSending;
    QString readoutAtTheEnd;
    int barAtTheEnd = -1;
    services.fakeMessages.onShow = [&](const ShownMessage& shown) {
        if ((shown.style & 0x0F) == vbYesNo) {
            // At the install question, the status label is read once the first Sending value has
            // been recorded.
            When([&] { return !whileSending.empty(); }, [&] { statusWhileSending = Text(dialog, "Label1"); });
            return int{vbYes};
        }
        if (ToQString(shown.prompt).startsWith(QStringLiteral("Installed"))) {
            // At the Installed box, the fake clock moves on one second and the readout is fired,
            // so Label2 and the bar show the final totals.
            services.fakeClock.seconds += 1.0;
            FireReadout(dialog);
            readoutAtTheEnd = Text(dialog, "Label2");
            barAtTheEnd = bar->value();
        }
        return int{vbOK};
    };
    Download(body);

    // Three boxes are expected: the completion, the question and the Installed box.
    ASSERT_EQ(Prompts().size(), 3) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(Prompts()[2], QStringLiteral("Installed on %1.").arg(QLatin1String(kFirstModel)));
    EXPECT_TRUE(phone.answeredInstall());
    ASSERT_GE(whileSending.size(), 3u);
    EXPECT_EQ(whileSending.front(), 0) << "the bar starts again for the phone";
    EXPECT_TRUE(std::is_sorted(whileSending.begin(), whileSending.end()));
    EXPECT_TRUE(std::any_of(whileSending.begin(), whileSending.end(),
                            [&](int value) { return value > 0 && value < bar->maximum(); }))
        << "no value between empty and full";
    EXPECT_EQ(barAtTheEnd, bar->maximum());
    // The readout must begin with the package's total size in KB, which is FormatKilobytes(size /
    // 1024.0) followed by " KB @ ".
    EXPECT_TRUE(readoutAtTheEnd.startsWith(ToQString(FormatKilobytes(body.size() / 1024.0)) + " KB @ "))
        << readoutAtTheEnd.toStdString();
    EXPECT_EQ(statusWhileSending, QStringLiteral("Installing on %1...").arg(QLatin1String(kFirstModel)));
    EXPECT_EQ(Text(dialog, "Label1"), QStringLiteral("Installed on %1.").arg(QLatin1String(kFirstModel)));
}

// Closed while the bytes go to the phone, the dialog stops the install and tells nothing
// more; opened again, it downloads and installs as if new.
TEST_F(PhoneInstall, ClosingTheDialogMidInstallStopsIt) {
    FakeAdbDevice& phone = Attach({});
    DownloadDialog& dialog = Dialog(kDialog);
    const QByteArray large = Fixture("large-v2-rsa");
    services.fakeMessages.onShow = [&](const ShownMessage& shown) {
        if ((shown.style & 0x0F) == vbYesNo) {
            // The close waits until bytes have been counted in the Sending phase, so it lands in
            // the middle of the transfer to the phone.
            When([&] { return dialog.Session().BytesReceived() > 0 &&
                              dialog.Session().CurrentPhase() == TransferSession::Phase::Sending; },
                 [&] { EXPECT_TRUE(dialog.Close()); });
            return int{vbYes};
        }
        return int{vbOK};
    };
    Download(large);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsOpen(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle(dialog.Session()));
    EXPECT_EQ(Prompts(), (QStringList{"Download complete.", kQuestion}));
    // The phone never answered an install, and it holds fewer bytes than the large package.
    EXPECT_FALSE(phone.answeredInstall());
    EXPECT_LT(phone.installedBytes().size(), static_cast<std::size_t>(large.size()));

    services.fakeMessages.shown.clear();
    // The second run answers every question Yes, so it goes through to the Installed box.
    services.fakeMessages.onShow = [](const ShownMessage& shown) {
        return (shown.style & 0x0F) == vbYesNo ? int{vbYes} : int{vbOK};
    };
    const QByteArray small = Fixture("v2-rsa");
    Download(small);
    EXPECT_EQ(Prompts(), (QStringList{"Download complete.", kQuestion,
                                      QStringLiteral("Installed on %1.").arg(QLatin1String(kFirstModel))}));
    const std::vector<char> held = phone.installedBytes();
    // The phone holds exactly the small package, so nothing of the stopped large transfer remains.
    EXPECT_TRUE(QByteArray(held.data(), static_cast<qsizetype>(held.size())) == small);
}

}  // namespace
}  // namespace qf::test
