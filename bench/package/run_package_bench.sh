#!/usr/bin/env bash
# Verifying a 100 MiB package: apkcheck against `apksigner verify` and against `sha256sum`
# of the same file (hashing the file once is the floor), all in one hyperfine run. sha256sum
# of coreutils may hash without the CPU's SHA instructions, which OpenSSL uses: `openssl dgst`
# is timed too, the floor for the same code.
#   bench/package/run_package_bench.sh <build dir> [MiB] [runs]
# The build dir needs apkcheck and package_fixture_writer (a tree with the tests). Prints
# hyperfine's table and the ratios of the medians; the files stay in <build>/bench-package.
set -euo pipefail
build=$(cd "$1" && pwd)
mib=${2:-100}
runs=${3:-5}
out=$build/bench-package
mkdir -p "$out"
cd "$out"

if [ ! -f keys.pk8 ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -keyout keys.key -out keys.pem \
        -subj "/CN=Quillfern bench" -days 3650 2>/dev/null
    openssl pkcs8 -topk8 -nocrypt -in keys.key -outform DER -out keys.pk8
fi
"$build/bin/package_fixture_writer" large unsigned.apk "$mib"
apksigner sign --key keys.pk8 --cert keys.pem --out large.apk unsigned.apk
rm -f unsigned.apk large.apk.idsig
"$build/bin/apkcheck" large.apk

hyperfine --warmup 1 --runs "$runs" --export-json bench.json \
    -n apkcheck "$build/bin/apkcheck large.apk" \
    -n sha256sum "sha256sum large.apk" \
    -n "openssl sha256" "openssl dgst -sha256 large.apk" \
    -n "apksigner verify" "apksigner verify large.apk"

python3 - <<'PY'
import json
results = {r["command"]: r for r in json.load(open("bench.json"))["results"]}
ours = results["apkcheck"]["median"]
for peer in ("sha256sum", "openssl sha256", "apksigner verify"):
    print(f"apkcheck / {peer}: {ours / results[peer]['median']:.2f} "
          f"({ours:.3f} s against {results[peer]['median']:.3f} s, medians)")
PY
