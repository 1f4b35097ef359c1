#pragma once
// Text that wraps within a box, a tooltip or a label of limited width: Qt
// breaks a line only where the text allows a break (at a blank, after some
// punctuation), so a long run without one, such as a long file name, would
// run past the edge.

#include <QString>

// The text with a zero-width space, a break opportunity that shows nothing,
// between each two characters (whole graphemes) of every run without blanks
// longer than a word; it reads and shows as the text itself.
QString WrappableText(const QString& text);
