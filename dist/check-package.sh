#!/bin/sh
# Installs the Debian package on a fresh minimal Debian root (debootstrap) with the
# dependencies it declares, and runs both programs there: `--help`, and the demo headless.
# Needs root and Debian's package mirror. Usage: dist/check-package.sh PACKAGE.deb
set -e
deb=$(readlink -f "$1")
[ -f "$deb" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The mirror this machine's apt already uses.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
root=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
    { cat "$root.log" >&2; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/ombrix.deb"
chroot "$root" apt-get install -y -q /tmp/ombrix.deb >"$root/apt.log" 2>&1 ||
    { cat "$root/apt.log" >&2; exit 1; }
chroot "$root" ombrix --help | grep -q "Usage" || { echo "ombrix --help printed no usage" >&2; exit 1; }
chroot "$root" ombrix-headless /usr/share/ombrix/demo.nes --frames 120 --screenshot /tmp/demo.png
[ -s "$root/tmp/demo.png" ] || { echo "the demo made no picture" >&2; exit 1; }
for f in /usr/share/man/man6/ombrix.6 /usr/share/applications/ombrix.desktop \
         /usr/share/icons/hicolor/scalable/apps/ombrix.svg /usr/share/doc/ombrix/README.md; do
    [ -f "$root$f" ] || { echo "missing $f" >&2; exit 1; }
done
echo "The package installs on a fresh $suite root and runs there."
