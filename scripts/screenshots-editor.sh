#!/usr/bin/env bash
# README pictures of the notes window: a note with links and a to-do list.
# Runs the built program under its own Xvfb and openbox, each with a program
# folder prepared here, and crops the window out of a shot of the screen.
# Usage: scripts/screenshots-editor.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/docs/screenshots
program=$build/src/gui/quillmere
[ -x "$program" ] || { echo "build the program first ($program)"; exit 1; }
mkdir -p "$out"

pids=()
work=$(mktemp -d)
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 800x600x24 -nolisten tcp &
pids+=($!)
export DISPLAY=:$display
until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

crlf() { sed 's/$/\r/'; }

# shot NAME FIRST-NOTE: starts the program showing FIRST-NOTE, saves NAME.png.
shot() {
    local name=$1 first=$2 home=$work/$1
    mkdir -p "$home/Notes"
    printf '%s\n' "$first" "Links" "Shopping" | awk '!seen[$0]++' | crlf > "$home/Notes/Tabs.ini"
    crlf > "$home/Notes/Links.txt" <<'NOTE'
Project links
  Wiki: www.example.org/wiki
  Tracker: https://tracker.example.org/board
  Files: ftp.example.org
Ask anna.b@example.com about the release.
NOTE
    crlf > "$home/Notes/Shopping.txt" <<'NOTE'
[todo]
[---]Market
[0,3]Buy milk
[1,2]Bread
[0,5]Fresh basil
[---]Hardware store
[0,1]Picture hooks
[0,4]Light bulbs
NOTE
    crlf > "$home/Settings.ini" <<'INI'
[WindowsProps]
Width=440
Height=200
XPos=20
YPos=20
FirstLaunch_100=0
[Settings]
Url=1
ShowCompleted=1
INI
    QUILLMERE_HOME=$home QT_QPA_PLATFORM=xcb "$program" &
    local pid=$!
    pids+=($pid)
    local deadline=$((SECONDS + 20)) id=""
    while [ -z "$id" ] && [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --pid "$pid" --name Quillmere 2>/dev/null | head -n1 || true)
        [ -n "$id" ] || sleep 0.2
    done
    [ -n "$id" ] || { echo "the window of $name did not appear"; exit 1; }
    # Let it paint before the shot.
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$name.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "wrote $out/$name.png"
}

shot note-with-links Links
shot todo-list Shopping
