#pragma once

#include "scripture/verse.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QString>

namespace orvane::bench {

// The floor window: what any Qt program with the reader's kind of text view pays to appear.
struct BareWindow
{
    QMainWindow window;
    QPlainTextEdit *view = new QPlainTextEdit;
    BareWindow()
    {
        window.setCentralWidget(view);
        window.setGeometry(100, 100, 1024, 750);
    }
};

// The least a loader can do: the bytes of the file, parsed by simdjson straight into the verse
// records the reader keeps. Both shapes of version file are read. Throws std::runtime_error
// with the library's reason when it cannot.
VerseList simdjson_verse_records(const QString &path);

// The reader's home page without its colours: a heading, the testaments and a link a book.
QString home_page_html();

} // namespace orvane::bench
