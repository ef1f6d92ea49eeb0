#!/bin/bash
# Pacing of the SDL front end at real time, measured under Xvfb: frame-interval spread from
# the presentation times, audio holes from what SDL's disk driver consumed, and the CPU time of
# the front end's threads and of the display server. A measurement, not a test: run it by hand.
# Usage: bench/pacing.sh BUILD_DIR [SECONDS] [IMAGE] [load] [mute] [novideo] [altreturn] [perf]
#                        [screen WxH] [-- OPTIONS...]
#   load:    keep every core busy with a load generator for the whole run.
#   mute:    sound off (the m key): no sound frames, nothing for the device.
#   novideo: SDL's dummy video driver, so the front end's own cost shows without the display's.
#   altreturn: press Alt+Return once the window is there (a build that starts full screen).
#   screen WxH: the display's size (1920x1080 unless given), which full screen fills.
#   perf:    also sample the front end with perf and print the CPU of its present path (the
#            copy into the surface, the overlay and SDL_Flip with all they call), which the
#            per-thread figures cannot tell from the emulation on the same thread.
# Holes are runs of one level over 5 ms in what the device consumed: meaningful with the default
# image, whose tone never rests; music has rests that look the same.
set -u
BUILD=$(cd "$1" && pwd)
SECONDS_WANTED=${2:-60}
IMAGE=${3:-$BUILD/fixtures/tone.nes}
shift $(( $# < 3 ? $# : 3 ))
LOAD=0 MUTE=0 NOVIDEO=0 ALTRETURN=0 PERF=0 SCREEN=1920x1080
EXTRA=()
while [ $# -gt 0 ]; do
    case $1 in
        load) LOAD=1 ;;
        mute) MUTE=1 ;;
        novideo) NOVIDEO=1 ;;
        altreturn) ALTRETURN=1 ;;
        perf) PERF=1 ;;
        screen) SCREEN=${2:-}; shift ;;
        --) shift; EXTRA=("$@"); break ;;
    esac
    shift
done
[[ $SCREEN =~ ^[0-9]+x[0-9]+$ ]] || { echo "screen wants WIDTHxHEIGHT, not $SCREEN" >&2; exit 2; }
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 141 190); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISPLAY_NUMBER=$n; break; }
done
export DISPLAY=:$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 "${SCREEN}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
PIDS+=("$XVFB")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
PIDS+=("$!")
sleep 1

if [ "$LOAD" = 1 ]; then
    for _ in $(seq "$(nproc)"); do
        ( while :; do :; done ) &
        PIDS+=("$!")
    done
fi

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" OMBRIX_PRESENT_LOG="$WORK/present.log"
[ "$NOVIDEO" = 1 ] && export SDL_VIDEODRIVER=dummy
# A 1x window unless options are given.
[ ${#EXTRA[@]} = 0 ] && EXTRA=(-w -s 1)
"$BUILD/ombrix" "$IMAGE" "${EXTRA[@]}" >"$WORK/emu.log" 2>&1 &
EMU=$!
PIDS+=("$EMU")
WIN=""
if [ "$NOVIDEO" = 0 ]; then
    for _ in $(seq 100); do
        WIN=$(xdotool search --name "Ombrix v0.97J RC1" 2>/dev/null | head -1)
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    [ -n "$WIN" ] || { echo "no window"; cat "$WORK/emu.log"; exit 1; }
    [ "$MUTE" = 1 ] && xdotool key --window "$WIN" m
    [ "$ALTRETURN" = 1 ] && { sleep 1; xdotool key --window "$WIN" alt+Return; }
    xwininfo -id "$WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print "window " w "x" h}'
fi
sleep 2  # settled: the ring primed, the first frames shown

# CPU ticks of each thread of the front end and of the X server, before and after.
ticks() {  # ticks PID: "tid name utime+stime" per thread
    for t in /proc/"$1"/task/*; do
        awk -v tid="${t##*/}" '{ sub(/^[^)]*\) /, ""); print tid, $12 + $13 }' "$t/stat" 2>/dev/null |
            while read -r tid n; do echo "$tid $(cat "$t/comm" | tr ' ' _) $n"; done
    done
}
ticks "$EMU" >"$WORK/before.emu"; ticks "$XVFB" >"$WORK/before.x"
# The presentation log is on the monotonic clock.
monotonic() { python3 -c 'import time; print(time.monotonic())'; }
bytes_before=$(stat -c %s "$WORK/audio.raw" 2>/dev/null || echo 0)
start=$(monotonic)
if [ "$PERF" = 1 ]; then
    # Sampled by the CPU time used, with the stacks unwound from their unwind tables (neither
    # this build nor SDL keeps frame pointers).
    perf record -q -e cpu-clock -F 1999 --call-graph dwarf -p "$EMU" -o "$WORK/perf.data" \
        -- sleep "$SECONDS_WANTED" >"$WORK/perf.log" 2>&1
else
    sleep "$SECONDS_WANTED"
fi
ticks "$EMU" >"$WORK/after.emu"; ticks "$XVFB" >"$WORK/after.x"
end=$(monotonic)
bytes_after=$(stat -c %s "$WORK/audio.raw" 2>/dev/null || echo 0)
if [ -n "$WIN" ]; then xdotool key --window "$WIN" Escape; else kill -TERM "$EMU"; fi
for _ in $(seq 50); do kill -0 "$EMU" 2>/dev/null || break; sleep 0.1; done

if [ "$PERF" = 1 ]; then
    perf script -i "$WORK/perf.data" -F tid,period,ip,sym --no-inline >"$WORK/perf.txt" 2>"$WORK/perf.log" ||
        { echo "perf script failed:"; cat "$WORK/perf.log"; }
fi

python3 - "$WORK" "$start" "$end" "$(getconf CLK_TCK)" "$MUTE" "$bytes_before" "$bytes_after" <<'PY'
import sys, statistics
work, start, end, hz, mute = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), sys.argv[5] == "1"
bytes_before, bytes_after = int(sys.argv[6]), int(sys.argv[7])
wall = end - start
def load(name):
    d = {}
    for line in open(f"{work}/{name}"):
        tid, comm, n = line.split()
        d[tid] = (comm, int(n))
    return d
