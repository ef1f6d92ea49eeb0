#!/bin/bash
# The soak run (not part of `make test`): headless emulation over a rotating set of images in one
# process for the given seconds, resident memory printed per round; fails if it grew.
# Arguments: build folder, seconds, test images folder.
set -eu
BUILD=$1 SECONDS_IN_ALL=${2:-3600} ROMS=${3:-}
images=("$BUILD"/demo.nes "$BUILD"/fixtures/*.nes)
if [ -n "$ROMS" ] && [ -d "$ROMS" ]; then
    while read -r f; do images+=("$f"); done < <(find "$ROMS" -name '*.nes' -size -1024k | sort)
fi
exec "$BUILD/ombrix-soak" "$SECONDS_IN_ALL" "${images[@]}"
