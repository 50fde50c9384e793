// The readers of what the server and the phone send, on the shapes they take and on the
// shapes a broken or hostile peer could send instead.
#include <gtest/gtest.h>

#include "phone/adb_answers.h"

namespace qf::phone {
namespace {

// Runs the adb_answers readers on tables of texts, each with the result it must give. ParseLength
// and FrameRequest handle the four-hex-digit length prefix. ParseDeviceList and IsSafeSerial read
// the server's device listing. ParseInstallAnswer and RefusalWords turn the phone's install
// verdict into a failure, a code and plain words. Printable and ParseServerVersion clean up and
// read other text from the phone. Each table mixes well-formed texts with malformed or hostile
// ones.
TEST(AdbLength, OnlyFourHexDigitsAreALength)
{
    struct Case {
        const char* text;
        std::optional<std::size_t> length;
    };
    // Only exactly four hex digits in either case are a length; "001a" gives 26. Shorter or longer
    // text, a sign, a blank, a 0x prefix or a non-hex digit all give nullopt.
    const Case cases[] = {
        {"0000", 0},        {"001a", 26},       {"001A", 26},         {"ffff", 65535},
        {"01a", std::nullopt}, {"00001", std::nullopt}, {"+01a", std::nullopt}, {" 01a", std::nullopt},
        {"0x1a", std::nullopt}, {"001g", std::nullopt}, {"-001", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLength(c.text), c.length) << '"' << c.text << '"';
    // The explicit length 4 keeps the embedded NUL inside the view, so the NUL itself is what must
    // be refused.
    EXPECT_EQ(ParseLength(std::string_view("00\0a", 4)), std::nullopt);
}

TEST(AdbLength, RequestsAreFramedWithTheirLengthAndNeverOverflowIt)
{
    // "host:version" has 12 characters, 0x000c, so its prefix is "000c".
    EXPECT_EQ(FrameRequest("host:version"), "000chost:version");
    EXPECT_EQ(FrameRequest(""), "0000");
    // 65535 characters still fit in four hex digits, as "ffff".
    EXPECT_EQ(FrameRequest(std::string(0xffff, 'a')).substr(0, 4), "ffff");
    // 65536 characters cannot be written in four hex digits, so the request is refused as an empty
    // string.
    EXPECT_EQ(FrameRequest(std::string(0x10000, 'a')), "");
}

TEST(AdbDeviceList, ReadsStatesAndModelsAsTheServerWritesThem)
{
    // The fourth line's state holds blanks, brackets and a link before its fields, and the last
    // line ends in \r\n. Both must still parse.
    const auto devices = ParseDeviceList(
        "0123456789ABCDEF       device usb:1-1 product:sailfish model:Pixel_3a device:sargo transport_id:1\n"
        "127.0.0.1:40001        unauthorized transport_id:2\n"
        "emulator-5554          offline transport_id:3\n"
        "R58M123               no permissions (user in plugdev group; are your udev rules wrong?); see "
        "[http://developer.android.com/tools/device.html] usb:1-2 transport_id:4\n"
        "ZY22                   recovery product:x model:Moto_G transport_id:5\r\n");
    ASSERT_EQ(devices.size(), 5u);
    EXPECT_EQ(devices[0].serial, "0123456789ABCDEF");
    EXPECT_EQ(devices[0].state, DeviceState::Device);
    EXPECT_EQ(devices[0].model, "Pixel_3a");
    EXPECT_EQ(devices[1].serial, "127.0.0.1:40001");
    EXPECT_EQ(devices[1].state, DeviceState::Unauthorized);
    // An unauthorized phone lists no model: field, so model stays empty.
    EXPECT_EQ(devices[1].model, "");
    EXPECT_EQ(devices[2].state, DeviceState::Offline);
    EXPECT_EQ(devices[3].state, DeviceState::NoPermissions);
    // A state the reader does not know becomes Other, with its text kept in stateText.
    EXPECT_EQ(devices[4].state, DeviceState::Other);
    EXPECT_EQ(devices[4].stateText, "recovery");
    EXPECT_EQ(devices[4].model, "Moto_G");
}

TEST(AdbDeviceList, SkipsLinesThatAreNotDevices)
{
    EXPECT_TRUE(ParseDeviceList("").empty());
    // Blank lines, lines of blanks, and a lone word with no state all produce no device.
    EXPECT_TRUE(ParseDeviceList("\n\n   \nlonely\n").empty());
    // A serial with a control character in it is never offered for a transport request.
    EXPECT_TRUE(ParseDeviceList("bad\x01serial device\n").empty());
}

TEST(AdbDeviceList, OnlyPrintableSerialsWithoutBlanksAreSafe)
{
    EXPECT_TRUE(IsSafeSerial("127.0.0.1:5555"));
    EXPECT_TRUE(IsSafeSerial("0123456789ABCDEF"));
    // The empty string, a blank, a newline that could carry a second request, 256 characters and
    // non-ASCII bytes are all refused.
    EXPECT_FALSE(IsSafeSerial(""));
    EXPECT_FALSE(IsSafeSerial("a b"));
    EXPECT_FALSE(IsSafeSerial("a\nhost:kill"));
    EXPECT_FALSE(IsSafeSerial(std::string(256, 'a')));
    EXPECT_FALSE(IsSafeSerial("caf\xc3\xa9"));
}

TEST(AdbInstallAnswer, SuccessAndRefusalsAreReadFromTheVerdictLine)
{
    struct Case {
        const char* answer;
        Failure failure;
        const char* code;
    };
    // Success may follow a progress line or lack its newline. A code is kept only when it is
    // written in capitals. A bare "Failure" or an "Error:" line is still a refusal with no code.
    // Empty or blank-only text means the connection ended before an answer.
    const Case cases[] = {
        {"Success\n", Failure::None, ""},
        {"Success", Failure::None, ""},
        {"Performing Streamed Install\r\nSuccess\r\n", Failure::None, ""},
        {"Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk version #33]\n", Failure::InstallRefused,
         "INSTALL_FAILED_OLDER_SDK"},
        {"Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]", Failure::InstallRefused,
         "INSTALL_FAILED_INSUFFICIENT_STORAGE"},
        {"Failure [install_failed_lowercase]", Failure::InstallRefused, ""},
        {"Failure\n", Failure::InstallRefused, ""},
        {"Error: java.lang.IllegalStateException\n", Failure::InstallRefused, ""},
        {"", Failure::ConnectionLost, ""},
        {"\r\n \n", Failure::ConnectionLost, ""},
    };
    for (const auto& c : cases) {
        const Status status = ParseInstallAnswer(c.answer);
        EXPECT_EQ(status.failure, c.failure) << '"' << c.answer << '"';
        EXPECT_EQ(status.code, c.code) << '"' << c.answer << '"';
    }
}

TEST(AdbInstallAnswer, RefusalsReadAsPlainWordsWithTheCodeInBrackets)
{
    // Known codes get their own sentence, and unknown ones get the generic sentence; the code
    // follows in brackets, which are left out when the code is empty.
    EXPECT_EQ(RefusalWords("INSTALL_FAILED_UPDATE_INCOMPATIBLE"),
              "the game already on the phone has a different signer; uninstall it first "
              "[INSTALL_FAILED_UPDATE_INCOMPATIBLE]");
    EXPECT_EQ(RefusalWords("INSTALL_FAILED_OLDER_SDK"),
              "the phone's Android is too old for this game [INSTALL_FAILED_OLDER_SDK]");
    EXPECT_EQ(RefusalWords("INSTALL_FAILED_NOT_SEEN_BEFORE"),
              "the phone's package manager refused it [INSTALL_FAILED_NOT_SEEN_BEFORE]");
    EXPECT_EQ(RefusalWords(""), "the phone's package manager refused it");
    // A phone that sends a very long code gets it cut, not echoed whole.
    const Status long_code = ParseInstallAnswer("Failure [" + std::string(5000, 'A') + "]");
    // A 5000-character code is cut to 80 characters.
    EXPECT_EQ(long_code.code.size(), 80u);
}

TEST(AdbText, PhoneTextIsMadePrintableAndBounded)
{
    // Leading and trailing whitespace, including \r\n, is removed.
    EXPECT_EQ(Printable("  Pixel 7\r\n"), "Pixel 7");
    // Control characters such as ESC and BEL are dropped, while the printable bytes around them
    // stay.
    EXPECT_EQ(Printable("Evil\x1b[2J\x07Phone"), "Evil[2JPhone");
    EXPECT_EQ(Printable(std::string(200, 'x')).size(), 80u);
    // Cut at a character boundary: "é" is two bytes and does not fit after 79 ASCII bytes.
    EXPECT_EQ(Printable(std::string(79, 'x') + "\xc3\xa9" + "tail"), std::string(79, 'x'));
    // The version is four hex digits, so "0029" is 41; two digits are refused.
    EXPECT_EQ(ParseServerVersion("0029"), 0x29u);
    EXPECT_EQ(ParseServerVersion("29"), std::nullopt);
}

}  // namespace
}  // namespace qf::phone
