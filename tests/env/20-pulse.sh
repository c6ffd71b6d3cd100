# PulseAudio with a null sink, so that sound tests have a real ALSA PCM (paced
# in real time) and a hardware-style "Master" mixer control through ALSA's
# pulse plug-in. Tests that need it skip when RG_PULSE_SERVER is unset.
rg_env_start() {
    if ! command -v pulseaudio >/dev/null; then
        echo "pulseaudio missing: sound device tests will skip" >&2
        [ "${CI:-}" != true ]
        return
    fi
    RG_PULSE_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR="$RG_PULSE_DIR"
    # The server's own socket queues 5 connections, and a client beyond them
    # is refused at once: the games that start side by side in a parallel run
    # connect in bursts. It is given a socket with a long queue instead.
    tools/scripts/listen_exec.py "$RG_PULSE_DIR/native" \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
        -L module-null-sink -L "module-native-protocol-unix socket=$RG_PULSE_DIR/native" \
        >"$RG_PULSE_DIR/log" 2>&1 &
    RG_PULSE_PID=$!
    RG_SERVICE_PIDS+=("$RG_PULSE_PID")
    # The socket is there before the server: wait for its answer.
    local i up=false
    for i in $(seq 1 100); do
        kill -0 "$RG_PULSE_PID" 2>/dev/null || break
        if PULSE_SERVER="unix:$RG_PULSE_DIR/native" timeout 5 pactl info >/dev/null 2>&1; then
            up=true
            break
        fi
        sleep 0.05
    done
    if $up; then
        # A server allowed to raise its priority sets its main thread, which
        # carries every client's stream to the sinks' threads, to nice -11:
        # below a CI run's device tests, which raised theirs further
        # (./test.sh), and level with the programs drawing beside them. It
        # takes the run's then (its sinks' threads are real-time either way).
        if [ "$(nice)" -lt -11 ]; then
            renice -n "$(nice)" -p "$RG_PULSE_PID" >/dev/null || echo "the sound server keeps nice -11" >&2
        fi
        local queue
        queue=$(ss -xlH src "$RG_PULSE_DIR/native" 2>/dev/null | awk '{ print $4; exit }')
        [ "${queue:-0}" -gt 5 ] ||
            echo "the sound server made its own socket (a queue of ${queue:-?}): a burst of connections may be refused" >&2
        export PULSE_SERVER="unix:$RG_PULSE_DIR/native"
        export RG_PULSE_SERVER="$PULSE_SERVER"
    else
        echo "pulseaudio did not start: sound device tests will skip" >&2
        cat "$RG_PULSE_DIR/log" >&2 || true
        [ "${CI:-}" != true ]
    fi
}

rg_env_stop() {
    if [ -n "${RG_PULSE_PID:-}" ]; then
        kill "$RG_PULSE_PID" 2>/dev/null || true
        wait "$RG_PULSE_PID" 2>/dev/null || true
    fi
    [ -n "${RG_PULSE_DIR:-}" ] && rm -rf "$RG_PULSE_DIR"
    return 0
}
