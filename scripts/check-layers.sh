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

sources=$(find platform records Tools pattern app windowmodel resources document view tooling library reports editing main.cpp \
               -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) 2>/dev/null | sort)
broken=0

# The includes of the files that FILES picks, as file:line:path:kind, kind being
# " for the project's own (quoted) headers and < for the system's.
includes_of() {
    local pick
    if [ "${1#!}" != "$1" ]; then pick=$(printf '%s\n' "$sources" | grep -vE "${1#!}")
    else pick=$(printf '%s\n' "$sources" | grep -E "$1"); fi
    [ -n "$pick" ] || return 0
    printf '%s\n' "$pick" | xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' |
        sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">].*/\1:\3:\2/'
}

report() {
    [ -n "$2" ] || return 0
    echo "BROKEN: $1"
    printf '%s\n' "$2" | awk -F: '{ print "    " $1 ":" $2 ": #include " $3 }'
    broken=1
}

never() { report "$3" "$(includes_of "$1" | awk -F: -v re="^($2)" '$3 ~ re')"; }
only() { report "$3" "$(includes_of "$1" | awk -F: -v re="^($2)" '$4 == "\"" && $3 ~ /\// && $3 !~ re')"; }

# The core, bottom up: each folder includes only itself and the folders below it, and never Qt.
only  '^platform/core/' 'platform/core/'                                    'platform/core includes nothing of the project above it'
only  '^records/'       'platform/core/|records/'                          'records include only platform/core'
only  '^Tools/'         'platform/core/|records/|Tools/'                   'Tools include only platform/core and records'
only  '^pattern/'       'platform/core/|records/|Tools/|pattern/'          'pattern includes only the core below it'
only  '^app/core/'      'platform/core/|records/|Tools/|pattern/|app/core/' 'app/core includes only the core below it'
never '^(platform/core|records|Tools|pattern|app/core)/' 'Q[A-Za-z]+$|Qt|opencv2/highgui' 'the core never includes Qt'
only  '^platform/qt/'   'platform/core/|platform/qt/'                      'platform/qt includes only platform/core'

# The window code, bottom up: the Qt-free models that the window folders share,
# the shared Qt resources, the document, the subsystems, and the shell app/ on
# top, included by nothing but main.cpp (and the tests).
never '^windowmodel/' 'Q[A-Za-z]+$|Qt|app/[^/]+$|resources/|document/|tooling/|reports/|library/' 'the shared window models include no Qt, nothing of the shell, the resources, the document, tooling/, reports/ or library/ (editing/ and view/ still: the edit records and the view commands)'
only  '^resources/' 'platform/|windowmodel/|resources/'                   'the shared Qt resources include only the platform and the shared window models'
never '!^(app/|main\.cpp$)' 'app/[^/]+$' 'nothing outside app/ includes a header of app/ (app/core aside)'
never '^document/'       'view/|tooling/|library/|reports/'            'the document includes none of the subsystems above it'
never '^editing/'        'view/'                                         'editing/ includes nothing of view/'
never '^(tooling|reports)/' 'view/VelmoraView\.h$'                          'tooling/ and reports/ do not include the view'
never '^reports/'        'view/|document/|app/[^/]+$'                    'reports/ include nothing of the view, the document or the shell'

exit $broken