import re
for who in ("emu", "x"):
    b, a = load(f"before.{who}"), load(f"after.{who}")
    groups = {}  # threads by name, numbered pools (llvmpipe-0 ...) together
    for tid, (comm, n) in sorted(a.items(), key=lambda kv: int(kv[0])):
        name = "main thread" if tid == min(a, key=int) else re.sub(r"-\d+$", "-*", comm)
        count, used = groups.get(name, (0, 0.0))
        groups[name] = (count + 1, used + (n - b.get(tid, (comm, n))[1]) / hz / wall * 100)
    for name, (count, used) in groups.items():
        if used >= 0.05 or name == "main thread":
            print(f"cpu {'front end' if who == 'emu' else 'X server '}: {name:<16} ({count:>2} threads) {used:5.1f}% of a core")
import os
if os.path.exists(f"{work}/perf.txt"):
    # perf script: a line "TID PERIOD" a sample (the period in ns of CPU), then its frames one a
    # line, innermost first, then a blank line.
    # The copy and the overlay are Ombrix_LoadFrame, SDL_Flip is Video_Present (a paused game
    # calls both from the front end's own frame).
    parts = {"copy": "ombrix::Ombrix_LoadFrame", "flip": "ombrix::Video_Present"}
    spent = {name: 0 for name in parts}
    total = 0
    sample, frames = None, []
    def done():
        global total
        if sample is None:
            return
        total += sample
        for name, symbol in parts.items():
            if any(f.startswith(symbol) for f in frames):
                spent[name] += sample
    for line in open(f"{work}/perf.txt"):
        fields = line.split()
        if not fields:
            done()
            sample, frames = None, []
        elif sample is None and len(fields) == 2 and fields[0].isdigit():
            sample = int(fields[1])
        else:
            frames.append(fields[1] if len(fields) > 1 else fields[0])
    done()
    share = lambda ns: ns / 1e9 / wall * 100
    print(f"cpu sampled   : all threads {share(total):5.2f}% of a core; present path "
          f"{share(spent['copy'] + spent['flip']):5.2f}% (copy and overlay {share(spent['copy']):5.2f}%, "
          f"SDL_Flip {share(spent['flip']):5.2f}%)")
log = f"{work}/present.log"
rows = [tuple(map(float, l.split())) for l in open(log) if l.strip()] if os.path.exists(log) else []
rows = [r for r in rows if start <= r[0] <= end]
print(f"frames {len(rows)} in {wall:.1f} s: {len(rows) / wall:.3f} per second")
for column, what in ((0, "handed to the display"), (1, "display driver returned")):
    t = [r[column] for r in rows]
    iv = [(b - a) * 1000 for a, b in zip(t, t[1:])]
    if iv:
        print(f"frame interval ms, {what}: mean {statistics.mean(iv):.3f} sd {statistics.pstdev(iv):.3f} "
              f"min {min(iv):.2f} max {max(iv):.2f}; over 20 ms: {sum(1 for v in iv if v > 20)}")
flip = sorted((r[1] - r[0]) * 1000 for r in rows)
if flip:
    print(f"SDL_Flip ms: median {flip[len(flip) // 2]:.2f} p90 {flip[len(flip) * 9 // 10]:.2f} max {flip[-1]:.2f}")
if not mute:
    raw = open(f"{work}/audio.raw", "rb").read()
    # The disk driver writes the device's own format, into which SDL may convert our unsigned
    # 8-bit mono: 1, 2 or 4 bytes a sample frame, told by the bytes consumed per second.
    rate = (bytes_after - bytes_before) / wall / 44100
    width = min((1, 2, 4), key=lambda w: abs(w - rate))
    if width == 1:
        data = raw
    else:
        data = bytes(((int.from_bytes(raw[i:i + 2], "little", signed=True) >> 8) + 128) & 0xFF
                     for i in range(0, len(raw) - width + 1, width))
    print(f"audio device: {width} bytes a sample, consumed {rate / width * 44100:.0f} samples a second")
    # The device plays the format's silence until the ring is primed; holes after that are runs
    # of one held level, far longer than a half period of the tone.
    # What the device took after the measurement (the program quitting, its silence drained)
    # is no hole in the game's sound.
    last = min(len(data), bytes_after // width)
    first = next((i for i, v in enumerate(data[:last]) if v != 128), last)
    runs, at = [], first
    while at < last:
        j = at
        while j + 1 < last and data[j + 1] == data[at]:
            j += 1
        runs.append((j - at + 1, at))
        at = j + 1
    holes = [(n, a) for n, a in runs if n > 220]
    longest = max(runs, default=(0, 0))
    print(f"audio: {len(data)} samples consumed ({len(data) / 44100:.1f} s), tone from sample {first}; "
          f"longest constant run {longest[0] / 44.1:.2f} ms; holes over 5 ms: {len(holes)}"
          + (f", longest {max(holes)[0] / 44.1:.1f} ms" if holes else ""))
PY
grep -v "^$" "$WORK/emu.log" | head -5
