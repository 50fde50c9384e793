// The inspector's two renderings of a package report: lines for a person, JSON for a script.
#pragma once

#include <string>

#include "package/package_check.h"

namespace qf::apkcheck {

std::string AsText(const std::string& file, const package::PackageReport& report);
std::string AsJson(const std::string& file, const package::PackageReport& report);

}  // namespace qf::apkcheck
