# Shared by run.sh and test.sh: the Debian packages the build and the tests
# need, and the parallel (ccache) build.

RG_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    libgtest-dev libgmock-dev libbenchmark-dev
    libboost-all-dev zlib1g-dev
    libgl1-mesa-dev libglx-dev libx11-dev libxext-dev mesa-utils xvfb xdotool x11-xserver-utils
    libasound2-dev libasound2-plugins alsa-utils pulseaudio
    iproute2 net-tools arping iputils-ping faketime python3
    libopenal-dev libsqlite3-dev  # only the benchmarks link them, as references
)
RG_BUILD_DIR=${RACEGAME_BUILD_DIR:-build}

rg_install_packages() {
    local missing=()
    local p
    for p in "${RG_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "Missing packages. Run:"
            echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

rg_configure_and_build() {
    # Paths below the checkout are hashed relative to it, so clones and
    # worktrees in other folders share one compiler cache.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    local gen=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    if [ ! -f "$RG_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$RG_BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$RG_BUILD_DIR" -j "$(nproc)"
}
