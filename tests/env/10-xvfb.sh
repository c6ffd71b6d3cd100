# A private X server for the GL tests; DISPLAY points at it.
rg_env_start() {
    if ! command -v Xvfb >/dev/null; then
        echo "Xvfb missing: GL tests will skip" >&2
        [ "${CI:-}" != true ]
        return
    fi
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -noreset -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp +extension GLX 3>"$fifo" >/dev/null 2>&1 &
    RG_SERVICE_PIDS+=($!)
    local num
    read -r -t 20 num <"$fifo" || num=""
    rm -f "$fifo"
    if [ -n "$num" ]; then
        export DISPLAY=":$num"
    else
        echo "Xvfb did not start: GL tests will skip" >&2
        [ "${CI:-}" != true ]
    fi
}
