// The client against the real adb server and fake phones reached over loopback TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

#include "phone/adb_client.h"
#include "phone/fake_adb_device.h"
#include "phone/private_adb_server.h"

namespace qf::phone {
namespace {

using test::FakeAdbDevice;
using test::FakeDeviceOptions;
using test::PrivateAdbServer;

// Tests AdbClient against a real adb server and fake phones that listen on loopback TCP.
// TempPackage writes a file of seeded random bytes to the temporary directory and deletes it when
// destroyed. AdbServerTest starts a PrivateAdbServer for each test, skipping the test when adb is
// absent. Its Attach connects a FakeAdbDevice and waits until the server lists it in the expected
// state. Each test makes a fresh AdbClient from the server's options, then checks what the client
// returned and what the fake phone received.
class TempPackage {
public:
    // The process id and the seed are both in the file name, so test processes running at the same
    // time write separate files.
    explicit TempPackage(std::size_t size, unsigned seed = 7)
        : path_(std::filesystem::temp_directory_path() /
                ("quillfern-package-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".apk"))
    {
        // A fixed seed makes mt19937 produce the same bytes on every run; each byte is the low 8
        // bits of one draw.
        std::mt19937 random(seed);
        bytes_.resize(size);
        for (char& c : bytes_) c = static_cast<char>(random() & 0xff);
        // The file is opened in binary mode, and the temporary stream is closed at the end of this
        // statement, so the whole file is on disk before the constructor returns.
        std::ofstream(path_, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(size));
    }
    ~TempPackage() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::filesystem::path path_;
    std::vector<char> bytes_;
};

// A private server with one or more fake phones connected and listed in the state they are
// meant to be in.
class AdbServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing adb binary skips the test instead of failing it.
        if (PrivateAdbServer::Adb().empty()) GTEST_SKIP() << "adb is not installed (Debian package adb)";
        server_ = std::make_unique<PrivateAdbServer>();
    }

    void Attach(const FakeAdbDevice& phone, DeviceState state)
    {
        const auto connected = server_->Connect(phone.port());
        std::string seen;
        // seen receives the server's listing, which is printed together with adb connect's output
        // if the state never appears.
        ASSERT_TRUE(server_->WaitForState(phone.serial(), state, seen))
            << "adb connect said: " << connected.output << "the server lists: " << seen;
    }

    // Each call builds a new client from the private server's options.
    AdbClient Client() const { return AdbClient(server_->clientOptions()); }

