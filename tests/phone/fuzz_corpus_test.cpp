// The device answers fuzz target's seeds and findings (fuzz/corpus/phone_answers), replayed:
// every file keeps the readers' promises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "phone/answer_promises.h"

namespace qf::phone {
namespace {

TEST(DeviceFuzzCorpus, EveryFileKeepsTheReadersPromises)
{
    // The folder two levels above QUILLFERN_TEST_DATA is taken as the root that holds
    // fuzz/corpus/phone_answers.
    const auto folder = std::filesystem::path(QUILLFERN_TEST_DATA).parent_path().parent_path() / "fuzz" /
                        "corpus" / "phone_answers";
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(item.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // An empty result means every promise held. Otherwise the failure shows the file name, and
        // the returned text names the broken promise.
        EXPECT_EQ(BrokenAnswerPromise(bytes), "") << item.path().filename();
        ++files;
    }
    // An empty folder would let the loop above pass with nothing checked; this makes it fail.
    EXPECT_GT(files, 0);
}

TEST(DeviceFuzzCorpus, TheSeedsReadAsWhatTheyAre)
{
    const auto folder = std::filesystem::path(QUILLFERN_TEST_DATA).parent_path().parent_path() / "fuzz" /
                        "corpus" / "phone_answers";
    const auto read = [&](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The seeds are looked up by name, so renaming or dropping one fails this test.
    EXPECT_EQ(ParseDeviceList(read("devices-l")).size(), 3u);
    EXPECT_TRUE(ParseInstallAnswer(read("install-success-after-note")).ok());
    EXPECT_EQ(ParseInstallAnswer(read("install-older-sdk")).code, "INSTALL_FAILED_OLDER_SDK");
}

}  // namespace
}  // namespace qf::phone
