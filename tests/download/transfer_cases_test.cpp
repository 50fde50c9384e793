// The transfer against the fault server's answers, honest and hostile, case by case
// (transfer_cases.cpp): the same cases for the Qt transfer on Linux and the WinHTTP one under
// Wine. Each case starts with an earlier file at the target and, for a resume, bytes kept
// beside it; it checks how the request ended, in which words, what the target holds after
// the body was moved into place, what stays beside it, and what the server was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "download/transfer_case_sites.h"
#include "download/transfer_cases.h"
#include "platform/internet_transfer.h"
#include "platform/network_session.h"
#include "platform/transfer_failure.h"
#include "platform/yield.h"
#include "support/wine.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qf::test {
namespace {
namespace fs = std::filesystem;

constexpr char kEarlier[] = "an earlier file of the same name\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Hidden([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
#else
    return path.filename().string().front() == '.';
#endif
}

struct LoggedRequest {
    std::string range;
    std::string ifRange;
    std::string acceptEncoding;
};

// The requests for |path| logged after |from| bytes of the log, one of each run of equal ones.
std::vector<LoggedRequest> RequestsFor(const fs::path& log, std::uintmax_t from, const std::string& path) {
    std::string text = ReadFile(log);
    text.erase(0, std::min<std::size_t>(from, text.size()));
    std::vector<LoggedRequest> requests;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (fields.size() != 4 || fields[0] != path) continue;
        // Qt's network sends a request again by itself when the connection closes under it;
        // such a repeat is not a decision of the transfer.
        if (!requests.empty() && requests.back().range == fields[1] && requests.back().ifRange == fields[2]) {
            continue;
        }
        requests.push_back({fields[1], fields[2], fields[3]});
    }
    return requests;
}

std::uintmax_t LogSize(const fs::path& log) {
    std::error_code absent;
    const std::uintmax_t size = fs::file_size(log, absent);
    return absent ? 0 : size;
}

}  // namespace

// A case is named by its name in failures, not by its bytes.
void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

namespace {

// Wakes the event loop now and then while it lives, so a wait for a transfer that never ends
// fails the case at its deadline instead of hanging it.
struct Waker {
    std::atomic<bool> waiting{true};
    std::thread thread{[this] {
        while (waiting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            WakeEventLoop();
        }
    }};
    ~Waker() {
        waiting = false;
        thread.join();
    }
};

// Yields to the event loop until |done| or a minute has passed; whether |done|.
template <typename Condition>
bool WaitUntil(Condition done) {
    const Waker waker;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) WaitForEvents();
    return done();
}

// Yields to the event loop for |time|.
void Pump(std::chrono::milliseconds time) {
    const Waker waker;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) WaitForEvents();
}

