#!/usr/bin/env bash
# Measures what an open, idle editor costs: the Standalone app's CPU use over 10 s on a
# virtual display (goal: at most 1 % of one core), and the resident memory an instance with
# its editor open adds over a bare app (goal: at most 40 MB).
#
#   scripts/measure-idle.sh [SECONDS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$THUDMOR_ROOT/scripts/standalone-session.sh"

seconds="${1:-10}"

# User and system time of a process in clock ticks: fields 14 and 15 of /proc/PID/stat,
# counted after the command name, which may hold spaces.
cpu_ticks() {
    sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

measure_cpu() { # app seconds
    "$1" > /dev/null 2>&1 &
    local pid=$!
    if ! wait_for_window "$pid" > /dev/null; then
        echo "error: the app's window did not appear" >&2
        kill "$pid" 2> /dev/null || true
        return 1
    fi
    sleep 3 # settle: first paints, first display render, preset samples loaded

    local ticks_per_second
    ticks_per_second="$(getconf CLK_TCK)"
    local before after
    before="$(cpu_ticks "$pid")"
    sleep "$2"
    after="$(cpu_ticks "$pid")"
    local used=$((after - before))
    local rss_kb
    rss_kb="$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")"
    kill "$pid"
    wait "$pid" 2> /dev/null || true

    awk -v used="$used" -v hz="$ticks_per_second" -v s="$2" -v rss="$rss_kb" 'BEGIN {
        printf "Standalone, editor open and idle for %d s: %.2f %% of one core; resident %.1f MB\n",
               s, 100.0 * used / (hz * s), rss / 1024.0 }'
}

run_on_virtual_display measure_cpu "$seconds"

footprint="$THUDMOR_BUILD_DIR/bench/thudmor_editor_footprint"
if [[ -x "$footprint" ]]; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        bash -c "$(declare -f intern_window_manager_atoms); intern_window_manager_atoms && $(printf '%q' "$footprint") $seconds"
else
    echo "(build the thudmor_editor_footprint target for the memory figures)"
fi
