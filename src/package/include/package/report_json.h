// A package report as one JSON object: the inspector's --json output and the sidecar kept
// beside a downloaded package share it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "package/package_check.h"

namespace qf::package {

// |leading| string fields come first, in order (file name, file digest, check time).
std::string ReportJson(const PackageReport& report,
                       const std::vector<std::pair<std::string, std::string>>& leading);

}  // namespace qf::package
