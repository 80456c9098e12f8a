#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop and a user find there.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; exit 1; }
rm -f "$prefix.log"

fail() { echo "FAIL: $*"; exit 1; }
lib="$prefix/lib/orvane"
[ -x "$lib/orvane" ] || fail "no program in lib/orvane"
[ "$(readlink -f "$prefix/bin/orvane")" = "$(readlink -f "$lib/orvane")" ] || fail "bin/orvane does not lead to the program"
for f in orvane.ico software_banner_bible.png software_banner_bible_01.png help.txt manual.html KJV.json; do
    [ -f "$lib/$f" ] || fail "$f is not installed beside the program"
done
for f in "$lib"/test_* "$lib"/fuzz_* "$lib"/orvane-bench "$lib"/bookmarks.json; do
    [ -e "$f" ] && fail "$(basename "$f") should not be installed"
done
# The programs a user runs, and no program of the build's own (a test, a benchmark, a tool).
while IFS= read -r program; do
    case "${program#"$lib"/}" in
        orvane|orvane-import|orvane-highlights) ;;
        *) fail "${program#"$prefix"/} is installed but is none of the user's programs" ;;
    esac
done < <(find "$prefix" -type f -perm -u+x ! -name '*.so')
# Every library the programs load is found in the installed folder or on the system, never in
# the build tree.
for program in orvane orvane-import orvane-highlights; do
    linked="$(ldd "$lib/$program")" || fail "ldd cannot read $program"
    grep -q "not found" <<< "$linked" && fail "$program misses a library: $(grep "not found" <<< "$linked")"
    grep -qF "$(readlink -f "$build")" <<< "$linked" && fail "$program loads a library from the build tree"
done
# The heavy libraries are opened with their modules when a tool first needs them; the program
# itself must not pull them in at its start.
for m in orvane_image_vips orvane_audio_sdl orvane_mp3_lame orvane_zip_quazip; do
    [ -f "$lib/lib$m.so" ] || fail "the module lib$m.so is not installed beside the program"
done
linked="$(ldd "$lib/orvane")" || fail "ldd cannot read the program"
for heavy in libvips libSDL2 libSDL2_mixer libmp3lame libquazip; do
    if grep -q "$heavy" <<< "$linked"; then fail "the program links $heavy at start"; fi
done
desktop="$prefix/share/applications/org.orvane.Lite.desktop"
metainfo="$prefix/share/metainfo/org.orvane.Lite.metainfo.xml"
[ -f "$prefix/share/icons/hicolor/128x128/apps/org.orvane.Lite.png" ] || fail "no icon in the hicolor theme"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --explain "$metainfo" || fail "the AppStream metadata is not valid"
echo "1 passed, 0 failed"
