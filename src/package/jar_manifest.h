// JAR manifests (META-INF/MANIFEST.MF and the *.SF signature files): sections of
// "Name: value" lines, continued on lines that start with one space, ended by a blank line.
// Each section keeps the exact bytes it came from, since the signature files digest them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qf::package {

struct ManifestSection {
    std::string name;  // the "Name" attribute; empty for the main section
    std::map<std::string, std::string> attributes;  // keys lower-cased
    std::string_view bytes;  // the section's lines with the blank line that ends it

    std::optional<std::string_view> attribute(std::string_view lowerCaseKey) const;
};

struct Manifest {
    ManifestSection main;
    std::vector<ManifestSection> entries;
    // Looked up once per archive entry: an index keeps a package of many entries linear.
    std::map<std::string, std::size_t, std::less<>> byName;
    const ManifestSection* entry(std::string_view name) const;
};

// False when a line has no "key: value" form or a continuation has nothing to continue.
bool ParseManifest(std::string_view text, Manifest& manifest);

}  // namespace qf::package
