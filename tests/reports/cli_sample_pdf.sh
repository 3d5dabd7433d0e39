#!/bin/sh
# quarin-cli render of the sample script: an A4 PDF with the right page count
# and extractable text, a page file that converts to the same PDF, and JPEG
# pages. Arguments: quarin-cli binary, sample script, output folder.
set -eu
cli=$1
script=$2
out=$3
rm -rf "$out"
mkdir -p "$out/home"
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (Debian package poppler-utils, scripts/debian-packages.txt)"
done

"$cli" render "$script" --pdf "$out/sample.pdf" --pb2 "$out/sample.pb2" --jpeg "$out/sample.jpg"
"$cli" render "$out/sample.pb2" --pdf "$out/from_page_file.pdf"

for pdf in "$out/sample.pdf" "$out/from_page_file.pdf"; do
    info=$(pdfinfo "$pdf")
    echo "$info" | grep -q '^Pages: *2$' || fail "$pdf: not 2 pages: $info"
    echo "$info" | grep -Eq '^Page size: *595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' || fail "$pdf: not A4: $info"
    text=$(pdftotext "$pdf" -)
    echo "$text" | grep -q 'Messprotokoll Abgasmessung' || fail "$pdf: title text missing"
    echo "$text" | grep -q 'Heizungsbau Müller GmbH' || fail "$pdf: umlauts missing"
    echo "$text" | grep -q 'Seite 2 von 2' || fail "$pdf: page numbers missing"
done
[ -s "$out/sample_001.JPG" ] && [ -s "$out/sample_002.JPG" ] || fail "JPEG pages missing"
[ ! -e "$out/sample_003.JPG" ] || fail "one JPEG too many"

# A damaged page file is refused and writes nothing.
head -c 100 "$out/sample.pb2" > "$out/cut.pb2"
if "$cli" render "$out/cut.pb2" --pdf "$out/cut.pdf" 2>"$out/cut.err"; then fail "cut file accepted"; fi
grep -q 'Lesefehler' "$out/cut.err" || fail "no read error shown"
[ ! -e "$out/cut.pdf" ] || fail "PDF written from a damaged file"
echo "ok"
