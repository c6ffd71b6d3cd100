# The sound output of ./run.sh: racegame opens the ALSA device "surround51"
# (6 channels) and the control of the card "default", whose "Master" it sets
# to full and whose capture it turns down. This gives it a device of its own
# and undoes it when the game ends. Source it, then:
#   rg_sound_setup WORK_DIR     prints one line naming the choice
#   rg_sound_teardown           unloads what the set-up loaded
# Commands run as argument vectors; nothing here reads the system's ALSA
# configuration, so the desktop's own volume and input stay as they are.

RG_SOUND_MODULE=""
RG_SOUND_PULSE_PID=""
RG_SOUND_PULSE_DIR=""
RG_SOUND_WORK=""
RG_SOUND_SOURCE_MODULE=""

# A 5.1 sink of the game's own on the server's default output, folded down by
# the server's channel maps (ALSA's 5.1 order).
RG_SOUND_MAP=front-left,front-right,rear-left,rear-right,front-center,lfe
_rg_sound_remap() {
    local work=$1 map=$RG_SOUND_MAP
    RG_SOUND_MODULE=$(pactl load-module module-remap-sink sink_name=racegame channels=6 \
        "channel_map=$map" "master_channel_map=$map" remix=yes) || return 1
    RG_SOUND_SOURCE_MODULE=$(pactl load-module module-null-source source_name=racegame_input) || return 1
    _rg_sound_conf "$work"
}

# The game's devices on the sink "racegame". The control's capture, which the
# game turns down, is a silent source of its own: on the sink's monitor it
# muted every recording of the game.
_rg_sound_conf() {
    local work=$1
    # An underrun must not stop the device (the plug-in asks the same of
    # ALSA): the server's stream plays on when the game catches up, instead
    # of being made anew and waiting for the server to ask for data.
    cat >"$work/asound-racegame.conf" <<CONF
pcm.surround51 { type pulse device "racegame" handle_underrun false }
ctl.default { type pulse sink "racegame" source "racegame_input" }
CONF
    export ALSA_CONFIG_PATH="$work/asound-racegame.conf"
}

# RACEGAME_SOUND_CAPTURE=FILE: the game's 5.1 output is also written to FILE
# (a WAV file, 6 channels in ALSA's 5.1 order) on its way to the chosen output,
# through ALSA's file plug-in, so a capture never depends on a server's monitor.
_rg_sound_capture() {
    local work=$1 file=${RACEGAME_SOUND_CAPTURE:-}
    [ -n "$file" ] || return 0
    case $file in /*) ;; *) file=$PWD/$file ;; esac
    local conf="$work/asound-racegame.conf"
    sed -i 's/^pcm\.surround51 /pcm.racegame_out /' "$conf"
    printf 'pcm.surround51 { type file slave.pcm "racegame_out" file "%s" format "wav" }\n' "$file" >>"$conf"
    echo "sound: the game's output is also written to $file (WAV, 6 channels)"
}

rg_sound_setup() {
    local work=$1
    RG_SOUND_WORK=$work
    # 1. The user's own configuration.
    if [ -n "${ALSA_CONFIG_PATH:-}" ]; then
        echo "sound: the ALSA configuration $ALSA_CONFIG_PATH (ALSA_CONFIG_PATH)"
        return 0
    fi
    _rg_sound_choose "$work" || return 1
    _rg_sound_capture "$work"
}

_rg_sound_choose() {
    local work=$1
    # 2. A sound server in the user's session: never a second one beside it.
    if command -v pactl >/dev/null && pactl info >/dev/null 2>&1; then
        if _rg_sound_remap "$work"; then
            echo "sound: the sound server's default output, through a 5.1 sink \"racegame\""
            return 0
        fi
    fi
    # 3. A playback card without a server: fold the 5.1 onto its two channels.
    local card
    card=$(aplay -l 2>/dev/null | sed -n 's/^card \([0-9]\+\):.*/\1/p' | head -1)
    if [ -n "$card" ]; then
        cat >"$work/asound-racegame.conf" <<CONF
pcm.surround51 {
    type plug
    slave { pcm "hw:$card" channels 2 rate 48000 }
    ttable.0.0 1
    ttable.1.1 1
    ttable.2.0 0.7
    ttable.3.1 0.7
    ttable.4.0 0.7
    ttable.4.1 0.7
}
ctl.default { type hw card $card }
CONF
        export ALSA_CONFIG_PATH="$work/asound-racegame.conf"
        echo "sound: card $card (hw:$card) folded to stereo; the game sets its Master as on the cabinet"
        return 0
    fi
    # 4. Neither: a private server with a null sink (the build machines' case).
    if command -v pulseaudio >/dev/null; then
        RG_SOUND_PULSE_DIR=$(mktemp -d)
        XDG_RUNTIME_DIR="$RG_SOUND_PULSE_DIR" pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
            -L module-null-sink -L "module-native-protocol-unix socket=$RG_SOUND_PULSE_DIR/native" \
            >"$RG_SOUND_PULSE_DIR/log" 2>&1 &
        RG_SOUND_PULSE_PID=$!
        local i
        for i in $(seq 1 100); do
            [ -S "$RG_SOUND_PULSE_DIR/native" ] && break
            sleep 0.05
        done
        export PULSE_SERVER="unix:$RG_SOUND_PULSE_DIR/native"
        if [ -S "$RG_SOUND_PULSE_DIR/native" ] && _rg_sound_remap "$work"; then
            ln -sfn "$RG_SOUND_PULSE_DIR/native" "$work/pulse-native"
            echo "sound: no sound server or card here: a private null sink (the game is silent on this machine;" \
                "PULSE_SERVER=unix:$work/pulse-native parec -d racegame.monitor records it)"
            return 0
        fi
    fi
    echo "sound: no sound output could be set up (the game will end at its sound start)" >&2
    return 1
}

rg_sound_teardown() {
    if [ -n "$RG_SOUND_MODULE" ]; then
        pactl unload-module "$RG_SOUND_MODULE" >/dev/null 2>&1 || true
        RG_SOUND_MODULE=""
    fi
    if [ -n "$RG_SOUND_SOURCE_MODULE" ]; then
        pactl unload-module "$RG_SOUND_SOURCE_MODULE" >/dev/null 2>&1 || true
        RG_SOUND_SOURCE_MODULE=""
    fi
    if [ -n "$RG_SOUND_PULSE_PID" ]; then
        kill "$RG_SOUND_PULSE_PID" 2>/dev/null || true
        wait "$RG_SOUND_PULSE_PID" 2>/dev/null || true
        RG_SOUND_PULSE_PID=""
    fi
    if [ -n "$RG_SOUND_PULSE_DIR" ]; then
        rm -f "${RG_SOUND_WORK:-/nonexistent}/pulse-native"
        rm -rf "$RG_SOUND_PULSE_DIR"
        RG_SOUND_PULSE_DIR=""
    fi
    return 0
}
