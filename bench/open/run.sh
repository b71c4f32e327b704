#!/usr/bin/env bash
# Opening big files through File > Open, the program beside FeatherPad in one run.
#   bench/open/run.sh BUILD_DIR [RUNS] [RTF]
# BUILD_DIR holds a Release build with quelt-editor and bench_open built (configure with
# -DQUELT_BUILD_BENCH=ON). RUNS (default 3) runs of each, the two programs taking turns;
# figures are medians. RTF is a big RTF that another program wrote (for instance the one
# LibreOffice makes in bench/rtf/run.sh); without it only the log is opened.
#
# Each program is started on the benchmark's own X display (Xvfb, xdotool driving it) as the
# user nobody with an empty home, its file dialog is opened (File menu or Ctrl+O), the
# file's path typed and Return pressed. From that moment the process is watched in /proc
# until it goes quiet (running or waiting to run less than 10% of 1.5 s) and stays so
# for 5 s more (work taken up again after a pause, such as waiting for a busy X server,
# counts):
#   idle   seconds from Return to the last busy moment
#   cpu    processor seconds the process spent in that time
#   peak   the peak resident memory of the process (VmHWM), MB
# bench_open then opens the same files inside the program and adds when the text was on
# screen and how long key presses waited while the rest was still being laid out.
# Needs Xvfb, xdotool, python3 and featherpad (apt-get install xvfb xdotool featherpad).
# BENCH_DISPLAY=:N picks the X display to start; otherwise the first free one from :90.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: bench/open/run.sh BUILD_DIR [RUNS] [RTF]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin
runs=${2:-3}
rtf=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool featherpad setpriv; do
  command -v "$tool" >/dev/null || { echo "bench/open: needs $tool" >&2; exit 1; }
done
work=$(mktemp -d /tmp/bench-open.XXXXXX)
chmod 755 "$work"
# BENCH_DISPLAY chooses the display; otherwise the first free one from :90.
display=${BENCH_DISPLAY:-}
if [[ -z "$display" ]]; then
  for n in $(seq 90 199); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
  done
fi
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1

python3 "$here/make-log.py" "$work/big.log"
files=("$work/big.log")
if [[ -n "$rtf" ]]; then
  cp "$rtf" "$work/big.rtf"
  files+=("$work/big.rtf")
fi
chmod 644 "${files[@]}"
# The program is installed where nobody can reach it, as a user would have it.
cp -r "$bin" "$work/bin"

ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }
# Seconds the process's threads have run or waited to run: on a busy machine a process
# kept from the processor is still busy, not idle.
wanted_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 + $2 } END { printf "%.3f\n", s / 1e9 }'; }

