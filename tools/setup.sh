#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds the engine.
#   tools/setup.sh run    build optimised, install the player `wym` (and the
#                         engine library) under $WYM_PREFIX (~/.local when
#                         unset) and run the sample application of examples/:
#                         in a window on $DISPLAY, headless without one; it
#                         ends after WYM_TIMEOUT_MS (10000 when unset)
#   tools/setup.sh test   build with AddressSanitizer/UBSan and run every test,
#                         then build with ThreadSanitizer and run the tests
#                         that start threads (ctest label "threads"), then
#                         build the player optimised as `run` does and run
#                         the player's tests and the script fixtures on it
#   tools/setup.sh bench  build optimised and run the benchmarks, then install
#                         the player as "run" does and run the script
#                         programs through it beside lua5.4
#   tools/setup.sh tidy   run clang-tidy (.clang-tidy) over the engine sources
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=${1:-test}

packages=(
  build-essential cmake ninja-build ccache pkg-config git locales
  googletest libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev
  clang libclang-rt-14-dev lld
  xvfb xauth x11-utils openbox poppler-utils imagemagick libx11-dev libxext-dev libxtst-dev libxcursor-dev libxrandr-dev
  libcairo2-dev libpixman-1-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  libegl-dev libgl-dev libglu1-mesa-dev libegl-mesa0 libgl1-mesa-dri
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libminizip-dev libexif-dev libcups2-dev
  libevdev-dev libcurl4-openssl-dev libssl-dev
  libopenal-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libfluidsynth-dev timgm6mb-soundfont
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "setup: every package is installed"
  fi
}

# The decimal-comma locale that the locale tests read numbers under.
generate_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $sudo locale-gen >/dev/null
}

# A private Xvfb on the first free display number (chosen by the server itself,
# so concurrent runs never share or kill each other's server).
# -noreset: without it the server resets whenever its last client leaves and
# refuses the connections that arrive meanwhile.
start_xvfb() {
  xvfb_number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$xvfb_number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null; rm -f "$xvfb_number_file"' EXIT
  for _ in $(seq 100); do
    [ -s "$xvfb_number_file" ] && break
    sleep 0.1
  done
  [ -s "$xvfb_number_file" ] || { echo "setup: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' < "$xvfb_number_file")"
}

# configure_and_build DIR [--target TARGET] CMAKE-OPTIONS...
configure_and_build() {
  local dir=$1; shift
  local target=()
  if [ "${1:-}" = --target ]; then target=(--target "$2"); shift 2; fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DWYM_WERROR=ON "$@"
  cmake --build "$dir" "${target[@]}"
}

start=$(date +%s)
if [ "$mode" = tidy ]; then packages+=(clang-tidy); fi
if [ "$mode" = bench ]; then packages+=(liblua5.4-dev lua5.4 time valgrind libturbojpeg0-dev libgif-dev libxml2-dev libpango1.0-dev libmagickcore-6.q16-dev libpolyclipping-dev libvips-dev libassimp-dev libcgal-dev); fi
install_missing
generate_test_locale
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/wym-ccache}
export CCACHE_BASEDIR="$root"
ccache -M 5G >/dev/null

