#!/usr/bin/env bash
# The recovery journal through the real program under Xvfb, as a user meets it:
#  1. text typed into the primary editor survives kill -9, and the next start offers
#     it in one box whose default button (Enter) restores it;
#  2. a program started while another one runs offers nothing of the other's copies;
#  3. Esc on the box declines: the copy is moved aside, not removed;
#  4. text typed just before SIGTERM (the end of the session) is kept.
# The program runs as an ordinary user (nobody) when the test runs as root, from a
# copy in a temporary folder that user can reach.
#   recovery_xvfb.sh PROGRAM [SCREENSHOT]   (SCREENSHOT: where to keep the restore box)
set -euo pipefail
program=$1
shot=${2:-}

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do
    { kill -9 "$p" && wait "$p"; } 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/app" "$work/home"
cp "$program" "$work/app/quelt-editor"
state="$work/home/state"
recovery="$state/quelt-editor/recovery"

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown -R 65534:65534 "$work/home" "$work/app"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# A display of its own: Xvfb picks a free number and tells it. It must not reset when
# its last client goes (the killed program), or the next start finds no display.
exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

fail() {
  echo "FAIL: $*" >&2
  ls -laR "$recovery" >&2 || true
  echo "-- what the program printed:" >&2
  cat "$work/program.log" >&2 || true
  exit 1
}

start_program() {
  "${as_user[@]}" env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_STATE_HOME="$state" \
    XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=xcb \
    "$work/app/quelt-editor" >> "$work/program.log" 2>&1 &
  pids+=($!)
  last_pid=$!
}

# The frame's X window of program $1.
frame_of() {
  for _ in $(seq 150); do
    local w
    w=$(xdotool search --onlyvisible --pid "$1" --name "Quelt Editor" 2>/dev/null | head -n1 || true)
    if [[ -n "$w" ]]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}

# The restore box, if one comes up within $1 tenths of a second.
restore_box() {
  for _ in $(seq "$1"); do
    local w
    w=$(xdotool search --onlyvisible --name "Restore Documents" 2>/dev/null | head -n1 || true)
    if [[ -n "$w" ]]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  return 1
}

copies_of() { # the copies in the session folder of process $1
  find "$recovery" -path "*-$1/*.rtf" 2>/dev/null | sort
}

# 1. Type, kill -9, start again, restore.
start_program
first=$last_pid
frame=$(frame_of "$first") || fail "the program did not come up"
sleep 1
# The primary editor comes up active with the keyboard in its text: keys go to the
# frame's X window (a click could land on the showcase and raise it instead).
xdotool mousemove --window "$frame" 400 30
xdotool windowfocus --sync "$frame"
xdotool type --delay 30 "Kept through kill minus nine"
# The copy is written about two seconds after the typing pauses.
for _ in $(seq 100); do
  [[ -n "$(copies_of "$first")" ]] && grep -q "Kept through kill minus nine" $(copies_of "$first") && break
  sleep 0.1
done
copy=$(copies_of "$first")
[[ -n "$copy" ]] || fail "no recovery copy after typing paused"
grep -q "Kept through kill minus nine" "$copy" || fail "the copy lacks the typed text"
[[ $(stat -c %a "$copy") == 600 ]] || fail "the copy is not 0600"
kill -9 "$first"
wait "$first" 2>/dev/null || true

start_program
second=$last_pid
box=$(restore_box 150) || fail "no restore box at the next start"
sleep 0.5
if [[ -n "$shot" ]]; then import -window root "$shot" || true; fi
xdotool mousemove --window "$box" 10 10
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 100); do [[ -n "$(copies_of "$second")" ]] && break; sleep 0.1; done
restored=$(copies_of "$second")
[[ -n "$restored" ]] || fail "the restored document keeps no copy in the new session"
grep -q "Kept through kill minus nine" "$restored" || fail "the restored copy lacks the text"
[[ -z "$(find "$recovery" -path "*-$first/*" 2>/dev/null)" ]] || fail "the killed program's session was left behind"
windows=$(xdotool search --pid "$second" --name "Quelt Editor" | wc -l)
[[ $windows -ge 1 ]] || fail "the restoring program went away"

# 2. A second program while this one runs: no box, and this one's copy stays.
start_program
third=$last_pid
frame_of "$third" > /dev/null || fail "the second program did not come up"
if restore_box 40 > /dev/null; then fail "a running program's copies were offered"; fi
[[ -n "$(copies_of "$second")" ]] || fail "the running program lost its copy"
kill -9 "$third" "$second"
wait "$third" "$second" 2>/dev/null || true

# 3. Declined with Esc: moved aside for the week, not removed.
start_program
fourth=$last_pid
box=$(restore_box 150) || fail "no restore box for the killed program's copy"
xdotool mousemove --window "$box" 10 10
xdotool windowfocus --sync "$box"
xdotool key Escape
for _ in $(seq 50); do [[ -n "$(ls "$recovery/declined" 2>/dev/null)" ]] && break; sleep 0.1; done
aside=$(find "$recovery/declined" -name '*.rtf' 2>/dev/null)
[[ -n "$aside" ]] || fail "the declined copy was not set aside"
grep -q "Kept through kill minus nine" "$aside" || fail "the declined copy lost its text"
kill -9 "$fourth"
wait "$fourth" 2>/dev/null || true

# 4. The session ends (SIGTERM) before the typing pauses: the text is kept all the same.
start_program
fifth=$last_pid
frame=$(frame_of "$fifth") || fail "the program did not come up"
restore_box 20 > /dev/null && fail "a declined copy was offered again"
sleep 1
xdotool mousemove --window "$frame" 400 30
xdotool windowfocus --sync "$frame"
xdotool type --delay 30 "Ended by the session"
kill -TERM "$fifth"
wait "$fifth" 2>/dev/null || true
copy=$(copies_of "$fifth")
[[ -n "$copy" ]] || fail "nothing kept when the session ended"
grep -q "Ended by the session" "$copy" || fail "the copy lacks the text typed before the session ended"
echo "recovery under Xvfb: ok"
