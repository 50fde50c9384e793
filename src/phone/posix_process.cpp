// Finding and starting adb on POSIX systems. The program is run with an argument vector,
// never through a shell, and gets no terminal: its input and output are /dev/null, so the
// server it leaves running holds no pipe of ours open.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "phone/adb_client.h"

extern char** environ;

namespace qf::phone {
namespace {

bool IsExecutableFile(const std::filesystem::path& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path FindAdb(const std::filesystem::path& program, const std::string& searchPath)
{
    if (!program.empty()) return IsExecutableFile(program) ? program : std::filesystem::path{};
    std::string folders = searchPath;
    if (folders.empty()) {
        const char* path = std::getenv("PATH");
        folders = path ? path : "";
    }
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // An empty entry would mean the current folder; a program is never taken from there.
        if (!folder.empty() && folder.front() == '/') {
            const auto candidate = std::filesystem::path(folder) / "adb";
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

Status StartServer(const std::filesystem::path& adb, std::uint16_t port, Milliseconds timeout)
{
    const std::string program = adb.string();
    const std::string portText = std::to_string(port);
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("-P"),
                                 const_cast<char*>(portText.c_str()), const_cast<char*>("start-server"),
                                 nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return Status::Fail(Failure::ServerDidNotStart, "cannot run " + program + ": " + std::strerror(spawned));

    // adb start-server returns once its server answers; wait for that, within the time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
            return Status::Fail(Failure::ServerDidNotStart,
                                program + " start-server failed (status " + std::to_string(status) + ")");
        }
        if (ended < 0 && errno != EINTR)
            return Status::Fail(Failure::ServerDidNotStart, std::string("waitpid: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Status::Fail(Failure::ServerDidNotStart, program + " start-server did not finish in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace qf::phone
