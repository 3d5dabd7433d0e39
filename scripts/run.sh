#!/usr/bin/env bash
# Fresh Debian 12 machine to a running QUARIN: packages, a release build of
# only what runs (the program, the command line, the simulator and the shipped
# data; the tests and benchmarks are built by scripts/test.sh and on demand),
# then the program from its build folder (which is a complete program folder).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target quarin quarin-cli quarin-sim quarin_shipped_data
stage="$PWD/build/release/stage"
export QUARIN_PROGRAM_DIR="$stage"
if [ -x "$stage/quarin-demo" ]; then
  exec "$stage/quarin-demo" "$@"
fi
exec "$stage/quarin" "$@"
