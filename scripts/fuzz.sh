#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the file readers with clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-fuzz/), then runs
# each one for the given number of seconds, one after the other.
#
#   bash scripts/fuzz.sh [seconds per harness, default 60] [reader ...]
#
# Readers are the names in tests/fuzz/CMakeLists.txt (record_tool, dxf, ...);
# none means all of them. Each harness starts from its corpus in
# tests/fuzz/corpus/<reader>/ and keeps the inputs it finds in
# build-fuzz/corpus/<reader>/; an input that finds a fault is written to
# build-fuzz/findings/<reader>/. Once the reader is fixed, copy that input into
# tests/fuzz/corpus/<reader>/ so the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true

cxx="$(command -v clang++ || command -v clang++-14 || true)"
cc="$(command -v clang || command -v clang-14 || true)"
if [[ -z "$cxx" || -z "$cc" ]]; then
    echo "clang is not installed: the harnesses need clang with libFuzzer (apt-get install clang)" >&2
    exit 1
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DVELMORA_BUILD_FUZZ=ON -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzzers

if [[ $# -eq 0 ]]; then
    readers=()
    for folder in tests/fuzz/corpus/*/; do readers+=("$(basename "$folder")"); done
else
    readers=("$@")
fi

# The stores write their files through fsync: on a memory file system that
# costs nothing, and the harnesses run many times faster.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

failed=()
for reader in "${readers[@]}"; do
    mkdir -p "build-fuzz/corpus/$reader" "build-fuzz/findings/$reader"
    echo "== $reader: $seconds s"
    # -timeout: one input taking 10 s counts as a reader that does not end;
    # -rss_limit_mb: a reader that allocates beyond its file fails here.
    if ! "build-fuzz/tests/fuzz/fuzz_$reader" "build-fuzz/corpus/$reader" "tests/fuzz/corpus/$reader" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$reader/" 2>"build-fuzz/$reader.log"; then
        failed+=("$reader")
    fi
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)" "build-fuzz/$reader.log" || true
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "faults found by: ${failed[*]} (see build-fuzz/<reader>.log and build-fuzz/findings/)" >&2
    exit 1
fi
echo "no faults found"