    std::unique_ptr<PrivateAdbServer> server_;
};

// Nothing listens on the private port until the client starts the server, so ServerVersion must
// start it.
TEST_F(AdbServerTest, StartsTheServerAndListsAnAuthorisedPhoneWithItsModel)
{
    // Nothing answers on the private port yet: the client runs adb start-server itself.
    ASSERT_EQ(ConnectLoopback(server_->port(), Milliseconds(500)).status.failure, Failure::NotListening);
    const auto version = Client().ServerVersion();
    ASSERT_TRUE(version.ok()) << version.status.detail;
    EXPECT_GT(version.value, 0u);

    FakeAdbDevice phone;
    Attach(phone, DeviceState::Device);
    const auto devices = Client().Devices();
    ASSERT_TRUE(devices.ok()) << devices.status.detail;
    ASSERT_EQ(devices.value.size(), 1u);
    // The device list carries the model with underscores, while Model returns the same name with
    // spaces.
    EXPECT_EQ(devices.value[0].model, "Quillfern_Test_Phone");

    const auto model = Client().Model(phone.serial());
    ASSERT_TRUE(model.ok()) << model.status.detail;
    EXPECT_EQ(model.value, "Quillfern Test Phone");
}

TEST_F(AdbServerTest, InstallStreamsThePackageByteForByteAndReportsProgress)
{
    FakeAdbDevice phone;
    Attach(phone, DeviceState::Device);
    // Several chunks of the client and of the transport, and an odd tail.
    const TempPackage package(700 * 1024 + 13);
    std::vector<std::uint64_t> progress;
    // The callback receives bytes sent so far and the total; returning true lets the install go
    // on.
    const Status installed = Client().Install(phone.serial(), package.path(), [&](std::uint64_t sent, std::uint64_t total) {
        EXPECT_EQ(total, package.bytes().size());
        progress.push_back(sent);
        return true;
    });
    ASSERT_TRUE(installed.ok()) << Token(installed.failure) << ": " << installed.detail;
    EXPECT_TRUE(phone.answeredInstall());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both large buffers; only the
    // number of bytes that arrived is shown.
    EXPECT_TRUE(phone.installedBytes() == package.bytes()) << phone.installedBytes().size() << " bytes arrived";
    // The last service the phone was asked for is the install command, carrying the package's
    // exact size after -S.
    EXPECT_EQ(phone.services().back(), "exec:cmd package install -S " + std::to_string(package.bytes().size()));
    ASSERT_FALSE(progress.empty());
    // Progress never goes backwards and ends at the full size.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), package.bytes().size());
}

TEST_F(AdbServerTest, AStoppedInstallEndsAsCancelled)
{
    FakeAdbDevice phone;
    Attach(phone, DeviceState::Device);
    const TempPackage package(300 * 1024);
    const Status stopped = Client().Install(phone.serial(), package.path(),
                                            [](std::uint64_t sent, std::uint64_t) { return sent < 100 * 1024; });
    EXPECT_EQ(stopped.failure, Failure::Cancelled) << stopped.detail;
    // The phone never sends a verdict for a stopped install.
    EXPECT_FALSE(phone.answeredInstall());
}

struct RefusalCase {
    const char* name;
    const char* answer;
    const char* code;
    const char* words;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Combines the server fixture with a table of refusals, so each case runs against its own server
// and phone.
class PackageManagerRefusal : public AdbServerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PackageManagerRefusal, ComesBackInPlainWordsWithItsCode)
{
    FakeAdbDevice phone({.installAnswer = GetParam().answer});
    Attach(phone, DeviceState::Device);
    const TempPackage package(64 * 1024 + 1);
    const Status refused = Client().Install(phone.serial(), package.path());
    EXPECT_EQ(refused.failure, Failure::InstallRefused) << refused.detail;
    EXPECT_EQ(refused.code, GetParam().code);
    // detail is the plain words followed by the code in brackets.
    EXPECT_EQ(refused.detail, std::string(GetParam().words) + " [" + GetParam().code + "]");
    // The phone had the whole package before it answered.
    EXPECT_TRUE(phone.installedBytes() == package.bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PackageManagerRefusal,
    ::testing::Values(
        RefusalCase{"DifferentSigner",
                    "Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package com.quillfern.game signatures do not "
                    "match previously installed version; ignoring!]\n",
                    "INSTALL_FAILED_UPDATE_INCOMPATIBLE",
                    "the game already on the phone has a different signer; uninstall it first"},
        RefusalCase{"Downgrade",
                    "Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update version code 3 is older "
                    "than current 4]\n",
                    "INSTALL_FAILED_VERSION_DOWNGRADE", "the phone already has a newer version of this game"},
        RefusalCase{"NoStorage", "Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n",
                    "INSTALL_FAILED_INSUFFICIENT_STORAGE", "the phone does not have enough free storage"},
        RefusalCase{"OldAndroid",
                    "Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk version #33 (current version is #28)]\n",
                    "INSTALL_FAILED_OLDER_SDK", "the phone's Android is too old for this game"},
        RefusalCase{"UnknownCode", "Failure [INSTALL_FAILED_SOMETHING_NEW: details]\n",
                    "INSTALL_FAILED_SOMETHING_NEW", "the phone's package manager refused it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdbServerTest, ARefusalBeforeThePackageIsWholeIsStillARefusal)
{
    // The fake phone answers after 128 KiB of an 8 MiB package. The client must read that answer
    // as a refusal, not as a broken transfer.
    FakeAdbDevice phone({.installAnswer = "Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n",
                         .answerAfterBytes = 128 * 1024});
    Attach(phone, DeviceState::Device);
    const TempPackage package(8 * 1024 * 1024);
    const Status refused = Client().Install(phone.serial(), package.path());
    EXPECT_EQ(refused.failure, Failure::InstallRefused) << Token(refused.failure) << ": " << refused.detail;
    EXPECT_EQ(refused.code, "INSTALL_FAILED_INSUFFICIENT_STORAGE");
    // The phone received less than the whole package.
    EXPECT_LT(phone.installedBytes().size(), package.bytes().size());
}

TEST_F(AdbServerTest, AnUnauthorisedPhoneIsListedAsSuchAndGetsNoBytes)
{
    FakeAdbDevice phone({.authorized = false});
    Attach(phone, DeviceState::Unauthorized);
    const auto devices = Client().Devices();
    ASSERT_TRUE(devices.ok());
    ASSERT_EQ(devices.value.size(), 1u);
    EXPECT_EQ(devices.value[0].model, "");

    const TempPackage package(10 * 1024);
    const Status refused = Client().Install(phone.serial(), package.path());
    // Install and Model both report an unauthorized phone. No service request ever reached it.
    EXPECT_EQ(refused.failure, Failure::DeviceUnauthorized) << refused.detail;
    EXPECT_EQ(Client().Model(phone.serial()).status.failure, Failure::DeviceUnauthorized);
    EXPECT_TRUE(phone.services().empty());
}

TEST_F(AdbServerTest, TwoPhonesAreListedApartAndOnlyTheChosenOneGetsThePackage)
{
    FakeAdbDevice first({.model = "Quillfern One"});
    FakeAdbDevice second({.model = "Quillfern Two"});
    Attach(first, DeviceState::Device);
    Attach(second, DeviceState::Device);

    const auto devices = Client().Devices();
    ASSERT_TRUE(devices.ok());
    ASSERT_EQ(devices.value.size(), 2u);
    EXPECT_EQ(Client().Model(first.serial()).value, "Quillfern One");
    EXPECT_EQ(Client().Model(second.serial()).value, "Quillfern Two");

    const TempPackage package(200 * 1024);
    const Status installed = Client().Install(second.serial(), package.path());
    ASSERT_TRUE(installed.ok()) << installed.detail;
    EXPECT_TRUE(second.installedBytes() == package.bytes());
    // The phone that was not chosen received no bytes at all.
    EXPECT_TRUE(first.installedBytes().empty());
}

TEST_F(AdbServerTest, APhoneUnpluggedMidTransferIsAClearFailureAndTheServerStillAnswers)
{
    // The fake phone drops the connection after 256 KiB of a 4 MiB package.
    FakeAdbDevice phone({.goneAfterBytes = 256 * 1024});
    Attach(phone, DeviceState::Device);
    const TempPackage package(4 * 1024 * 1024);
    ClientOptions options = server_->clientOptions();
    // The answer timeout is 30 seconds, and the install must end sooner than that. The loss has to
    // be seen from the closed connection, not from the timeout running out.
    options.installAnswerTimeout = std::chrono::seconds(30);
    const auto started = std::chrono::steady_clock::now();
    const Status lost = AdbClient(options).Install(phone.serial(), package.path());
    EXPECT_EQ(lost.failure, Failure::ConnectionLost) << Token(lost.failure) << ": " << lost.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_LT(phone.installedBytes().size(), package.bytes().size());

    // The program goes on: the server answers, and the phone is no longer ready for installs.
    const auto devices = Client().Devices();
    ASSERT_TRUE(devices.ok()) << devices.status.detail;
    // After the loss the server still answers, and no listed phone is in the Device state.
    for (const auto& device : devices.value) EXPECT_NE(device.state, DeviceState::Device) << device.serial;
}

TEST_F(AdbServerTest, AnUnknownSerialIsNoDevice)
{
    // No phone was ever connected at this address, so the server reports no device.
    EXPECT_EQ(Client().Model("127.0.0.1:1").status.failure, Failure::NoDevice);
}

}  // namespace
}  // namespace qf::phone
