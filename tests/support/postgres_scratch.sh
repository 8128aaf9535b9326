#!/usr/bin/env bash
# A scratch PostgreSQL server on loopback for the ODBC backend's server tests.
#   postgres_scratch.sh start STATEFILE   initdb in a new temporary folder, start on a free port,
#                                         write PGSCRATCH_DIR, PGSCRATCH_PORT and
#                                         PGSCRATCH_PASSWORD_FILE lines into STATEFILE
#   postgres_scratch.sh stop STATEFILE    stop the server, remove its folder and STATEFILE
# The server refuses to run as root, so under root it runs as the postgres user. The login
# "velquist" has a random password kept in a file only the caller can read.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "postgres_scratch: no PostgreSQL server installed (Debian package postgresql)" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    dir=$(mktemp -d /tmp/velquist-pg.XXXXXX)
    chmod 700 "$dir"
    password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    # initdb reads the password from a file the server's user owns, removed right after.
    umask 077
    printf '%s\n' "$password" > "$dir/initdb.pw"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres: "$dir"; fi
    as_server "$bindir/initdb" -D "$dir/data" -U velquist --pwfile="$dir/initdb.pw" -A scram-sha-256 \
      -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    rm -f "$dir/initdb.pw"
    # The caller's copy of the password.
    secret=$(mktemp /tmp/velquist-pg-password.XXXXXX)
    chmod 600 "$secret"
    printf '%s\n' "$password" > "$secret"
    for attempt in 1 2 3 4 5 6 7 8; do
      port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 20000 ))
      if as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
           -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off" start >/dev/null 2>&1; then
        printf 'PGSCRATCH_DIR=%s\nPGSCRATCH_PORT=%s\nPGSCRATCH_PASSWORD_FILE=%s\n' "$dir" "$port" "$secret" > "$state"
        exit 0
      fi
    done
    echo "postgres_scratch: the server did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    rm -rf "$dir" "$secret"
    exit 1
    ;;
  stop)
    [ -f "$state" ] || exit 0
    dir=$(sed -n 's/^PGSCRATCH_DIR=//p' "$state")
    secret=$(sed -n 's/^PGSCRATCH_PASSWORD_FILE=//p' "$state")
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
      as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$dir" in /tmp/velquist-pg.*) rm -rf "$dir" ;; esac
    case "$secret" in /tmp/velquist-pg-password.*) rm -f "$secret" ;; esac
    rm -f "$state"
    ;;
  *)
    echo "usage: postgres_scratch.sh start|stop STATEFILE" >&2
    exit 2
    ;;
esac