template <typename Base>
class CaseFolder : public Base {
protected:
    void SetUp() override {
        std::string why;
        sites_ = TheCaseSites(why);
        ASSERT_NE(sites_, nullptr) << why;
#ifdef _WIN32
        const unsigned long process = GetCurrentProcessId();
#else
        const unsigned long process = static_cast<unsigned long>(getpid());
#endif
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        folder_ = fs::temp_directory_path() / ("quillfern-transfer-" + name + "-" + std::to_string(process));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const CaseSites* sites_ = nullptr;
    fs::path folder_;
};

using TransferCaseTest = CaseFolder<::testing::TestWithParam<TransferCase>>;
using TransferTest = CaseFolder<::testing::Test>;

TEST_P(TransferCaseTest, EndsAsTheAnswerDeserves) {
    const TransferCase& c = GetParam();
    const std::string body = CaseBody();
    const fs::path target = folder_ / "game.apk";
    const fs::path part = folder_ / ".game.apk.part";
    const fs::path record = folder_ / ".game.apk.part.validator";
    WriteFile(target, kEarlier);
    switch (c.kept) {
        case Kept::Nothing:
            break;
        case Kept::Part:
            WriteFile(part, body.substr(0, kCaseKept));
            WriteFile(record, std::string(kCaseEtag) + "\n" + std::to_string(kCaseBodySize) + "\n");
            break;
        case Kept::PartNoTotal:
            WriteFile(part, body.substr(0, kCaseKept));
            WriteFile(record, std::string(kCaseEtag) + "\n");
            break;
        case Kept::PastTheEnd:
            WriteFile(part, body + std::string(10, '\0'));
            WriteFile(record, std::string(kCaseEtag) + "\n");
            break;
    }
    const std::uintmax_t logMark = LogSize(sites_->log);

    {
        NetworkSession session;
        InternetTransfer transfer;
        transfer.SetNetwork(&session);
        transfer.SetBodyFile(target);
        transfer.SetRequestTimeout(std::chrono::milliseconds(c.timeoutMilliseconds));
        std::vector<int> states;
        transfer.OnStateChanged([&states](int state) { states.push_back(state); });
        const auto ended = [&states] {
            return !states.empty() && (states.back() == icError || states.back() == icResponseCompleted);
        };
        const Waker waker;
        ASSERT_TRUE(transfer.Execute(sites_->Url(c.site, c.path)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended() && std::chrono::steady_clock::now() < deadline) WaitForEvents();
        ASSERT_TRUE(ended()) << "no end within a minute";
        // A late state change of the same request would be a second end.
        for (int i = 0; i < 20; ++i) DoEvents();
        EXPECT_EQ(std::count(states.begin(), states.end(), icError) +
                      std::count(states.begin(), states.end(), icResponseCompleted),
                  1);
        EXPECT_EQ(states.front(), icRequesting);

        EXPECT_EQ(transfer.Failed(), c.failed) << transfer.FailureText();
        const char* failure = c.failureUnderWine && RunningUnderWine() ? c.failureUnderWine : c.failure;
        EXPECT_EQ(transfer.FailureText(), c.failed ? failure : "");
        EXPECT_EQ(states.back(), c.failed ? icError : icResponseCompleted);
        EXPECT_EQ(transfer.HttpStatus(), c.status);
        if (c.contentLength != kUnchecked) {
            EXPECT_EQ(transfer.ContentLength(), c.contentLength);
        }
        EXPECT_EQ(transfer.ResumedFrom(), c.resumedFrom);
        EXPECT_FALSE(transfer.StillExecuting());

        if (!c.failed && c.status < 400) {
            // Progress told the truth: every byte counted is on disk, and they make the body.
            EXPECT_EQ(transfer.BytesReceived(), kCaseBodySize);
            EXPECT_EQ(transfer.BodySizeOnDisk(), transfer.BytesReceived());
            const std::int64_t length = transfer.BytesReceived();
            std::unique_ptr<PartialBody> received = transfer.TakeBody();
            ASSERT_NE(received, nullptr);
            EXPECT_EQ(received->MoveIntoPlace(length), "");
        }
    }

    const std::string saved = ReadFile(target);
    if (c.saved == Saved::Body) {
        EXPECT_TRUE(saved == body) << "the target holds " << saved.size() << " bytes, not the body";
    } else {
        EXPECT_EQ(saved, kEarlier);
    }
    if (c.keepsPart) {
        EXPECT_GT(LogSize(part), 0u) << "the bytes that arrived are kept";
        EXPECT_TRUE(fs::exists(record));
        EXPECT_TRUE(Hidden(part));
        EXPECT_TRUE(Hidden(record));
    } else {
        EXPECT_FALSE(fs::exists(part)) << "nothing of the body is left beside the target";
        EXPECT_FALSE(fs::exists(record));
    }
#ifdef _WIN32
    if (c.saved == Saved::Body) {
        EXPECT_FALSE(Hidden(target)) << "the package is shown once it is in place";
    }
#endif

    const std::vector<LoggedRequest> requests = RequestsFor(sites_->log, logMark, c.path);
    if (c.requests > 0) {
        std::string asked;
        for (const LoggedRequest& request : requests) asked += " [" + request.range + "]";
        ASSERT_EQ(requests.size(), static_cast<std::size_t>(c.requests)) << "ranges asked:" << asked;
    }
    for (const LoggedRequest& request : requests) EXPECT_EQ(request.acceptEncoding, "identity");
    if (c.kept != Kept::Nothing && !requests.empty()) {
        const std::int64_t from = c.kept == Kept::PastTheEnd ? kCaseBodySize + 10 : kCaseKept;
        EXPECT_EQ(requests.front().range, "bytes=" + std::to_string(from) + "-");
        EXPECT_EQ(requests.front().ifRange, kCaseEtag);
        // Starting over asks for the whole body.
        for (std::size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].range, "");
    } else {
        for (const LoggedRequest& request : requests) EXPECT_EQ(request.range, "");
    }
}

// A body larger than what may wait unread between the network and the disk arrives whole, and
// the progress on the way never runs ahead of the disk.
TEST_F(TransferTest, LargeBodyArrivesWhole) {
    const fs::path target = folder_ / "large.apk";
    NetworkSession session;
    InternetTransfer transfer;
    transfer.SetNetwork(&session);
    transfer.SetBodyFile(target);
    bool ended = false;
    bool progressTrue = true;
    transfer.OnStateChanged([&](int state) {
        ended = ended || state == icError || state == icResponseCompleted;
        const std::int64_t onDisk = transfer.BodySizeOnDisk();
        if (onDisk >= 0 && transfer.BytesReceived() > onDisk) progressTrue = false;
    });
    ASSERT_TRUE(transfer.Execute(sites_->Url(Site::Plain, "/case/large")));
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    ASSERT_FALSE(transfer.Failed()) << transfer.FailureText();
    EXPECT_TRUE(progressTrue);
    const std::int64_t length = kLargeBlock * kLargeRepeat;
    EXPECT_EQ(transfer.ContentLength(), length);
    ASSERT_EQ(transfer.BytesReceived(), length);
    const std::int64_t received = transfer.BytesReceived();
    std::unique_ptr<PartialBody> body = transfer.TakeBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->MoveIntoPlace(received), "");
    const std::string block = CaseBody(kLargeBlock);
    std::ifstream saved(target, std::ios::binary);
    std::string read(static_cast<std::size_t>(kLargeBlock), '\0');
    for (std::int64_t i = 0; i < kLargeRepeat; ++i) {
        saved.read(read.data(), static_cast<std::streamsize>(read.size()));
        ASSERT_TRUE(read == block) << "block " << i << " differs";
    }
}

