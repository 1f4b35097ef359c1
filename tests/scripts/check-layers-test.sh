#!/usr/bin/env bash
# The layering check against lines planted one at a time in a copy of the
# sources (an include, or a name in a frame interface): the copy passes as it
# is, and fails with the rule's message and the offending line (or the
# folders of the loop) once the line is in. A file that exists gets the line
# first and is put back afterwards.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$top/scripts/check-layers.sh" "$work/scripts/"
eval "$(grep -m1 '^folders=' "$top/scripts/check-layers.sh")"
for entry in $folders main.cpp; do
    cp -r "$top/$entry" "$work/"
done

failed=0
if ! output=$(bash "$work/scripts/check-layers.sh" 2>&1); then
    printf 'FAIL: the unchanged copy is refused:\n%s\n' "$output"
    exit 1
fi

# file | planted line | the rule's message | a line of the report that names it
cases=(
    'tooling/Planted.cpp|#include "../view/ViewFrame.h"|no include climbs with ".."|    tooling/Planted.cpp:1: #include "../view/ViewFrame.h"'
    'records/Planted.h|#include "../platform/core/MessageSink.h"|no include climbs with ".."|    records/Planted.h:1: #include "../platform/core/MessageSink.h"'
    'view/Planted.cpp|#  include <../tooling/PerfpatternPages.h>|no include climbs with ".."|    view/Planted.cpp:1: #include <../tooling/PerfpatternPages.h>'
    'records/Planted.cpp|#include <pattern/TaldorPerf.h>|records include only platform/core and the outlines|    records/Planted.cpp:1: #include <pattern/TaldorPerf.h>'
    'outlines/Planted.cpp|#include "records/ToolDatabase.h"|the outlines include only platform/core|    outlines/Planted.cpp:1: #include "records/ToolDatabase.h"'
    'datafiles/Planted.cpp|#include <windowmodel/VelmoraDocData.h>|the data files include only the core below them|    datafiles/Planted.cpp:1: #include <windowmodel/VelmoraDocData.h>'
    'tooling/Planted.cpp|#include "app/MainFrame.h"|nothing outside app/ includes anything of app/|    tooling/Planted.cpp:1: #include "app/MainFrame.h"'
    'platform/qt/Planted.h|#include <resources/Artwork.h>|platform/qt includes only platform/core|    platform/qt/Planted.h:1: #include <resources/Artwork.h>'
    'app/core/Planted.cpp|#include "records/ToolDatabase.h"|the shell app/ holds no folder of code: what lies below it has a folder of its own|    app/core/Planted.cpp'
    'view/Planted.cpp|#include <app/help/HelpIndex.h>|no two folders include each other, straight or round a loop|    view includes app'
    'view/ViewFrame.h|    virtual QProgressBar* GetProgressCtrl() const = 0;|the frame interfaces name no widget: they speak in plain values|    view/ViewFrame.h:1: virtual QProgressBar* GetProgressCtrl() const = 0;'
    'platform/qt/PanelMessages.h|class ColorButton;|the frame interfaces name no widget: they speak in plain values|    platform/qt/PanelMessages.h:1: class ColorButton;'
    'reports/PlantedFrame.h|    CTabImageDlg* page;|the frame interfaces name no widget: they speak in plain values|    reports/PlantedFrame.h:1: CTabImageDlg* page;'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file include message line <<<"$entry"
    folder=$(dirname "$work/$file")
    fresh=0
    [ -d "$folder" ] || { mkdir -p "$folder"; fresh=1; }
    if [ -e "$work/$file" ]; then
        mv "$work/$file" "$work/kept"
        { printf '%s\n' "$include"; cat "$work/kept"; } >"$work/$file"
    else
        printf '%s\n' "$include" >"$work/$file"
    fi
    output=$(bash "$work/scripts/check-layers.sh" 2>&1)
    status=$?
    if [ -e "$work/kept" ]; then mv "$work/kept" "$work/$file"; else rm "$work/$file"; fi
    [ $fresh -eq 0 ] || rmdir "$folder"
    if [ $status -eq 0 ] || ! grep -qxF "BROKEN: $message" <<<"$output" || ! grep -qxF "$line" <<<"$output"; then
        printf 'FAIL: %s in %s: status %d, expected "%s" and "%s", got:\n%s\n' "$include" "$file" $status "$message" "$line" "$output"
        failed=1
    fi
done
exit $failed
