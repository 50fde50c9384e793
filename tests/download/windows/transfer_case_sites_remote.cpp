// The fault server as a Linux process beside Wine: transfer_fault_fixture.sh starts it, writes
// where it listens, and has its test authority trusted the way Windows trusts one, in the
// machine's Root store (test_authority.cpp), before the cases run.
#include <fstream>
#include <map>

#include "download/transfer_case_sites.h"

namespace qf::test {
namespace {

// Wine shows the machine's root as drive Z:.
std::filesystem::path MachinePath(const std::string& path) { return std::filesystem::path("Z:" + path); }

}  // namespace

const CaseSites* TheCaseSites(std::string& why) {
    static std::string failure;
    static const CaseSites sites = [] {
        std::ifstream in(std::filesystem::path(QUILLFERN_TRANSFER_FAULT_SERVER));
        std::map<std::string, std::string> values;
        std::string name;
        std::string value;
        while (in >> name >> value) values[name] = value;
        CaseSites found;
        if (values.size() < 5) {
            failure = "the fault server's " QUILLFERN_TRANSFER_FAULT_SERVER " is missing";
            return found;
        }
        found.plainPort = std::stoi(values["plain"]);
        found.trustedPort = std::stoi(values["trusted"]);
        found.untrustedPort = std::stoi(values["untrusted"]);
        found.log = MachinePath(values["log"]);
        return found;
    }();
    if (sites.plainPort == 0) {
        why = failure;
        return nullptr;
    }
    return &sites;
}

}  // namespace qf::test
