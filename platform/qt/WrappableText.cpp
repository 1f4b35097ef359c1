/*
 * Copies a text run by run, blanks unchanged, and puts zero-width spaces into runs of more than 30
 * characters.
 */
#include "WrappableText.h"

#include <QTextBoundaryFinder>

namespace {

// The longest run of characters without a blank that wraps only at blanks.
constexpr qsizetype kLongestWord = 30;

QString BreakableAnywhere(const QString& run) {
    QString breakable;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
    qsizetype from = 0;
    // toNextBoundary gives -1 past the end, which stops the loop.
    for (qsizetype to = graphemes.toNextBoundary(); to > from; to = graphemes.toNextBoundary()) {
        // No break before the first grapheme: a run of 31 plain letters gains 30 break characters,
        // 61 in all.
        if (from > 0) breakable += QChar(0x200B);
        breakable += run.mid(from, to - from);
        from = to;
    }
    return breakable;
}

}  // namespace

QString WrappableText(const QString& text) {
    QString wrappable;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const QString run = text.mid(i, end - i);
        wrappable += run.size() > kLongestWord ? BreakableAnywhere(run) : run;
        for (; end < text.size() && text[end].isSpace(); ++end) wrappable += text[end];
        i = end;
    }
    return wrappable;
}
