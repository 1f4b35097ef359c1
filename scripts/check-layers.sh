#!/usr/bin/env bash
# Holds the one-way layering of the sources: each rule below is one line that
# names the files it covers and the includes they must not have. Prints every
# include that breaks a rule and fails when there is one.
#   never FILES INCLUDES WHY   files matching FILES include nothing matching INCLUDES
#   only  FILES INCLUDES WHY   files matching FILES include (with a folder) only what matches INCLUDES
# FILES and INCLUDES are extended regular expressions over paths from the top
# of the repository; FILES may start with '!' to cover every other file.
set -u
cd "$(dirname "$0")/.." || exit 2

folders='platform outlines records Tools pattern datafiles app history windowmodel resources document view tooling library reports editing'
sources=$(find $folders main.cpp -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) 2>/dev/null | sort)
broken=0

# Every include of the sources, as file:line:path:kind, kind being " for a
# quoted header, > for a header of the project's folders written in angle
# brackets (<view/ViewFrame.h>), and < for the system's.
all_includes=$(printf '%s\n' "$sources" | xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
    sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*/\1:\3:\2/' |
    awk -F: -v OFS=: -v own="^(${folders// /|})/" '$4 == "<" && $3 ~ own { $4 = ">" } { print }')

# The includes of the files that FILES picks.
includes_of() {
    [ -n "$all_includes" ] || return 0
    local files=${1#!} other=0
    [ "$files" != "$1" ] && other=1
    printf '%s\n' "$all_includes" | FILES=$files awk -F: -v other=$other '($1 ~ ENVIRON["FILES"]) != other'
}

report() {
    [ -n "$2" ] || return 0
    echo "BROKEN: $1"
    printf '%s\n' "$2" | awk -F: '{ print "    " $1 ":" $2 ": #include " ($4 == "\"" ? "\"" $3 "\"" : "<" $3 ">") }'
    broken=1
}

# The project's own includes are the quoted ones and those of its folders in
# angle brackets, however they are written.
never() { report "$3" "$(includes_of "$1" | awk -F: -v re="^($2)" '$3 ~ re')"; }
only() { report "$3" "$(includes_of "$1" | awk -F: -v re="^($2)" '$4 != "<" && $3 ~ /\// && $3 !~ re')"; }

# An include names its header from the top of the repository or beside the
# file: one that climbs with ".." would slip past every rule below.
report 'no include climbs with ".."' "$(includes_of '.' | awk -F: 'index($3, "..")')"

# The core, bottom up: each folder includes only itself and the folders below it, and never Qt.
only  '^platform/core/' 'platform/core/'                                    'platform/core includes nothing of the project above it'
only  '^outlines/'      'platform/core/|outlines/'                         'the outlines include only platform/core'
only  '^records/'       'platform/core/|outlines/|records/'                'records include only platform/core and the outlines'
only  '^Tools/'         'platform/core/|outlines/|records/|Tools/'         'Tools include only platform/core, the outlines and records'
only  '^pattern/'       'platform/core/|outlines/|records/|Tools/|pattern/' 'pattern includes only the core below it'
only  '^datafiles/'     'platform/core/|outlines/|records/|Tools/|pattern/|datafiles/' 'the data files include only the core below them'
never '^(platform/core|outlines|records|Tools|pattern|datafiles)/' 'Q[A-Za-z]+$|Qt|opencv2/highgui' 'the core never includes Qt'
only  '^platform/qt/'   'platform/core/|platform/qt/'                      'platform/qt includes only platform/core'

# The window code, bottom up: the Qt-free models that the window folders share,
# the shared Qt resources, the document, the subsystems, and the shell app/ on
# top, included by nothing but main.cpp (and the tests).
only  '^history/'   'platform/core/|outlines/|records/|Tools/|history/'            'the history records include only the core below them'
never '^history/'   'Q[A-Za-z]+$|Qt'                                     'the history records include no Qt'
never '^windowmodel/' 'Q[A-Za-z]+$|Qt|app/|resources/|document/|view/|tooling/|reports/|library/|editing/' 'the shared window models include no Qt and nothing of the folders above them'
only  '^resources/' 'platform/|windowmodel/|resources/'                   'the shared Qt resources include only the platform and the shared window models'
never '!^(app/|main\.cpp$)' 'app/' 'nothing outside app/ includes anything of app/'
inner=$(printf '%s\n' "$sources" | grep -E '^app/[^/]+/')
if [ -n "$inner" ]; then
    echo "BROKEN: the shell app/ holds no folder of code: what lies below it has a folder of its own"
    printf '    %s\n' $inner
    broken=1
fi
never '^document/'       'editing/|view/|tooling/|library/|reports/'   'the document includes none of the subsystems above it'
never '^editing/'        'view/|tooling/|library/|reports/|document/'  'editing/ includes nothing of view/ nor of the other subsystems or the document'
never '^view/'           'tooling/|library/|editing/(Dialog|ImagingPages|ParameterDialog)' 'the view includes no widget of the other subsystems: it reaches their pages through the frame'
never '^(tooling|reports)/' 'view/VelmoraView\.h$'                          'tooling/ and reports/ do not include the view'
never '^reports/'        'view/|document/|app/'                          'reports/ include nothing of the view, the document or the shell'
never '^tooling/'        'view/|editing/|library/|reports/'            'the tooling page includes none of the other subsystems'
never '^library/'        'view/|editing/|tooling/|reports/|document/'  'the library editors include none of the other subsystems nor the document'

# The frame interfaces (the headers named ...Frame.h of the folders below the
# shell, and the finder of the active view) hand the subsystems plain values,
# never a window of the shell: outside their comments they name no Qt class,
# nor a class of ours built on a Qt widget, straight or through another of
# ours. QObject and Qt's item models and delegates are no widgets.
frame_interfaces='^(pattern|document|editing|view|tooling|library|reports)/[A-Za-z]+Frame\.h$|^platform/qt/PanelMessages\.h$'
widgets=$(printf '%s\n' "$sources" | grep '\.h$' | xargs sed 's#//.*##' | tr '\n' ' ' |
    grep -oE 'class[[:space:]]+[A-Za-z_][A-Za-z_0-9]*([[:space:]]+final)?[[:space:]]*:[^{;]*\{' |
    sed -E 's/^class[[:space:]]+([A-Za-z_0-9]+)([[:space:]]+final)?[[:space:]]*:/\1 /; s/[{,]/ /g' |
    awk '{ bases[$1] = $0 }
         function widget(name) { return name ~ /^Q[A-Z]/ && name !~ /^(QObject|Q[A-Za-z]*(Model|Delegate))$/ || (name in ours) }
         END {
             do {
                 grown = 0
                 for (c in bases) if (!(c in ours)) {
                     n = split(bases[c], b, " ")
                     for (i = 2; i <= n; i++) if (widget(b[i])) { ours[c] = 1; grown = 1; break }
                 }
             } while (grown)
             for (c in ours) printf "|%s", c
         }')
named=$(printf '%s\n' "$sources" | grep -E "$frame_interfaces" | xargs -r awk -v re="(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z]*$widgets)([^A-Za-z0-9_]|$)" '
        { code = $0; sub(/\/\/.*/, "", code) }
        code ~ re { line = $0; sub(/^[[:space:]]+/, "", line); print "    " FILENAME ":" FNR ": " line }')
if [ -n "$named" ]; then
    echo "BROKEN: the frame interfaces name no widget: they speak in plain values"
    printf '%s\n' "$named"
    broken=1
fi

# No two folders include each other, straight or round a loop: the folders'
# include graph (platform/core and platform/qt counted apart from their
# parent) has no cycle.
edges=$(includes_of '.' | awk -F: '
        function folder(path) {
            if (match(path, /^(platform\/core|platform\/qt)\//)) return substr(path, 1, RLENGTH - 1)
            return path ~ /\// ? substr(path, 1, index(path, "/") - 1) : "main"
        }
        $4 != "<" && $3 ~ /\// && folder($1) != folder($3) { print folder($1) " " folder($3) }' | sort -u)
if ! printf '%s\n' "$edges" | tsort >/dev/null 2>&1; then
    loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null | sed -nE 's/^tsort: ([^ ]+)$/\1/p' | sort -u | tr '\n' ' ')
    echo "BROKEN: no two folders include each other, straight or round a loop"
    printf '%s\n' "$edges" | awk -v loop=" $loop" 'index(loop, " " $1 " ") && index(loop, " " $2 " ") { print "    " $1 " includes " $2 }'
    broken=1
fi

exit $broken
