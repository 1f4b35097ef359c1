#!/usr/bin/env bash
# Holds that every command and status-bar number of the program is written
# once, as a named constant of windowmodel/ResourceTables.h, and everywhere
# else (sources, tests, benchmarks) by its name. Prints each number of five
# digits named there that stands bare in another file, comments and strings
# included (not as the digits of a longer number or a decimal fraction), and
# fails when there is one. The smaller resource and bar numbers are left out:
# they cannot be told from any other small number.
set -u
cd "$(dirname "$0")/.." || exit 2

header=windowmodel/ResourceTables.h
eval "$(grep -m1 '^folders=' scripts/check-layers.sh)"
numbers=$(sed -nE 's/^constexpr int ID_[A-Z0-9_]+ = ([0-9]{5});.*/\1/p' "$header" | sort -u | paste -sd'|')
if [ -z "$numbers" ]; then
    echo "BROKEN: $header names no command number"
    exit 2
fi

bare=$(find $folders main.cpp tests bench -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) 2>/dev/null |
    sort | grep -vxF "$header" |
    xargs grep -HnP "(?<!\\w)(?<!\\d\\.)($numbers)(?!\\w)(?!\\.\\d)")
if [ -n "$bare" ]; then
    echo "BROKEN: a command number is written by its name of $header, never bare"
    printf '%s\n' "$bare" | sed 's/^/    /'
    exit 1
fi
exit 0
