#!/usr/bin/env bash
# The command-number check against bare numbers planted one at a time in a
# copy of the sources and tests: the copy passes as it is, and fails with the
# check's message and the offending line once the number is in; a number
# that only contains or resembles one of them passes.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$top/scripts/check-command-ids.sh" "$top/scripts/check-layers.sh" "$work/scripts/"
eval "$(grep -m1 '^folders=' "$top/scripts/check-layers.sh")"
for entry in $folders main.cpp tests bench; do
    cp -r "$top/$entry" "$work/"
done

failed=0
if ! output=$(bash "$work/scripts/check-command-ids.sh" 2>&1); then
    printf 'FAIL: the unchanged copy is refused:\n%s\n' "$output"
    exit 1
fi

message='BROKEN: a command number is written by its name of windowmodel/ResourceTables.h, never bare'
# file | line planted | refused (1) or passed (0)
cases=(
    'view/Planted.cpp|constexpr int ID_TOOLING_STATISTIC = 32997;|1'
    'resources/Planted.cpp|        {32997, [](QPainter& p) { Glyph(p, QStringLiteral("S")); }},|1'
    'windowmodel/Planted.cpp|        items.push_back(Command(32997));|1'
    'tests/view/PlantedTest.cpp|    Execute(57608);|1'
    'tests/app/PlantedTest.cpp|    const std::vector<std::string> entries = {"33076", "-"};|1'
    'app/Planted.h|// Quick links 1..5 are 33107..33111.|1'
    'bench/Planted.cpp|    const float share = 32767.0f / 2;|0'
    'pattern/Planted.cpp|    const int seed = 329970;|0'
    'records/Planted.cpp|    const double x = 1.32997;|0'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line refused <<<"$entry"
    printf '%s\n' "$line" >"$work/$file"
    output=$(bash "$work/scripts/check-command-ids.sh" 2>&1)
    status=$?
    rm "$work/$file"
    if [ "$refused" = 1 ]; then
        if [ $status -eq 0 ] || ! grep -qxF "$message" <<<"$output" || ! grep -qxF "    $file:1:$line" <<<"$output"; then
            printf 'FAIL: %s in %s: status %d, expected "%s" and the line, got:\n%s\n' "$line" "$file" $status "$message" "$output"
            failed=1
        fi
    elif [ $status -ne 0 ]; then
        printf 'FAIL: %s in %s is refused:\n%s\n' "$line" "$file" "$output"
        failed=1
    fi
done
exit $failed
