// One install through the ADB client, as the bench times it against `adb install`:
//     bench_device_install <server port> <serial> <package>
#include <cstdio>
#include <cstdlib>

#include "phone/adb_client.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <server port> <serial> <package>\n", argv[0]);
        return 64;
    }
    qf::phone::ClientOptions options;
    options.port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    options.startServer = false;
    const qf::phone::Status installed = qf::phone::AdbClient(options).Install(argv[2], argv[3]);
    if (!installed.ok()) {
        std::fprintf(stderr, "%s: %s\n", qf::phone::Token(installed.failure), installed.detail.c_str());
        return 1;
    }
    std::puts("Success");
    return 0;
}
