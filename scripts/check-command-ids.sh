#!/usr/bin/env bash
# Holds that every command and status-bar number of the program is written
# once, as a named constant of windowmodel/ResourceTables.h, and everywhere
# else (sources, tests, benchmarks) by its name. Prints each number of five
# digits named there that stands bare in another file, comments and strings
# included (not as the digits of a longer number or a decimal fraction), and
# fails when there is one. The smaller resource and bar numbers are left out:
# they cannot be told from any other small number.
#
# Holds too that a control is looked up (FindControl) and numbered (WithId)
# by the name of its number: a bare number there that some dialog, page or
# table names as an IDC_ constant fails. Which dialog a call means cannot be
# told from its text, so any such name counts; numbers no IDC_ constant holds
# (a dialog's own labels) pass. The tests' own lookup helpers (Edit, EditOf,
# Find<...> and the like) differ from file to file and share their names with
# other functions, so bare numbers passed to them are not caught here.
set -u
cd "$(dirname "$0")/.." || exit 2

header=windowmodel/ResourceTables.h
eval "$(grep -m1 '^folders=' scripts/check-layers.sh)"
numbers=$(sed -nE 's/^constexpr int ID_[A-Z0-9_]+ = ([0-9]{5});.*/\1/p' "$header" | sort -u | paste -sd'|')
if [ -z "$numbers" ]; then
    echo "BROKEN: $header names no command number"
    exit 2
fi

files=$(find $folders main.cpp tests bench -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) 2>/dev/null | sort)
status=0

bare=$(printf '%s\n' "$files" | grep -vxF "$header" |
    xargs grep -HnP "(?<!\\w)(?<!\\d\\.)($numbers)(?!\\w)(?!\\.\\d)")
if [ -n "$bare" ]; then
    echo "BROKEN: a command number is written by its name of $header, never bare"
    printf '%s\n' "$bare" | sed 's/^/    /'
    status=1
fi

# Every number an IDC_ constant holds, alone or in a list of them.
controls=$(printf '%s\n' "$files" |
    xargs perl -0777 -ne 'while (/\bIDC_\w+\s*=\s*(\{[^}]*\}|\d+)/g) { print "$_\n" for $1 =~ /\b(\d+)\b/g }' |
    sort -un | paste -sd'|')
if [ -z "$controls" ]; then
    echo "BROKEN: no IDC_ constant names a control number"
    exit 2
fi
# The call's last argument is the number; the arguments before it may hold
# calls of their own.
lookups=$(printf '%s\n' "$files" |
    xargs grep -HnP "\\b(?:FindControl|WithId)\\s*\\((?:[^()]|(\\((?:[^()]|(?1))*\\)))*?,\\s*(?:$controls)\\s*\\)")
if [ -n "$lookups" ]; then
    echo "BROKEN: a control is looked up and numbered by the name of its number, never bare"
    printf '%s\n' "$lookups" | sed 's/^/    /'
    status=1
fi
exit $status
