#!/usr/bin/env bash
# tindrel-records lists and exports what a line's burns wrote, and serial-number mode gives a
# blank camera the pool's numbers in turn, each once, a failed burn's included, until the pool is
# used up. Arguments: the programs' folder and the project's folder.
. "$(dirname "$0")/CliTest.sh"
records() {
    "$bin/tindrel-records" --work-dir "$work/line" "$@"
}
# Burns the camera in FOLDER with the further options; prints the exit code.
burn() {
    local camera="$1"
    shift
    "$bin/tindrel-sim" plug "$camera" >/dev/null
    local code=0
    "$bin/tindrel-burn" --work-dir "$work/line" "$@" >"$work/out.txt" 2>&1 || code=$?
    echo "$code"
}
serial_slot() {
    "$bin/tindrel-sim" dump "$1" flash | grep -i "^0000c0c0 " | cut -c10-33
}

tindrel_default_camera "$bin" "$work/a" "$top/examples" instant
[ "$(burn "$work/a")" = 0 ] || fail "the default camera did not burn: $(cat "$work/out.txt")"

records pool add line --prefix TL- --first 1 --last 2 --width 6 | grep -q "TL-000001 to TL-000002" ||
    fail "the pool was not set up"
"$bin/tindrel-sim" create "$work/b" --rom 694R0,01,20,05 --timing instant >/dev/null
[ "$(burn "$work/b" --serial-pool line)" = 0 ] || fail "the blank camera did not burn"
# "TL-000001" as a string descriptor: length 0x14, type 3, "T", "L", ...
[ "$(serial_slot "$work/b")" = " 14 03 54 00 4C 00 2D 00" ] ||
    fail "the blank camera holds no pool number: $(serial_slot "$work/b")"
"$bin/tindrel-sim" create "$work/c" --rom 694R0,01,20,05 --timing instant --fail erase >/dev/null
[ "$(burn "$work/c" --serial-pool line)" = 10 ] || fail "the erase did not fail: $(cat "$work/out.txt")"
[ "$(burn "$work/b" --serial-pool line)" = 5 ] || fail "a used-up pool did not refuse the burn"
grep -q 'The serial number pool "line" is used up: its last number, TL-000002, is given.' \
    "$work/out.txt" || fail "no used-up message: $(cat "$work/out.txt")"

records list >"$work/list.txt"
[ "$(wc -l <"$work/list.txt")" = 4 ] || fail "not a header and three passes: $(cat "$work/list.txt")"
grep -q "SN-0000001	SUCCESS" "$work/list.txt" || fail "the default camera's pass is missing"
[ "$(records list --result failed | tail -n +2 | cut -f2,3 | cut -c1-21)" = "TL-000002	ERASE: Chip" ] ||
    fail "the failed pass is not listed with its number: $(records list --result failed)"
[ "$(records list --serial TL-000001 | tail -n +2 | wc -l)" = 1 ] || fail "no pass of TL-000001"
records pool spent line | grep -q "TL-000002	.*	ERASE" || fail "TL-000002 is not spent by the failed pass"
records pool list | grep -q "^line	(used up)	TL-000002	0$" || fail "the pool is not used up"

id="$(records list --serial TL-000001 | tail -n 1 | cut -f7)"
records show "$id" | grep -q "^serial pool: line$" || fail "show does not name the pool"
records show nosuchpass >/dev/null 2>&1 && fail "show found a pass that is not there"
records export --csv -o "$work/passes.csv"
[ "$(wc -l <"$work/passes.csv")" = 4 ] || fail "the export holds no three passes"
head -n 1 "$work/passes.csv" | grep -q '^"start","duration_s","rom_version",.*"serial_pool",' ||
    fail "the export's header is not the run log's and the store's"
echo "the records of three burns: $(tail -n +2 "$work/list.txt" | cut -f2,3 | tr '\n' ' ')"
