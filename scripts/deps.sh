# Installs the Debian packages the build needs; sourced by scripts/run and scripts/test.
tindrel_install_deps() {
    local packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
                    libcsv-dev
                    libcli11-dev tshark xvfb xdotool openbox x11-utils)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    # Through env, so that sudo's reset environment keeps it: tshark's package asks a question.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
