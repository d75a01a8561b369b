#!/usr/bin/env bash
# Runs the built emulator as a user would, in a window on an X server of its
# own, and checks what the user sees and what the keys and the close button do.
#   window_test.sh ZOLV CLOSE_REQUEST SOURCE_DIR OUTPUT_DIR
# Screenshots are left in OUTPUT_DIR/shots.
set -u
zolv=$1
closer=$2
src=$3
shots=$4/shots

work=$(mktemp -d /tmp/zolv_window_XXXXXX)
mkdir -p "$shots"
xvfb_pid=""
zolv_pid=""

cleanup() {
    # A test that failed leaves no time for the shutdown's two-second wait.
    if [ -n "$zolv_pid" ]; then kill -KILL "$zolv_pid" 2>/dev/null; wait "$zolv_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then echo "(the X server ${DISPLAY:-} has gone)"; fi
    for f in stdout stderr xvfb; do
        if [ -f "$work/$f.txt" ]; then echo "--- zolv $f"; tail -n 40 "$work/$f.txt"; fi
    done
    exit 1
}

for tool in Xvfb xdpyinfo xdotool xwininfo xprop import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done

# The guest: one segment at 0x100000 holding "b . ; nop", so it runs forever.
elf_header='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
elf_header+='\x02\x00\x08\x00\x01\x00\x00\x00\x00\x00\x10\x00\x34\x00\x00\x00'
elf_header+='\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x28\x00\x00\x00\x00\x00'
program_header='\x01\x00\x00\x00\x54\x00\x00\x00\x00\x00\x10\x00\x00\x00\x10\x00'
program_header+='\x08\x00\x00\x00\x08\x00\x00\x00\x05\x00\x00\x00\x10\x00\x00\x00'
code='\xff\xff\x00\x10\x00\x00\x00\x00'
printf '%b' "$elf_header$program_header$code" > "$work/loop.elf"

cat > "$work/zolv.ini" <<'INI'
[General]
Elf = loop.elf
Debug_op = 0
Debug_dma = 0
Debug_syscall = 0
Debug_GS = 0
[Video]
Width = 320
Height = 240
Bpp = 32
Stretch = 1
INI
mkdir -p "$work/data"
cp "$src/data/font_1.bmp" "$src/data/font_2.bmp" "$work/data/" 2>/dev/null ||
    fail "font images missing in $src/data"

# A display number picked at random among the high ones, so that test runs
# started at the same moment (other build trees, other users) do not meet;
# one whose server cannot start or answer is given up for another.
display=""
for _ in $(seq 10); do
    n=$((RANDOM % 900 + 100))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    # -noreset: a server resetting as its last client leaves refuses the next one.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.txt" &
    xvfb_pid=$!
    for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then display=":$n"; break; fi
        sleep 0.1
    done
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
[ -n "$display" ] || fail "no X server could be started: $(cat "$work/xvfb.txt")"
export DISPLAY="$display"
unset SDL_VIDEODRIVER

(cd "$work" && exec "$zolv" >"$work/stdout.txt" 2>"$work/stderr.txt") &
zolv_pid=$!

wid=""
for _ in $(seq 100); do
    wid=$(xdotool search --name 'Zolv 0\.04' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$zolv_pid" 2>/dev/null || fail "zolv ended before its window appeared"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window named Zolv 0.04"

info=$(xwininfo -id "$wid")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "window is ${width} x ${height}, not 800 x 600"

caption=$(xprop -id "$wid" WM_NAME)
[ "$caption" = 'WM_NAME(STRING) = " Zolv 0.04 - loop.elf"' ] || fail "caption: $caption"

# "#RRGGBB" of the window pixel (x, y) in a screenshot of the root window.
pixel() {
    convert "$1" -crop "1x1+$((left + $2))+$((top + $3))" +repage -depth 8 txt:- |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr a-f A-F
}
shot() { import -window root "$shots/$1.png"; }

# Style 0: the video pane at (0, 0) and the log at (0, 410) on the background.
# Drawing starts with the first loop turns, so allow it a moment.
background="" title=""
for _ in $(seq 50); do
    shot style0
    background=$(pixel "$shots/style0.png" 700 300)
    title=$(pixel "$shots/style0.png" 250 11)
    [ "$background" = "#006999" ] && [ "$title" = "#006589" ] && break
    sleep 0.1
done
[ "$background" = "#006999" ] || fail "background is $background, not #006999 (0, 105, 153)"
[ "$title" = "#006589" ] || fail "video pane title bar is $title, not #006589 (0, 101, 137)"
log_title=$(pixel "$shots/style0.png" 300 421)
[ "$log_title" = "#006589" ] || fail "log pane title bar is $log_title, not #006589"

xdotool mousemove --window "$wid" 400 300
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key F4
changed=0
for _ in $(seq 50); do
    sleep 0.1
    shot style1
    changed=$(compare -metric AE "$shots/style0.png" "$shots/style1.png" null: 2>&1 | awk '{print int($1)}')
    [ "$changed" -gt 20000 ] && break
done
[ "$changed" -gt 20000 ] || fail "F4 changed only $changed pixels"

# The first close request is ignored, with a message.
"$closer" "$wid" || fail "could not send the close request"
# Wait for the message that says the request was seen, rather than for a
# guessed time; the emulator must still be running once it is there.
filtered=0
for _ in $(seq 100); do
    if grep -q 'Quit event filtered out -- try again.' "$work/stdout.txt"; then filtered=1; break; fi
    kill -0 "$zolv_pid" 2>/dev/null || fail "zolv ended after the first close request"
    sleep 0.1
done
[ "$filtered" = 1 ] || fail "no message for the ignored close request"
kill -0 "$zolv_pid" 2>/dev/null || fail "zolv ended after the first close request"

xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$zolv_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$zolv_pid" 2>/dev/null && fail "zolv still running 10 s after Escape"
wait "$zolv_pid"
status=$?
zolv_pid=""
[ "$status" = 0 ] || fail "exit status $status after Escape, not 0"
echo "window test passed: 800 x 600, caption, colours, F4 ($changed pixels), close request, Escape"
