// The tests' fake phone as a program of its own, for the install bench: prints the port it
// listens on, then, after every install it answered, saves the bytes it received to the
// given file and prints "installed <bytes>". Runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "phone/fake_adb_device.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file for the received package>\n", argv[0]);
        return 64;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the device's thread starts

    qf::test::FakeAdbDevice phone;
    std::printf("port %u\n", static_cast<unsigned>(phone.port()));
    std::fflush(stdout);
    int reported = 0;
    const timespec tick{0, 20'000'000};
    while (sigtimedwait(&stop, nullptr, &tick) < 0) {
        if (phone.installsAnswered() == reported) continue;
        reported = phone.installsAnswered();
        const auto bytes = phone.installedBytes();
        std::ofstream(argv[1], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::printf("installed %zu\n", bytes.size());
        std::fflush(stdout);
    }
    return 0;
}
