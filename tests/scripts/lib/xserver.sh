# Sourced by the window tests: a private Xvfb on a free display and a window manager.
# Needs WORK (a scratch folder) and XSERVER_FIRST (the first display number to try) set; an
# optional XSERVER_SIZE (default 640x480). Exports DISPLAY and sets XVFB and WM (their process
# ids, for the caller's cleanup). Exits the test with a failure when the server does not start.
xserver_start() {
    local n
    DISPLAY_NUMBER=""
    for n in $(seq "$XSERVER_FIRST" $((XSERVER_FIRST + 49))); do
        [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISPLAY_NUMBER=$n; break; }
    done
    [ -n "$DISPLAY_NUMBER" ] || { echo "FAIL: no free display from :$XSERVER_FIRST"; exit 1; }
    export DISPLAY=:$DISPLAY_NUMBER
    Xvfb "$DISPLAY" -screen 0 "${XSERVER_SIZE:-640x480}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
    # A window manager, so the full-screen surface is scaled to the screen rather than clipped
    # and leaving full screen gives a window of the surface's size.
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM=$!
    sleep 1
}
