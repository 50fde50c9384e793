// The client through the Winsock stream against the real thing: the adb server of Debian's
// package, run on the machine on a port of its own with a fake phone connected (set up and
// taken down around these tests by tests/phone/windows/private_adb_fixture.sh, which writes
// where they are to the file QUILLFERN_PHONE_FIXTURE names).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "phone/adb_client.h"
#include "phone/windows/windows_test_support.h"

namespace qf::phone {
namespace {

using namespace std::chrono_literals;

struct PhoneOnServer {
    std::uint16_t port = 0;
    std::string serial;
    std::string model;
    // Where the fake phone writes the bytes of the last package it installed.
    std::filesystem::path installed;
    // A phone whose package manager refuses for want of room before the package is whole.
    std::string refusing;
    // A phone unplugged in the middle of a package.
    std::string unplugging;
};

std::optional<PhoneOnServer> ReadFixture()
{
    std::ifstream in(QUILLFERN_PHONE_FIXTURE);
    PhoneOnServer phone;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        if (key == "port") phone.port = static_cast<std::uint16_t>(std::stoi(value));
        if (key == "serial") phone.serial = value;
        if (key == "model") phone.model = value;
        if (key == "installed") phone.installed = test::Wide(value);
        if (key == "refusing") phone.refusing = value;
        if (key == "unplugging") phone.unplugging = value;
    }
    if (phone.port == 0 || phone.serial.empty() || phone.installed.empty() || phone.refusing.empty() ||
        phone.unplugging.empty())
        return std::nullopt;
    return phone;
}

// A package of `size` bytes of this run only: one left on a phone by an earlier run cannot
// match it.
std::vector<char> WritePackage(const std::filesystem::path& path, std::size_t size)
{
    std::vector<char> bytes(size);
    std::mt19937 random(std::random_device{}());
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

class PrivateAdbServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto fixture = ReadFixture();
        if (!fixture) GTEST_SKIP() << "no private adb server was set up (it needs Debian's adb)";
        phone_ = *fixture;
        options_.port = phone_.port;
        // The server is the fixture's; nothing here may start one, on 5037 or elsewhere.
        options_.startServer = false;
    }

    PhoneOnServer phone_;
    ClientOptions options_;
};

TEST_F(PrivateAdbServer, AnswersItsProtocolVersion)
{
    const auto version = AdbClient(options_).ServerVersion();
    ASSERT_TRUE(version.ok()) << Token(version.status.failure) << ": " << version.status.detail;
    // adb has spoken protocol 0x20 and later since 2014; Debian's speaks 0x29.
    EXPECT_GE(version.value, 0x20u);
}

TEST_F(PrivateAdbServer, ListsThePhoneAsAuthorisedWithItsModel)
{
    const auto devices = AdbClient(options_).Devices();
    ASSERT_TRUE(devices.ok()) << Token(devices.status.failure) << ": " << devices.status.detail;
    std::string model = phone_.model;
    std::replace(model.begin(), model.end(), ' ', '_');
    const auto listed = std::find_if(devices.value.begin(), devices.value.end(),
                                     [&](const DeviceEntry& device) { return device.serial == phone_.serial; });
    ASSERT_NE(listed, devices.value.end()) << "the server does not list " << phone_.serial;
    EXPECT_EQ(listed->state, DeviceState::Device) << listed->stateText;
    EXPECT_EQ(listed->model, model);
}

TEST_F(PrivateAdbServer, NamesThePhonesModelAsThePhoneSaysIt)
{
    const auto model = AdbClient(options_).Model(phone_.serial);
    ASSERT_TRUE(model.ok()) << Token(model.status.failure) << ": " << model.status.detail;
    EXPECT_EQ(model.value, phone_.model);
}

TEST_F(PrivateAdbServer, AnUnknownSerialIsNoDevice)
{
    const auto model = AdbClient(options_).Model("127.0.0.1:1");
    EXPECT_EQ(model.status.failure, Failure::NoDevice) << Token(model.status.failure) << ": " << model.status.detail;
}

TEST_F(PrivateAdbServer, InstallsThePackageByteForByteWithProgress)
{
    test::TempFolder folder;
    const auto package = folder.path() / L"Spiel \u30c4 \u00e9t\u00e9.apk";
    const std::vector<char> bytes = WritePackage(package, (3 << 20) + 7);

    std::vector<std::uint64_t> progress;
    const Status installed = AdbClient(options_).Install(phone_.serial, package, [&](std::uint64_t sent, std::uint64_t total) {
        EXPECT_EQ(total, bytes.size());
        progress.push_back(sent);
        return true;
    });
    ASSERT_TRUE(installed.ok()) << Token(installed.failure) << ": " << installed.detail;
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), bytes.size());

    // The fake phone writes what it received once it has answered.
    std::vector<char> onThePhone;
    for (int i = 0; i < 200 && onThePhone != bytes; ++i) {
        std::this_thread::sleep_for(50ms);
        std::ifstream in(phone_.installed, std::ios::binary);
        onThePhone.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(onThePhone.size(), bytes.size());
    EXPECT_TRUE(onThePhone == bytes) << "the phone holds other bytes than the package";
}

TEST_F(PrivateAdbServer, ARefusalBeforeThePackageIsWholeIsStillARefusal)
{
    test::TempFolder folder;
    WritePackage(folder.path() / L"game.apk", 8 << 20);
    const Status refused = AdbClient(options_).Install(phone_.refusing, folder.path() / L"game.apk");
    EXPECT_EQ(refused.failure, Failure::InstallRefused) << Token(refused.failure) << ": " << refused.detail;
    EXPECT_EQ(refused.code, "INSTALL_FAILED_INSUFFICIENT_STORAGE");
}

TEST_F(PrivateAdbServer, APhoneUnpluggedMidTransferIsAClearFailureAndTheServerStillAnswers)
{
    test::TempFolder folder;
    WritePackage(folder.path() / L"game.apk", 4 << 20);
    options_.installAnswerTimeout = 30s;
    const auto begun = std::chrono::steady_clock::now();
    const Status lost = AdbClient(options_).Install(phone_.unplugging, folder.path() / L"game.apk");
    EXPECT_EQ(lost.failure, Failure::ConnectionLost) << Token(lost.failure) << ": " << lost.detail;
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 30s);

    // The program goes on: the server answers, and that phone is no longer ready for installs.
    const auto devices = AdbClient(options_).Devices();
    ASSERT_TRUE(devices.ok()) << devices.status.detail;
    for (const auto& device : devices.value) {
        if (device.serial == phone_.unplugging) {
            EXPECT_NE(device.state, DeviceState::Device);
        }
    }
}

}  // namespace
}  // namespace qf::phone
