/*
 * Parses a JAR manifest into a main section and named entry sections. Sections end at a blank
 * line, and lines starting with a space continue the previous attribute. Each logical line is
 * split at ": " into a lower-cased key and a value. Every section keeps its raw bytes, and named
 * sections are indexed by name.
 */
#include "jar_manifest.h"

#include <algorithm>
#include <cctype>

namespace qf::package {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Splits off one line; |next| is where the following line starts.
std::string_view TakeLine(std::string_view text, std::size_t from, std::size_t& next) {
    // Accepts "\r\n", "\r" or "\n" as line ends; for "a\r\nb" read from 0 it returns "a" with next
    // at 3.
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
        next = text.size();
        return text.substr(from);
    }
    next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    return text.substr(from, end - from);
}

bool AddAttribute(ManifestSection& section, std::string_view logicalLine) {
    const std::size_t colon = logicalLine.find(": ");
    // A line without ": ", or with an empty key, makes the whole parse fail.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string key = Lower(logicalLine.substr(0, colon));
    std::string value(logicalLine.substr(colon + 2));
    // Only a name that is the section's first attribute names it; repeated keys keep the last
    // value.
    if (key == "name" && section.name.empty() && section.attributes.empty()) section.name = value;
    section.attributes[key] = std::move(value);
    return true;
}

}  // namespace

std::optional<std::string_view> ManifestSection::attribute(std::string_view key) const {
    // Keys are stored lower-cased, so key must be passed in lower case.
    auto found = attributes.find(std::string(key));
    if (found == attributes.end()) return std::nullopt;
    return found->second;
}

const ManifestSection* Manifest::entry(std::string_view name) const {
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : &entries[found->second];
}

bool ParseManifest(std::string_view text, Manifest& manifest) {
    // Reset so nothing from an earlier parse survives.
    manifest = Manifest{};
    std::size_t position = 0;
    bool inMain = true;
    while (position < text.size()) {
        // One section: lines up to and including the first blank one.
        ManifestSection section;
        const std::size_t start = position;
        std::string logical;
        bool any = false;
        while (position < text.size()) {
            std::size_t next = 0;
            const std::string_view line = TakeLine(text, position, next);
            position = next;
            if (line.empty()) break;
            if (line.front() == ' ') {
                // A continuation line before any attribute line is refused.
                if (!any) return false;
                logical.append(line.substr(1));
                continue;
            }
            // The previous logical line is complete once a new attribute line starts.
            if (any && !AddAttribute(section, logical)) return false;
            logical.assign(line);
            any = true;
        }
        if (any && !AddAttribute(section, logical)) return false;
        // The raw bytes include the terminating blank line, if there was one.
        section.bytes = text.substr(start, position - start);
        // The first section is the main one even when it is empty.
        if (inMain) {
            manifest.main = std::move(section);
            inMain = false;
        } else if (any) {
            if (section.name.empty()) return false;
            // A second section of the same name would let two digests disagree about one
            // entry; JAR signing gives each entry one section.
            if (!manifest.byName.emplace(section.name, manifest.entries.size()).second) return false;
            manifest.entries.push_back(std::move(section));
        }
    }
    return true;
}

}  // namespace qf::package