// A request cancelled in the middle of its body delivers nothing more and keeps what arrived
// beside the target, and the next request continues from there.
TEST_F(TransferTest, CancelledBodyIsContinuedLater) {
    const fs::path target = folder_ / "game.apk";
    const std::string body = CaseBody();
    NetworkSession session;
    std::int64_t kept = 0;
    {
        InternetTransfer transfer;
        transfer.SetNetwork(&session);
        transfer.SetBodyFile(target);
        std::vector<int> states;
        transfer.OnStateChanged([&states](int state) { states.push_back(state); });
        ASSERT_TRUE(transfer.Execute(sites_->Url(Site::Plain, "/case/stall")));
        ASSERT_TRUE(WaitUntil([&] { return transfer.BytesReceived() >= kCaseBodySize / 4; }));
        transfer.Cancel();
        EXPECT_FALSE(transfer.StillExecuting());
        const std::size_t delivered = states.size();
        Pump(std::chrono::milliseconds(500));
        EXPECT_EQ(states.size(), delivered) << "nothing of a cancelled request is delivered";
        EXPECT_FALSE(transfer.Failed());
        kept = static_cast<std::int64_t>(fs::file_size(folder_ / ".game.apk.part"));
        EXPECT_EQ(kept, kCaseBodySize / 4);
    }
    InternetTransfer again;
    again.SetNetwork(&session);
    again.SetBodyFile(target);
    bool ended = false;
    again.OnStateChanged([&](int state) { ended = ended || state == icError || state == icResponseCompleted; });
    ASSERT_TRUE(again.Execute(sites_->Url(Site::Plain, "/case/resume")));
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    ASSERT_FALSE(again.Failed()) << again.FailureText();
    EXPECT_EQ(again.ResumedFrom(), kept);
    const std::int64_t received = again.BytesReceived();
    std::unique_ptr<PartialBody> part = again.TakeBody();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->MoveIntoPlace(received), "");
    EXPECT_TRUE(ReadFile(target) == body);
}

// A session that goes away fails the request running on it and refuses the next one.
TEST_F(TransferTest, SessionGoneFailsTheRunningRequest) {
    std::unique_ptr<NetworkSession> session = CreateNetworkSession();
    InternetTransfer transfer;
    transfer.SetNetwork(session.get());
    transfer.SetBodyFile(folder_ / "game.apk");
    std::vector<int> states;
    transfer.OnStateChanged([&states](int state) { states.push_back(state); });
    ASSERT_TRUE(transfer.Execute(sites_->Url(Site::Plain, "/case/stall")));
    ASSERT_TRUE(WaitUntil([&] { return transfer.BytesReceived() > 0; }));
    session.reset();
    ASSERT_TRUE(WaitUntil([&] { return !states.empty() && states.back() == icError; }));
    EXPECT_TRUE(transfer.Failed());
    EXPECT_EQ(transfer.FailureText(), kConnectionLost);
    EXPECT_FALSE(transfer.StillExecuting());
    EXPECT_FALSE(transfer.Execute(sites_->Url(Site::Plain, "/case/whole")));
}

INSTANTIATE_TEST_SUITE_P(FaultServer, TransferCaseTest, ::testing::ValuesIn(TransferCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::test