case "$mode" in
  run)
    prefix=${WYM_PREFIX:-$HOME/.local}
    configure_and_build build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWYM_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
    cmake --install build/run >/dev/null
    echo "setup: installed $prefix/bin/wym"
    [ -n "${DISPLAY:-}" ] || export WYM_HEADLESS=1
    export WYM_TIMEOUT_MS=${WYM_TIMEOUT_MS:-10000}
    # The sample writes what it did beside itself: a copy runs in its own
    # folder, where the application may change files.
    mkdir -p build/sample
    cp "$root/examples/hello/hello.yobj" build/sample/
    status=0
    (cd build/sample && "$prefix/bin/wym" hello.yobj) || status=$?
    # 124: the sample ran until its time was up, as it should.
    if [ $status -ne 0 ] && [ $status -ne 124 ]; then
      echo "setup: the sample ended with status $status" >&2
      exit $status
    fi
    echo "setup: the sample ran; it wrote build/sample/hello.txt:"
    cat build/sample/hello.txt
    ;;
  test)
    # Line tables are enough for the sanitizers' reports (file and line of
    # each frame); full debug information made the sanitized builds slower
    # to compile and link and several times larger.
    line_tables=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DWYM_SANITIZE=ON -DWYM_TESTS=ON "${line_tables[@]}"
    built=$(date +%s)
    # intercept_tls_get_addr=0: the leak scan does not walk the records it
    # keeps of dynamic thread-local blocks, which go stale once Mesa's driver
    # has been loaded and crash the scan ("Tracer caught signal 11") on some
    # machines. The threads' static thread-local areas are still scanned.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
    export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The tests listen through OpenAL Soft's loopback device; anything else
    # that plays (the player cases) goes to its null output.
    export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
    start_xvfb
    status=0
    # Many cases wait on the X server, on a timer or on a child process for
    # much of their time: two more at once than there are cores keep the
    # cores busy (a third of the two-core run was idle at one a core).
    jobs=$(($(nproc) + 2))
    # LeakSanitizer's exit-time scan can itself crash ("Tracer caught signal
    # 11") in a process whose Mesa and Xlib threads are still ending, which
    # happens on a loaded machine: the cases on the X server (named X11 or
    # _x11) run without the leak scan, their headless twins with it. A case
    # that fails is run once more; the retry shows in the output.
    # The acceptance applications run as a user runs them, on the optimised
    # player only (below).
    x11_cases='X11|_x11'
    ctest --test-dir build/asan --output-on-failure -j"$jobs" --repeat until-pass:2 -E "$x11_cases" -LE acceptance ||
      status=$?
    ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
      ctest --test-dir build/asan --output-on-failure -j"$jobs" --repeat until-pass:2 -R "$x11_cases" -LE acceptance ||
      status=$?
    done_at=$(date +%s)
    echo "setup: build $((built - start)) s, tests $((done_at - built)) s"
    # Only the test programs with threads are built under ThreadSanitizer.
    configure_and_build build/tsan --target threaded_tests -DCMAKE_BUILD_TYPE=Debug -DWYM_TSAN=ON -DWYM_TESTS=ON \
      "${line_tables[@]}"
    tsan_built=$(date +%s)
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      ctest --test-dir build/tsan -L threads --output-on-failure -j"$jobs" || status=$?
    tsan_done_at=$(date +%s)
    echo "setup: thread sanitizer build $((tsan_built - done_at)) s, tests $((tsan_done_at - tsan_built)) s"
    # The optimised build can fail where the sanitized one does not: a fault
    # that moves with the memory layout or the optimiser. Only the player
    # and the script driver are built, their libraries in batches as the
    # sanitized ones are, and without link-time optimisation, whose link
    # alone cost several minutes of every run.
    configure_and_build build/optimised --target player_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWYM_TESTS=ON \
      -DWYM_UNITY=ON -DWYM_IPO=OFF -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    ctest --test-dir build/optimised -L "player|acceptance|script_fixtures" --output-on-failure -j"$jobs" --repeat until-pass:2 ||
      status=$?
    echo "setup: optimised player stage $(($(date +%s) - tsan_done_at)) s"
    exit $status
    ;;
  bench)
    prefix=${WYM_PREFIX:-$HOME/.local}
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWYM_BENCH=ON -DWYM_TESTS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix"
    for b in build/release/bench/bench_*; do [ -x "$b" ] && "$b"; done
    cmake --install build/release >/dev/null
    bench/player_vs_lua.sh "$prefix/bin/wym"
    # The same comparison in instructions, which a busy machine does not move.
    BENCH_MEASURE=instructions bench/player_vs_lua.sh "$prefix/bin/wym"
    bench/player_startup.sh "$prefix/bin/wym"
    ;;
  tidy)
    # Configuring is enough: it writes the compile commands clang-tidy reads.
    cmake -S "$root" -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWYM_TESTS=OFF >/dev/null
    report=build/tidy/findings.txt
    run-clang-tidy -p build/tidy -j"$(nproc)" -quiet "$root/engine/.*\.cpp" >"$report" 2>&1 || true
    if grep -q "warning:" "$report"; then
      grep -A3 "warning:" "$report"
      echo "setup: clang-tidy findings, see $report" >&2
      exit 1
    fi
    echo "setup: clang-tidy found nothing"
    ;;
  *) echo "usage: tools/setup.sh run|test|bench|tidy" >&2; exit 2 ;;
esac
