// A fake phone for the end-to-end tests: the tests' ADB daemon on a loopback port of its own,
// which the scenario connects the real adb server to. Prints "listening <port>" once it
// listens, and writes the bytes of each package installed on it to the file given, whole
// (written beside it, then renamed), once it has answered the install. Runs until TERM or INT.
//
// usage: e2e_fake_phone <installed package file> [<model> [<outcome>...]]
// where an outcome is answer=<what the package manager prints>, answer-after=<bytes> (it
// answers and closes that early) or gone-after=<bytes> (unplugged in the middle).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "phone/fake_adb_device.h"

namespace {

std::atomic<bool> stopping{false};

void Stop(int) { stopping = true; }

bool WriteWhole(const std::string& path, const std::vector<char>& bytes) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: e2e_fake_phone <installed package file> [<model> [<outcome>...]]\n";
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    qf::test::FakeDeviceOptions options;
    if (argc > 2) options.model = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string outcome = argv[i];
        const auto value = outcome.substr(outcome.find('=') + 1);
        if (outcome.starts_with("answer=")) options.installAnswer = value + "\n";
        else if (outcome.starts_with("answer-after=")) options.answerAfterBytes = std::stoul(value);
        else if (outcome.starts_with("gone-after=")) options.goneAfterBytes = std::stoul(value);
        else {
            std::cerr << "unknown outcome " << outcome << "\n";
            return 2;
        }
    }
    qf::test::FakeAdbDevice phone(options);
    std::cout << "listening " << phone.port() << std::endl;

    int written = 0;
    while (!stopping) {
        const int answered = phone.installsAnswered();
        if (answered != written) {
            if (!WriteWhole(argv[1], phone.installedBytes())) {
                std::cerr << "cannot write " << argv[1] << "\n";
                return 1;
            }
            written = answered;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
