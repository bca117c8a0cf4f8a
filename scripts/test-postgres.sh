# A PostgreSQL server for the tests, on the loopback address with a data folder of its own;
# sourced by scripts/test. The server and initdb run as the postgres user (they refuse root).
tindrel_pg_bin() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1
}

# The first port from FIRST on that nothing on the loopback address listens on.
tindrel_free_port() {
    local port="$1"
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
        port=$((port + 1))
    done
    echo "$port"
}

# Starts the server in FOLDER on PORT and prints the connection string of its test database.
tindrel_postgres_start() {
    local folder="$1" port="$2"
    local bin
    bin="$(tindrel_pg_bin)"
    [ -n "$bin" ] || { echo "No PostgreSQL server is installed" >&2; return 1; }
    local as=()
    [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
    rm -rf "$folder"
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
    "${as[@]}" "$bin/initdb" -D "$folder/data" -A trust -U postgres >"$folder/initdb.log" 2>&1 ||
        { cat "$folder/initdb.log" >&2; return 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off" start >/dev/null ||
        { cat "$folder/server.log" >&2; return 1; }
    "${as[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres tindrel_test
    echo "postgresql://postgres@127.0.0.1:$port/tindrel_test"
}

tindrel_postgres_stop() {
    local folder="$1"
    local bin
    bin="$(tindrel_pg_bin)"
    local as=()
    [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
    [ -d "$folder/data" ] && "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
    rm -rf "$folder"
}
