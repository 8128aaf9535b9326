#!/usr/bin/env bash
# The C host example against an installed library: `cmake --install` into a scratch prefix,
# the example compiled through the installed pkg-config file and through the CMake package, then
# run as a host runs it: once with a screen (the window is drawn into a picture and closed, as
# "放弃" closes it) and once without any display, where showWindow must return an error code
# with its message instead of ending the process.
#   c_host_example_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velquist-host.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
passes=0

check() {  # check NAME CONDITION-COMMAND...
  local name=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" "$1"; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
pc=$(find "$prefix" -name velquist.pc -print -quit)
check "pkg-config file installed" test -n "$pc"
check "C entry points header installed" test -f "$prefix/include/velquist/component/c_api.h"
check "cQuery header installed" test -f "$prefix/include/velquist/component/cquery.h"
check "CMake package installed" test -n "$(find "$prefix" -name VelquistConfig.cmake -print -quit)"
libdir=$(dirname "$(dirname "$pc")")
check "shared library installed" test -e "$libdir/libvelquist.so"

# pkg-config: compile and link the example with the flags the installed file gives.
export PKG_CONFIG_PATH=$(dirname "$pc")
flags=$(pkg-config --cflags --libs velquist) || { echo "pkg-config does not know velquist"; exit 1; }
cc -std=c11 -Wall -Wextra -Werror "$source/examples/c_host/c_host.c" $flags -o "$scratch/c_host" \
  >"$scratch/cc.log" 2>&1
check "example compiles through pkg-config" test -x "$scratch/c_host" || cat "$scratch/cc.log"

# A C++ host compiles against the installed cQuery header alone.
cat >"$scratch/cpp_host.cpp" <<'CPP'
#include <component/cquery.h>
#include <iostream>
int main(int argc, char** argv) {
  vq::cQuery query;
  query.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(argv[1])));
  query.RptType(1);
  std::cout << "JudgeMathod " << query.JudgeMathod() << "\n";
}
CPP
c++ -std=c++20 "$scratch/cpp_host.cpp" $flags -o "$scratch/cpp_host" >"$scratch/cxx.log" 2>&1
check "a C++ host compiles against cquery.h" test -x "$scratch/cpp_host" || cat "$scratch/cxx.log"

# The CMake package: the example's own CMakeLists finds Velquist::velquist.
cmake -S "$source/examples/c_host" -B "$scratch/cmake-host" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$scratch/cmake.log" 2>&1 && cmake --build "$scratch/cmake-host" >>"$scratch/cmake.log" 2>&1
check "example builds through the CMake package" test -x "$scratch/cmake-host/c_host" || cat "$scratch/cmake.log"

"$build/velquist" demo-db "$scratch/demo.db" >/dev/null || { echo "no demo database"; exit 1; }
mkdir -p "$scratch/windir"
run() {  # run OUT-PREFIX PROGRAM ENV...: the example on the demo database, order report, admin
  local out=$1 program=$2; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
    LD_LIBRARY_PATH="$libdir" VELQUIST_WINDIR="$scratch/windir" "$@" \
    "$program" "$scratch/demo.db" 1 admin >"$out.out" 2>"$out.err"
  echo $? >"$out.code"
}

if [ -x "$scratch/cpp_host" ]; then
  LD_LIBRARY_PATH="$libdir" "$scratch/cpp_host" "$scratch/demo.db" >"$scratch/cpp.out" 2>&1
  check "the C++ host runs" contains "$scratch/cpp.out" "JudgeMathod 1"
fi

# With a screen: every step succeeds, the window really was shown, nothing was produced.
for program in "$scratch/c_host" "$scratch/cmake-host/c_host"; do
  [ -x "$program" ] || continue
  name=$(basename "$(dirname "$program")")
  run "$scratch/shown-$name" "$program" QT_QPA_PLATFORM=offscreen VELQUIST_WINDOW_PICTURE="$scratch/window-$name.png"
  check "$name: exit code 0" test "$(cat "$scratch/shown-$name.code")" = 0 || cat "$scratch/shown-$name.err"
  for line in "DllRegisterServer: ok" "DllGetClassObject: ok" "SetConn: ok" "RptType: ok" "showWindow: ok" \
              "outcome: cancelled" "DllCanUnloadNow: yes" "DllUnregisterServer: ok"; do
    check "$name: prints '$line'" contains "$scratch/shown-$name.out" "$line"
  done
  check "$name: the window's picture was drawn" test -s "$scratch/window-$name.png"
done
check "registration removed again" bash -c "! grep -q Velquist.cQuery '$scratch/windir/registration.reg' 2>/dev/null"

# Without a display: showWindow returns E_FAIL with a message; the host goes on and releases.
run "$scratch/headless" "$scratch/c_host"
check "no display: exit code 1" test "$(cat "$scratch/headless.code")" = 1
check "no display: showWindow fails with E_FAIL" contains "$scratch/headless.err" "showWindow: failed (0x80004005)"
check "no display: the message names the problem" contains "$scratch/headless.err" "no display to open the window on"
check "no display: outcome failed" contains "$scratch/headless.out" "outcome: failed"
check "no display: the object is still released" contains "$scratch/headless.out" "DllCanUnloadNow: yes"

# A display that does not answer is no display either.
run "$scratch/deaddisplay" "$scratch/c_host" DISPLAY=:9876
check "dead display: showWindow fails" contains "$scratch/deaddisplay.err" "the X display :9876 does not answer"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
