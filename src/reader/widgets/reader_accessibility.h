#pragma once

#include <QString>

class QPlainTextEdit;
class QTextBlock;

namespace orvane {

// What a screen reader is told of one paragraph of the reader's view: a verse as its reference, a
// full stop and its words ("John 3:16. For God so loved..."), without raised Strong's numbers;
// any other paragraph (a heading, the list of books) as it reads.
QString spoken_block(const QTextBlock &block);

// Lets the keyboard move a caret through `view` (and select with Shift, for read-aloud and
// copying), and each time the caret enters another paragraph, tells a screen reader that
// paragraph as spoken_block() reads it, through the view's accessible description and its
// change event. A passage is then heard verse by verse as the arrows move through it, not as one
// unbroken document.
void speak_verse_by_verse(QPlainTextEdit *view);

} // namespace orvane
