#!/bin/sh
# Starts QUARIN from its program folder. When no instrument is plugged in and
# no instrument port is set, a simulated demo instrument (quarin-sim on the
# demo fixture) stands in for one for this run, so a new user can identify
# and read out an instrument at once. The user's settings are not touched.
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "$("$here/quarin-cli" identify --list-ports 2>/dev/null)" ] || [ ! -x "$here/quarin-sim" ]; then
  exec "$here/quarin" "$@"
fi

runtime=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
device="$runtime/quarin-demo-instrument-$$"
"$here/quarin-sim" "$here/demo/demo.sim" --link "$device" >/dev/null &
sim=$!
# The simulator goes with the launcher, however it ends.
trap 'kill "$sim" 2>/dev/null' EXIT
trap 'exit 130' INT TERM HUP
tries=0
while [ ! -e "$device" ] && [ "$tries" -lt 50 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
if [ -e "$device" ]; then
  echo "QUARIN: no instrument found; the demo instrument (an HW8000) answers on $device" >&2
  QUARIN_INSTRUMENT_PORT="$device" QUARIN_INSTRUMENT_FAMILY=3 "$here/quarin" "$@"
else
  "$here/quarin" "$@"
fi
exit $?
