#!/usr/bin/env bash
# Fresh Debian 12 machine to a full test run: packages, an AddressSanitizer +
# UBSan build with warnings as errors, then every test with ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
preset="${QUARIN_TEST_PRESET:-asan}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)" "$@"
