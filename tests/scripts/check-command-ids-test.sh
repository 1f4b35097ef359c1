#!/usr/bin/env bash
# The command-number check against bare numbers planted one at a time in a
# copy of the sources and tests: the copy passes as it is, and fails with the
# check's message and the offending line once the number is in; a number
# that only contains or resembles one of them passes. The same for control
# numbers that an IDC_ constant names, looked up or numbered bare.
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

commands='BROKEN: a command number is written by its name of windowmodel/ResourceTables.h, never bare'
controls='BROKEN: a control is looked up and numbered by the name of its number, never bare'
# file | line planted | message of a refusal, or nothing where it passes
cases=(
    'view/Planted.cpp|constexpr int ID_TOOLING_STATISTIC = 32997;|commands'
    'resources/Planted.cpp|        {32997, [](QPainter& p) { Glyph(p, QStringLiteral("S")); }},|commands'
    'windowmodel/Planted.cpp|        items.push_back(Command(32997));|commands'
    'tests/view/PlantedTest.cpp|    Execute(57608);|commands'
    'tests/app/PlantedTest.cpp|    const std::vector<std::string> entries = {"33076", "-"};|commands'
    'app/Planted.h|// Quick links 1..5 are 33107..33111.|commands'
    'bench/Planted.cpp|    const float share = 32767.0f / 2;|'
    'pattern/Planted.cpp|    const int seed = 329970;|'
    'records/Planted.cpp|    const double x = 1.32997;|'
    'tests/editing/PlantedTest.cpp|    EXPECT_EQ(FindControl(&d, 1055), nullptr);|controls'
    'tests/tooling/PlantedTest.cpp|    qobject_cast<QAbstractButton*>(FindControl(main.m_pageRect, 1126))->click();|controls'
    'tooling/Planted.cpp|    m_pPicture = WithId(new QToolButton(this), 1102);|controls'
    'tests/view/PlantedTest.cpp|    const QWidget* saved = FindControl(&d,  1248 );|controls'
    'tests/tooling/PlantedTest.cpp|    FindControl(&d, CDialogDataRange::IDC_BY_TOOL_COLOR)->setFocus();|'
    'tests/tooling/PlantedTest.cpp|    FindControl(&d, ToolRangeDialog::IDC_FIRST_SHAPE + 3)->setFocus();|'
    'editing/Planted.cpp|    m_pNote = WithId(new QLabel(QStringLiteral("Note")), 4321);|'
    'view/Planted.cpp|    Find<QLabel>(&d, FindControlNumber(1055), 1055);|'
    'tests/app/PlantedTest.cpp|    FindControl(&d, 10556)->setFocus();|'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line refusal <<<"$entry"
    printf '%s\n' "$line" >"$work/$file"
    output=$(bash "$work/scripts/check-command-ids.sh" 2>&1)
    status=$?
    rm "$work/$file"
    if [ -n "$refusal" ]; then
        message=${!refusal}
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
