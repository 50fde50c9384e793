/*
 * Spawns programs and runs an adb server private to one test. RunProgram starts a program with
 * input from /dev/null and both output streams in one pipe, reads until the pipe closes, then
 * reaps the child. PrivateAdbServer takes a free loopback port and a fresh temporary HOME when
 * built, and points this process's environment at that HOME so every adb spawned later inherits
 * it. It kills the server on that port and removes the folder when destroyed. Connect and
 * WaitForState talk to the same port, the latter by polling the device list through AdbClient.
 */
#include "phone/private_adb_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// Passed to posix_spawn so the child inherits the current environment, including the HOME set
// below.
extern char** environ;

namespace qf::test {

ProgramRun RunProgram(const std::vector<std::string>& arguments)
{
    int pipe[2];
    // Both ends are close-on-exec; the dup2 actions give the child copies without that flag as its
    // output and error.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path to the program.
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    ProgramRun run;
    if (spawned != 0) {
        ::close(pipe[0]);
        return run;
    }
    char buffer[4096];
    ssize_t got = 0;
    // A read interrupted by a signal is retried; any other error ends reading like end of file
    // does.
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gets -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Binding port 0 lets the kernel choose a port. Once the socket is closed, the port is free again,
// and another process may take it before the caller uses it.
std::uint16_t FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::filesystem::path PrivateAdbServer::Adb()
{
    return phone::FindAdb({}, {});
}

PrivateAdbServer::PrivateAdbServer() : adb_(Adb()), port_(FreeLoopbackPort())
{
    // The server keeps its key under $HOME/.android; a folder of its own keeps the
    // developer's keys out of the tests and the tests' keys out of the developer's home.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfern-adb-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a home folder for adb");
    home_ = pattern;
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("ADB_VENDOR_KEYS");
    ::unsetenv("ANDROID_SERIAL");
}

PrivateAdbServer::~PrivateAdbServer()
{
    // kill-server is sent only to our port, so a server on any other port keeps running.
    if (!adb_.empty()) RunProgram({adb_.string(), "-P", std::to_string(port_), "kill-server"});
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

phone::ClientOptions PrivateAdbServer::clientOptions() const
{
    phone::ClientOptions options;
    options.port = port_;
    options.adbProgram = adb_;
    return options;
}

ProgramRun PrivateAdbServer::Connect(std::uint16_t devicePort) const
{
    return RunProgram({adb_.string(), "-P", std::to_string(port_), "connect", "127.0.0.1:" + std::to_string(devicePort)});
}

bool PrivateAdbServer::WaitForState(const std::string& serial, phone::DeviceState state, std::string& seen) const
{
    phone::AdbClient client(clientOptions());
    // Polls every 50 ms for up to 30 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto devices = client.Devices();
        seen.clear();
        for (const auto& device : devices.value) {
            seen += device.serial + " " + device.stateText + "; ";
            if (device.serial == serial && device.state == state) return true;
        }
        // A failed listing replaces the device text in seen with its error detail.
        if (!devices.ok()) seen = devices.status.detail;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace qf::test
