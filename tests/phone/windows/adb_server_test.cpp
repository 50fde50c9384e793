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
    }
    if (phone.port == 0 || phone.serial.empty() || phone.installed.empty()) return std::nullopt;
    return phone;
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
    // Bytes of this run only: a package left on the phone by an earlier run cannot match.
    std::vector<char> bytes((3 << 20) + 7);
    std::mt19937 random(std::random_device{}());
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
    const auto package = folder.path() / L"Spiel \u30c4 \u00e9t\u00e9.apk";
    std::ofstream(package, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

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

}  // namespace
}  // namespace qf::phone
