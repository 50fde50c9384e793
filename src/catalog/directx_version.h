#pragma once
// The installed DirectX release, as the short name its setup is known by ("9.0c"), from the
// version number that DirectX setup leaves in the registry.
#include <string>
#include <string_view>

namespace qf {

class Registry;

// The release name of a version text, or the empty text when the table does not know it.
// The comparison is exact: whole text, case-sensitive.
std::string DirectXReleaseName(std::string_view versionText);

// Reads HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\DirectX, value Version, afresh on every call.
// Empty when the key or value is missing, too long for the read buffer, or unknown.
std::string GetDirectXVersion(const Registry& registry);

}  // namespace qf
