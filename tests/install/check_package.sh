#!/usr/bin/env bash
# Makes the Debian package from the build, checks it with lintian, unpacks it into a scratch root
# and starts the unpacked program offscreen with an empty home: once as a first start with no
# Bible text anywhere, once with the KJV in its folder.
#   check_package.sh <build folder> <folder of imported texts>
set -euo pipefail
build="$(readlink -f "$1")"
texts="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack could not make the package"; }
shopt -s nullglob
debs=("$work"/out/orvane-lite_*_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made no orvane-lite_VERSION_ARCH.deb"
deb="${debs[0]}"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

fields="$(dpkg-deb -f "$deb" Depends Recommends)"
echo "$fields"
grep -q '^Depends: .*libqt6widgets6' <<< "$fields" || fail "the dependencies were not computed from the linked libraries"
grep -q '^Recommends: .*sword-text-kjv' <<< "$fields" || fail "the SWORD texts are not recommended"
dpkg-deb -c "$deb" | grep -qE '/(test_|fuzz_|orvane-bench)' && fail "the package holds a program of the build's own"

lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports an error"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/orvane usr/share/applications/org.orvane.Lite.desktop \
         usr/share/metainfo/org.orvane.Lite.metainfo.xml \
         usr/share/icons/hicolor/128x128/apps/org.orvane.Lite.png usr/lib/orvane/manual.html; do
    [ -e "$root/$f" ] || fail "the package does not install /$f"
done
[ -e "$root/usr/lib/orvane/KJV.json" ] && fail "the package carries an imported text"

program="$root/usr/lib/orvane/orvane"
[ "$("$program" --version)" = "Orvane Lite $(dpkg-deb -f "$deb" Version)" ] || fail "--version does not name the package's version"

start() {
    local home="$work/home-$1"
    mkdir -p "$home"
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        timeout 60 "$root/usr/bin/orvane" --quit-after-start > "$work/start-$1.log" 2>&1 \
        || { cat "$work/start-$1.log"; fail "the installed program did not start and end cleanly ($1)"; }
}
start first
cp "$texts/KJV.json" "$root/usr/lib/orvane/"
start kjv
echo "1 passed, 0 failed"