# Waits until process $1 has been quiet for a second and a half (running or waiting to run
# less than 10% of the last 1.5 s); prints "idle cpu": the start of that quiet
# stretch and the processor time spent until then, counted from the time $2 (ns) and
# processor time $3.
until_quiet() {
  local pid=$1 t0=$2 c0=$3 times=() cpus=() wants=() now cpu want i
  while :; do
    now=$(date +%s%N)
    cpu=$(cpu_of "$pid")
    want=$(wanted_of "$pid")
    times+=("$now") cpus+=("$cpu") wants+=("$want")
    # The newest sample at least 1.5 s old.
    i=$((${#times[@]} - 1))
    while ((i > 0 && now - times[i] < 1500000000)); do i=$((i - 1)); done
    if ((now - times[i] >= 1500000000)) &&
      awk -v a="$want" -v b="${wants[i]}" -v dt="$((now - times[i]))" 'BEGIN { exit !((a - b) * 1e9 < 0.1 * dt) }'; then
      awk -v s="$((times[i] - t0))" -v c="${cpus[i]}" -v c0="$c0" 'BEGIN { printf "%.2f %.2f\n", s / 1e9, c - c0 }'
      return
    fi
    sleep 0.05
  done
}

# Waits for a window whose name matches $1 to show (a window going away while it is
# looked at is no failure).
wait_window() {
  until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do sleep 0.1; done
}

# One run: program name (ours|featherpad), file. Prints "idle cpu peak-MB".
open_once() {
  local who=$1 file=$2 home pid title open
  home=$(mktemp -d "$work/home.XXXXXX")
  chmod 777 "$home"
  local run=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME="$home" DISPLAY="$display")
  if [[ $who == ours ]]; then
    "${run[@]}" "$work/bin/quelt-editor" >"$home/out.log" 2>&1 &
    pid=$! title="Quelt Editor" open=(mousemove 133 65 click 1 sleep 0.5 key o)
  else
    "${run[@]}" featherpad --standalone >"$home/out.log" 2>&1 &
    pid=$! title="Untitled" open=(key ctrl+o)
  fi
  wait_window "$title"
  # Start-up over: the process quiet.
  until_quiet "$pid" "$(date +%s%N)" "$(cpu_of "$pid")" >/dev/null
  # File > Open: the program's File menu (where a new user's window puts it), then O.
  xdotool "${open[@]}"
  wait_window '^Open'
  sleep 0.5
  xdotool type --delay 5 "$file"
  sleep 0.3
  xdotool key Escape 2>/dev/null # closes the completer's list, if it opened
  local t0 c0
  c0=$(cpu_of "$pid")
  t0=$(date +%s%N)
  xdotool key Return
  # Work a program takes up again after a pause counts too: it is idle once it has
  # stayed quiet for 5 s more (the 5 s are not counted).
  local figures before after
  while :; do
    figures=$(until_quiet "$pid" "$t0" "$c0")
    before=$(cpu_of "$pid")
    sleep 5
    after=$(cpu_of "$pid")
    awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b < 0.1) }' && break
  done
  local peak
  peak=$(awk '/^VmHWM/ { printf "%d", $2 / 1024 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$figures $peak"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for file in "${files[@]}"; do
  name=$(basename "$file")
  echo "opening $name ..." >&2
  : >"$work/ours" ; : >"$work/peer" ; : >"$work/inside"
  for i in $(seq "$runs"); do
    open_once ours "$file" >>"$work/ours"
    # FeatherPad shows an RTF as its source text: it is the peer for the log only.
    [[ $name == *.log ]] && open_once featherpad "$file" >>"$work/peer"
    home=$(mktemp -d "$work/home.XXXXXX"); chmod 777 "$home"
    setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME="$home" DISPLAY="$display" \
      "$work/bin/bench_open" "$file" >>"$work/inside" 2>/dev/null || true
  done
  printf '\n%s (%s MB), File > Open to idle, median of %s runs, taking turns\n' "$name" \
    "$(($(stat -c %s "$file") / 1000000))" "$runs"
  for who in ours peer; do
    [[ -s "$work/$who" ]] || continue
    label=$([[ $who == ours ]] && echo "quelt-editor" || echo "FeatherPad  ")
    printf '  %s  idle %6.2f s  cpu %6.2f s  peak %5d MB   (idle in each run: %s)\n' "$label" \
      "$(cut -d' ' -f1 "$work/$who" | median)" "$(cut -d' ' -f2 "$work/$who" | median)" \
      "$(cut -d' ' -f3 "$work/$who" | median)" "$(cut -d' ' -f1 "$work/$who" | paste -sd' ')"
  done
  if [[ -s "$work/inside" ]]; then
    field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$work/inside" | median; }
    printf '  quelt-editor inside: text on screen %.2f s (CPU %.2f s to open); then keys waited %s ms (median), %s ms (worst) while the rest was laid out, by %.2f s (CPU %.2f s); peak %s MB\n' \
      "$(field painted)" "$(field loaded-cpu)" "$(field median-ms)" "$(field worst-ms)" "$(field idle)" "$(field cpu)" \
      "$(field peak-mb)"
  else
    echo "  bench_open gave no figures"
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
