#!/usr/bin/env bash
# Velquist developer commands: build, test, run, bench.
#   ./dev.sh build              configure and build into build/
#   ./dev.sh test [--sanitize]  install what is missing, build, run every test
#   ./dev.sh run                install what is missing, build, open the order report's query dialog
#                               on the demo database (no display: a sample report printed headless)
#   ./dev.sh run --server       the same over the production driver stack: unixODBC and FreeTDS
#                               talking to `velquist serve` (the loopback test endpoint) on the demo database
#   ./dev.sh bench              build and run the benchmarks (prints ratios)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ ninja-build ccache pkg-config libsqlite3-dev libfmt-dev libcli11-dev
          libinih-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-noto-cjk
          libxlsxwriter-dev xdg-utils libreoffice-calc-nogui python3-openpyxl qt6-translations-l10n
          libzint-dev poppler-utils zbar-tools unixodbc-dev libsqliteodbc odbc-postgresql postgresql
          tdsodbc freetds-bin python3-tds)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "dev.sh: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Several builds on one machine may install at once: wait for the package lock instead of failing.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure_and_build() {  # $1 build dir, rest: extra cmake args
  local dir=$1; shift
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

demo_db() {  # the demo database used by run and bench, created when missing
  local file=$1; shift
  [ -f "$file" ] || ./build/velquist demo-db "$file" "$@"
}

cmd=${1:-}
shift || true
case "$cmd" in
  build)
    ensure_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    ;;
  test)
    ensure_packages
    if [ "${1:-}" = "--sanitize" ]; then
      configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELQUIST_SANITIZE=ON
      ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp" \
        ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
    else
      configure_and_build build -DCMAKE_BUILD_TYPE=Release
      ctest --test-dir build --output-on-failure -j "$(nproc)"
    fi
    ;;
  run)
    ensure_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    mkdir -p var
    demo_db var/demo.db
    connect=(--db var/demo.db)
    if [ "${1:-}" = "--server" ]; then
      # The demo database behind the loopback TDS endpoint, reached through unixODBC and FreeTDS as
      # a host's SQL Server is. The login's password is made up for this run and never printed.
      VELQUIST_SERVE_PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
      export VELQUIST_SERVE_PASSWORD VELQUIST_ODBC_PASSWORD=$VELQUIST_SERVE_PASSWORD
      ./build/velquist serve --db var/demo.db --port 0 --user demo 2>var/serve.log &
      serve_pid=$!
      trap 'kill -TERM $serve_pid 2>/dev/null; wait $serve_pid 2>/dev/null' EXIT
      port=""
      for _ in $(seq 100); do
        port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' var/serve.log)
        [ -n "$port" ] && break
        kill -0 $serve_pid 2>/dev/null || { cat var/serve.log >&2; exit 1; }
        sleep 0.1
      done
      [ -n "$port" ] || { echo "dev.sh: velquist serve did not start (var/serve.log)" >&2; exit 1; }
      echo "dev.sh: velquist serve on 127.0.0.1:$port (log: var/serve.log); the component connects through FreeTDS"
      connect=(--odbc "Driver=FreeTDS;Server=127.0.0.1;Port=$port;Database=demo;UID=demo;TDS_Version=7.4;ClientCharset=UTF-8")
    fi
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      # The order report's query dialog, as the back-office program opens it.
      ./build/velquist gui "${connect[@]}" --type 1 --user admin
    else
      echo "dev.sh: no display here, so no window; running a sample order report headless instead:"
      ./build/velquist report "${connect[@]}" --type 1 --user admin \
        --fields 店铺编号,店铺名称,订货类型,数量,订货金额 --sizes on --output tsv
    fi
    ;;
  bench)
    ensure_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=Release
    mkdir -p var
    ./build/velquist_bench "$@"
    ;;
  *)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
