# Runs the Standalone app on a private virtual display and hands its window to a function
# (sourced by the screenshot and measurement scripts, not run).

standalone_app() {
    local built="$THUDMOR_BUILD_DIR/Thudmor_artefacts/Release/Standalone/Thud Mor"
    if [[ -x "$built" ]]; then
        echo "$built"
    elif command -v thudmor > /dev/null; then
        command -v thudmor
    else
        echo "error: no Standalone app: run ./build.sh first" >&2
        return 1
    fi
}

# The window-manager atoms JUCE only looks up and then uses: on a bare virtual display
# without a window manager they do not exist and the first window ends the app with a
# BadAtom error. Naming them in a property creates them; -noreset keeps them.
intern_window_manager_atoms() {
    local atom
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING \
        _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_STATE \
        _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE \
        _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_MOVE _NET_WM_ACTION_RESIZE _NET_WM_ACTION_CLOSE \
        _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_FRAME_EXTENTS; do
        # A property named after the atom creates it; the property itself is removed again.
        xprop -root -f "$atom" 8s -set "$atom" x && xprop -root -remove "$atom" || return 1
    done
}

# run_on_virtual_display FUNCTION ARGS...: FUNCTION is called with the app's process id and
# window id, then ARGS.
run_on_virtual_display() {
    local app
    app="$(standalone_app)"
    local session_home
    session_home="$(mktemp -d)"
    # A fresh home: no saved zoom, settings or presets of the user's get in the way, and the
    # app keeps its audio-device settings to itself.
    HOME="$session_home" XDG_DATA_HOME="$session_home/.local/share" XDG_CONFIG_HOME="$session_home/.config" \
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
        bash -c "$(declare -f "$1" wait_for_window cpu_ticks intern_window_manager_atoms 2> /dev/null);
                 intern_window_manager_atoms && $(printf '%q ' "$1" "$app" "${@:2}")"
    local status=$?
    rm -rf "$session_home"
    return $status
}

# wait_for_window PID: prints the id of the app's main window once it is mapped.
wait_for_window() {
    local id=""
    for _ in $(seq 1 100); do
        id="$(xwininfo -root -tree 2> /dev/null | awk '/"Thud Mor"/ && /[0-9]+x[0-9]+\+/ { print $1; exit }')"
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        kill -0 "$1" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}

capture_window() { # app output
    "$1" > /dev/null 2>&1 &
    local pid=$!
    local window
    if ! window="$(wait_for_window "$pid")"; then
        echo "error: the app's window did not appear" >&2
        kill "$pid" 2> /dev/null || true
        return 1
    fi
    sleep 2 # the first paints and the display's first render
    import -window "$window" "$2"
    kill "$pid"
    wait "$pid" 2> /dev/null || true
}
