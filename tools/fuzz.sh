#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# included) into build-fuzz/ and runs each for the given number of seconds, seeded from
# tests/fixtures and data/. The corpus each run grows is kept in build-fuzz/corpus/<harness>.
#   tools/fuzz.sh [SECONDS] [HARNESS...]     (default: 60 seconds, every harness)
# Inputs that break a harness are saved as build-fuzz/crash-* and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
all=(collection_fuzzer move_text_fuzzer key_file_fuzzer settings_file_fuzzer line_reader_fuzzer
     png_skin_fuzzer)
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then harnesses=("${all[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDREVALON_SANITIZE=ON -DDREVALON_FUZZ=ON -DDREVALON_ENGINE_ONLY=ON -DDREVALON_BENCH=OFF \
    >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers

# The seeds of each harness, gathered into build-fuzz/seeds/<harness>.
seed_sources() {
    case "$1" in
        collection_fuzzer | line_reader_fuzzer)
            echo tests/fixtures/collections/* data/OriginalRemixed.xsb ;;
        key_file_fuzzer) echo tests/fixtures/keys/* ;;
        settings_file_fuzzer) echo tests/fixtures/settings/* ;;
        png_skin_fuzzer) echo data/*.png data/skins/*.png ;;
    esac
}

gather_seeds() {
    local folder=build-fuzz/seeds/$1
    mkdir -p "$folder"
    # The move seeds are the solutions of the bundled levels: a byte choosing the level, then
    # its moves.
    if [ "$1" = move_text_fuzzer ]; then
        while read -r level moves; do
            printf "\\x$(printf %02x $((level - 1)))%s" "$moves" >"$folder/level-$level"
        done <tests/fixtures/original_remixed_solutions.txt
    fi
    for source in $(seed_sources "$1"); do cp "$source" "$folder/"; done
    echo "$PWD/$folder"
}

status=0
for harness in "${harnesses[@]}"; do
    program=$PWD/build-fuzz/bin/$harness
    if [ ! -x "$program" ]; then
        echo "$harness: not built" >&2
        status=1
        continue
    fi
    corpus=$PWD/build-fuzz/corpus/$harness
    mkdir -p "$corpus"
    seeds=$(gather_seeds "$harness")
    log=build-fuzz/$harness.log
    # Run inside build-fuzz, where libFuzzer leaves the input of a failure.
    if ! (cd build-fuzz && "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 "$corpus" "$seeds") >"$log" 2>&1; then
        echo "$harness: FAILED, see $log" >&2
        status=1
        continue
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    echo "$harness: $runs runs in $seconds s"
done
exit $status
