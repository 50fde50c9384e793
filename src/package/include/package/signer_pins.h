// Trust on first use for signers: the first verified package of a package name pins the
// fingerprint of its signing certificate; a later package of that name must be signed by the
// same certificate, or carry a v3 proof of rotation that leads from it. The pins are one
// small text file, a line "<package name> <fingerprint>" per package.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "package/package_check.h"

namespace qf::package {

enum class PinCheck {
    FirstSeen,  // no pin yet for this package name
    Same,       // signed by the pinned certificate
    Rotated,    // signed by a successor the proof of rotation links to the pinned one
    Changed,    // signed by someone else: a phone would refuse the update
};

class SignerPins {
public:
    // Lines that are not "<name> <64 hex digits>" are skipped: a damaged line loses one pin,
    // never the others.
    static SignerPins Parse(std::string_view text);
    std::string Serialize() const;

    // |report| must be verified; an unverified package is never compared or pinned.
    PinCheck Check(const PackageReport& report) const;
    // Pins, or moves the pin along a proof of rotation. A Changed signer is not pinned.
    void Record(const PackageReport& report);

    const std::string* pinned(std::string_view packageName) const;

private:
    std::map<std::string, std::string, std::less<>> pins_;
};

}  // namespace qf::package
