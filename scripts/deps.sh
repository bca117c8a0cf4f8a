# Installs the Debian packages the build needs; sourced by scripts/run and scripts/test.
tindrel_install_deps() {
    local packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
                    libcsv-dev libtomlplusplus-dev nlohmann-json3-dev
                    libcli11-dev tshark libsqlitecpp-dev libpqxx-dev libssl-dev pkg-config
                    postgresql clang libclang-rt-14-dev)
    # The desktop test's X server, window manager and pointer, without their recommended fonts:
    # one of them is a monospace font that does not report a fixed pitch.
    local desktop=(xvfb xdotool openbox x11-utils)
    local missing=()
    local missingDesktop=()
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    for p in "${desktop[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missingDesktop+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && [ ${#missingDesktop[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]} ${missingDesktop[*]}"
    $sudo apt-get update -q
    # Through env, so that sudo's reset environment keeps it: tshark's package asks a question.
    if [ ${#missing[@]} -gt 0 ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
    if [ ${#missingDesktop[@]} -gt 0 ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missingDesktop[@]}"
    fi
}
