#!/usr/bin/env python3
"""Seeds the package fuzz targets from the package tests' signed fixtures.

    fuzz/make_package_seeds.py <build>/package-fixtures fuzz/corpus

Writes package_zip/ (the small signed, unsigned and tampered packages), package_signing_block/
(each package's APK Signing Block, from its first size field to the end of its magic) and
package_manifest/ (the compiled AndroidManifest.xml).
"""
import pathlib
import struct
import sys
import zipfile

MAGIC = b"APK Sig Block 42"


def signing_block(data):
    end = data.rfind(MAGIC)
    if end < 8:
        return None
    size = struct.unpack_from("<Q", data, end - 8)[0]
    start = end + len(MAGIC) - size - 8
    return data[start:end + len(MAGIC)] if 0 <= start else None


def main():
    fixtures, corpus = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    targets = {name: corpus / name for name in ("package_zip", "package_signing_block", "package_manifest")}
    for folder in targets.values():
        folder.mkdir(parents=True, exist_ok=True)
    seen = set()
    for apk in sorted(fixtures.glob("*.apk")):
        data = apk.read_bytes()
        if len(data) > 64 * 1024:
            continue
        (targets["package_zip"] / apk.name).write_bytes(data)
        block = signing_block(data)
        if block and block not in seen:
            seen.add(block)
            (targets["package_signing_block"] / (apk.stem + ".block")).write_bytes(block)
    with zipfile.ZipFile(fixtures / "unsigned.apk") as archive:
        (targets["package_manifest"] / "AndroidManifest.xml").write_bytes(archive.read("AndroidManifest.xml"))


if __name__ == "__main__":
    main()
