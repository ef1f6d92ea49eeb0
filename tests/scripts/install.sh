#!/bin/bash
# make install's layout: every file in place under DESTDIR, the desktop entry valid, and the
# installed program answering --help. Arguments: BUILD_DIR SOURCE_DIR [ROMS_DIR].
set -e
build=$1
dest=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-install.XXXXXX")
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
for f in bin/ombrix bin/ombrix-headless share/ombrix/demo.nes share/man/man6/ombrix.6 \
         share/applications/ombrix.desktop share/icons/hicolor/scalable/apps/ombrix.svg \
         share/doc/ombrix/README.md; do
    [ -s "$dest/usr/$f" ] || { echo "missing after install: /usr/$f"; exit 1; }
done
[ -x "$dest/usr/bin/ombrix" ] || { echo "ombrix is not executable"; exit 1; }
grep -q '^MimeType=application/x-nes-rom;' "$dest/usr/share/applications/ombrix.desktop"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$dest/usr/share/applications/ombrix.desktop"
else
    echo "desktop-file-validate not found (Debian desktop-file-utils): entry not validated"
fi
"$dest/usr/bin/ombrix" --help | grep -q Usage
"$dest/usr/bin/ombrix-headless" "$dest/usr/share/ombrix/demo.nes" --frames 30 >/dev/null
echo "install layout OK"
