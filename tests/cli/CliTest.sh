# Sourced by the command-line tests, whose arguments are the programs' folder and the project's
# folder: bin and top name them, work is a folder of the test's own (removed when it ends) with a
# simulated bus of its own, and fail ends the test.
set -euo pipefail
bin="$1"
top="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TINDREL_SIM_BUS="$work/bus"
unset TINDREL_SIM_PORT TINDREL_DEVICE_LIBRARY
. "$top/scripts/default-camera.sh"

fail() {
    echo "FAIL: $*"
    exit 1
}
