# Makes the camera scripts/run plugs when none was ever plugged: a Fixed694 camera as it reaches
# the burn station from the line, with its ROM code, a parameter block with its own serial number
# and the example timing table (examples/fixed694-camera.txt: two High Speed formats and one Full
# Speed, six configs) in its sensor area, laid out as a burn lays it out. Its USB descriptors and
# its CRC16 table are what the burn adds: they are still erased, so the first GO shows what a burn
# does. Sourced by scripts/run and by the default camera's test.

# The hex bytes of a USB string descriptor: length, type 3, each character and a zero byte.
tindrel_string_descriptor() {
    local text="$1" i
    printf '%02x 03' $((2 * ${#text} + 2))
    for ((i = 0; i < ${#text}; i++)); do
        printf ' %02x 00' "'${text:i:1}"
    done
}

# The ROM code, a fixed pattern of 0x4800 bytes: the simulated camera runs no code, but the area
# must read as a whole ROM code does.
tindrel_rom_code() {
    local i
    for ((i = 0; i < 0x4800; i++)); do
        printf '%02x ' $(((i * 7 + i / 256) % 256))
    done
}

# N zero bytes in hex.
tindrel_zeros() {
    local i
    for ((i = 0; i < $1; i++)); do
        printf '00 '
    done
}

# tindrel_default_camera BIN_DIR CAMERA_DIR EXAMPLES_DIR [TIMING]
tindrel_default_camera() {
    local bin="$1" camera="$2" examples="$3" timing="${4:-realistic}"
    local sim="$bin/tindrel-sim"
    "$sim" create "$camera" --rom 694R0,01,20,05 --memory flash --timing "$timing" >/dev/null
    "$sim" write "$camera" flash 0 $(tindrel_rom_code) >/dev/null

    local sensor
    sensor="$(mktemp)"
    "$bin/tindrel-sensor" compile "$examples/fixed694-camera.txt" --backend Fixed694 \
        -o "$sensor" >/dev/null
    "$sim" write "$camera" flash 4800 $(od -An -v -tx1 "$sensor") >/dev/null
    rm -f "$sensor"

    # Device capabilities: type "694", vendor 0x5A5A, product 0x0694, device 1.00, 500 mA.
    "$sim" write "$camera" flash c000 36 39 34 35 10 00 5a 5a 06 94 01 00 fa \
        $(tindrel_zeros $((0x35 - 13))) >/dev/null
    # Strings 0 (English), 1 (the manufacturer), 2 (the serial number) and 3 (the product).
    "$sim" write "$camera" flash c040 04 03 09 04 >/dev/null
    "$sim" write "$camera" flash c080 $(tindrel_string_descriptor "Tindrel Line") >/dev/null
    "$sim" write "$camera" flash c0c0 $(tindrel_string_descriptor "SN-0000001") >/dev/null
    "$sim" write "$camera" flash c100 $(tindrel_string_descriptor "Line Camera") >/dev/null
    # Video control defaults, driver parameters and descriptor parameters (no HID, no audio, no
    # extension units): all zero.
    "$sim" write "$camera" flash c200 $(tindrel_zeros $((0x154))) >/dev/null
    "$sim" write "$camera" flash c400 $(tindrel_zeros 32) >/dev/null
    "$sim" write "$camera" flash c800 $(tindrel_zeros $((0x1b9))) >/dev/null
}
