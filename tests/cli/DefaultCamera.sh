#!/usr/bin/env bash
# The camera scripts/run plugs is burned by GO's defaults as a camera of the line is: no notice of
# empty parameters or timing table, its USB descriptors and CRC16 table written, its ROM code and
# serial number kept. Arguments: the programs' folder and the project's folder.
. "$(dirname "$0")/CliTest.sh"
# The dump's line of a flash address (eight hex digits), without its address.
line() {
    "$bin/tindrel-sim" dump "$work/camera" flash | grep -i "^$1 " | cut -c10-
}
erased=" FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"

tindrel_default_camera "$bin" "$work/camera" "$top/examples" instant
"$bin/tindrel-sim" plug "$work/camera" >/dev/null
rom="$(line 00000000)"
serial="$(line 0000c0c0)"
[ "$rom" != "$erased" ] || fail "the ROM code is erased"
[ "$(line 0000d000)" = "$erased" ] || fail "the descriptors are there before the burn"
[ "$(line 0000cf00)" = "$erased" ] || fail "the CRC16 table is there before the burn"

"$bin/tindrel-burn" --work-dir "$work/work" >"$work/out.txt" 2>&1 ||
    fail "the burn failed: $(cat "$work/out.txt")"
if grep -q "Is Empty" "$work/out.txt"; then
    fail "the burn found the parameters or the timing table empty: $(cat "$work/out.txt")"
fi
[ "$(line 0000d000)" != "$erased" ] || fail "no descriptors were burned"
[ "$(line 0000cf00)" != "$erased" ] || fail "no CRC16 table was burned"
[ "$(line 00000000)" = "$rom" ] || fail "the ROM code changed"
[ "$(line 0000c0c0)" = "$serial" ] || fail "the serial number changed"
echo "the default camera burned: $(tail -n 1 "$work/out.txt")"
