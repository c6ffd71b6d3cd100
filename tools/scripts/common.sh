# Shared by run.sh and test.sh: the Debian packages the build and the tests
# need, and the parallel (ccache) build.

RG_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache lld
    libgtest-dev libgmock-dev libbenchmark-dev
    libboost-all-dev zlib1g-dev
    libfreetype-dev fonts-dejavu-core fonts-vlgothic  # the sample pictures' text face
    libgl1-mesa-dev libglx-dev libx11-dev libxext-dev mesa-utils xvfb xdotool x11-xserver-utils
    libasound2-dev libasound2-plugins alsa-utils pulseaudio
    iproute2 net-tools arping iputils-ping faketime python3 procps
    clang libclang-rt-dev
    libopenal-dev libsqlite3-dev  # only the benchmarks link them, as references
)
RG_BUILD_DIR=${RACEGAME_BUILD_DIR:-build}
# Extra CMake arguments for a new build folder (the sanitizer builds set them).
RG_CMAKE_ARGS=()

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

# Builds every target, or only the targets named as arguments.
rg_configure_and_build() {
    # Paths below the checkout are hashed relative to it, so clones and
    # worktrees in other folders share one compiler cache.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    # The three builds of a CI run (normal, address, thread) fill most of
    # ccache's default 5 GB on their own, and every branch adds its changed
    # files: left at the default, a run finds the sanitizer builds' objects
    # evicted. A size the user has set is kept.
    if [ -z "${CCACHE_MAXSIZE:-}" ] && command -v ccache >/dev/null &&
        ccache -p 2>/dev/null | grep -q '^(default) max_size'; then
        export CCACHE_MAXSIZE=20G
    fi
    # On a miss ccache runs the preprocessor over the file to hash its
    # output, then compiles it; in depend mode it hashes the headers of the
    # compiler's own dependency list (-MD, which every build here writes)
    # instead, so a build into an empty cache preprocesses nothing twice. A
    # mode the user has set is kept.
    if [ -z "${CCACHE_DEPEND:-}${CCACHE_NODEPEND:-}" ] && command -v ccache >/dev/null &&
        ccache -p 2>/dev/null | grep -q '^(default) depend_mode'; then
        export CCACHE_DEPEND=1
    fi
    local gen=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    if [ ! -f "$RG_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S . -B "$RG_BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${RG_CMAKE_ARGS[@]}"
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$RG_BUILD_DIR" -j "${RG_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
}

# Selects the build folder and options of a sanitizer build: "address" is
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer with the
# libFuzzer targets; "thread" is ThreadSanitizer. Both build with clang at -O1
# with line tables only: a report's stack names every function, file and line
# (inlined frames too), and the builds compile, link and cache in less.
rg_select_sanitizer() {
    local mode=$1 flags
    case "$mode" in
        address) flags=address,undefined ;;
        thread) flags=thread ;;
        *) echo "unknown sanitizer: $mode (address or thread)" >&2; return 1 ;;
    esac
    RG_BUILD_DIR=${RACEGAME_BUILD_DIR:-build-$mode}
    RG_CMAKE_ARGS=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRACEGAME_SANITIZE=$flags
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG")
}
