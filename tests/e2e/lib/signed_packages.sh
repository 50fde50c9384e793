# Signed game packages for the scenarios that expect a download to be saved under its name:
# the program checks every package it downloads, and keeps bytes that are not a validly
# signed package as <name>.unverified. The packages are built at test time: the sample
# package of the package tests (package_fixture_writer, in the test tools folder) with an
# asset of the size asked for, signed by apksigner with a key made for this run. One key
# signs them all: the program pins the first signer of a package name, and every package
# here has the same name.
#
# Sourced after private_internet.sh.

# e2e_signed_body <file> <bytes of asset>: a signed package in the work folder, as e2e_body
# makes random bodies. Packages of different sizes differ.
e2e_signed_body() {
    local keys=$E2E_WORK/keys writer=$E2E_TOOLS/package_fixture_writer
    command -v apksigner >/dev/null || e2e_skip "'apksigner' is not installed (see scripts/setup.sh)"
    [ -x "$writer" ] || { e2e_fail "no $writer: build the target package_fixture_writer"; return 1; }
    if [ ! -f "$keys/signer.pk8" ]; then
        mkdir -p "$keys"
        openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/signer.key" \
            -out "$keys/signer.pem" -subj "/CN=Quillfern e2e signer" -days 2 2>/dev/null &&
            openssl pkcs8 -topk8 -nocrypt -in "$keys/signer.key" -outform DER -out "$keys/signer.pk8" ||
            { e2e_fail "openssl could not make the signing key"; return 1; }
    fi
    "$writer" sized "$E2E_WORK/$1.unsigned" "$2" &&
        apksigner sign --key "$keys/signer.pk8" --cert "$keys/signer.pem" \
            --v1-signing-enabled false --v2-signing-enabled true --v3-signing-enabled false \
            --out "$E2E_WORK/$1" "$E2E_WORK/$1.unsigned" ||
        { e2e_fail "could not build the signed package $1"; return 1; }
    rm -f "$E2E_WORK/$1.unsigned" "$E2E_WORK/$1.idsig"
}

# e2e_verified_files <package path>...: the files a verified save leaves, one a line: the
# package, its checksum and its report.
e2e_verified_files() {
    local package
    for package in "$@"; do printf '%s\n' "$package" "$package.json" "$package.sha256"; done
}

# Where the program pins the signers it has seen (its write folder is the program folder of
# the run).
e2e_signer_pins() {
    echo "$E2E_FOLDER/signer-pins.txt"
}

# e2e_verified <package path>: whether the package was saved verified: its checksum file
# checks it, and nothing was kept as unverified beside it.
e2e_verified() {
    [ -f "$1.sha256" ] && [ ! -e "$1.unverified" ] &&
        (cd "$(dirname "$1")" && sha256sum --status -c "$(basename "$1").sha256")
}
