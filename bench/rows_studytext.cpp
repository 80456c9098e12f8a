// The study text in the reader on the imported KJV: a chapter with every kind shown against the
// same chapter plain, a kind toggled from the View menu with the passage drawn again, and a
// note's popup under the pointer.

#include "bench_rows.h"
#include "reader/widgets/main_window.h"
#include "reader/widgets/note_popup.h"
#include "reader/widgets/reader_view.h"
#include "reference/verse_document.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

const StudyDisplay every_kind{true, true, true, true, true};

void need_marks(Session &s)
{
    if (!s.has_file(u"KJV_marks.json"_s))
        throw Skip{u"no KJV_marks.json in %1 (run orvane-import)"_s.arg(s.data_dir())};
}

std::function<void(BibleReaderApp &)> show_chapter(const QString &book, int chapter)
{
    return [book, chapter](BibleReaderApp &r) { r.model().display_passage(book, chapter); };
}

// The chapter shown with `display`, from another passage, so each sample draws it afresh.
Probe chapter_shown(Session &s, const QString &book, int chapter, StudyDisplay display)
{
    return timed(
        [&s, book, chapter] { s.fill_view(book, show_chapter(book, chapter)); },
        [&s, display] {
            need_marks(s);
            s.ensure_version(u"KJV"_s);
            s.reader().set_study_display(display);
            s.reader().model().display_passage(u"Genesis"_s, 1);
        });
}

// "Words of Jesus in Red" chosen from the View menu over the chapter shown with the other kinds,
// until the view is painted again.
Probe toggle_redrawn(Session &s, const QString &book, int chapter)
{
    return timed(
        [&s] {
            s.fill_view(u"the toggle"_s, [](BibleReaderApp &r) {
                r.findChild<QAction *>(u"words_of_jesus_action"_s)->trigger();
            });
        },
        [&s, book, chapter] {
            need_marks(s);
            s.ensure_version(u"KJV"_s);
            StudyDisplay display = every_kind;
            display.words_of_jesus = false;
            s.reader().set_study_display(display);
            s.fill_view(book, show_chapter(book, chapter));
        });
}

void pointer_to(ReaderView *view, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

} // namespace

void add_study_text_rows(Registry &registry, Session &s)
{
    registry.add({.key = u"study_text_chapter_john3"_s,
                  .name = u"John 3 shown with every kind of study text, against it plain"_s,
                  .measure = chapter_shown(s, u"John"_s, 3, every_kind),
                  .floor = chapter_shown(s, u"John"_s, 3, {}),
                  .goal = Goal::ratio(1.2)});
    registry.add({.key = u"study_text_chapter_psalm119"_s,
                  .name = u"Psalm 119 shown with every kind of study text, against it plain"_s,
                  .measure = chapter_shown(s, u"Psalms"_s, 119, every_kind),
                  .floor = chapter_shown(s, u"Psalms"_s, 119, {}),
                  .goal = Goal::ratio(1.2)});
    registry.add({.key = u"study_text_toggle_john3"_s,
                  .name = u"View -> Words of Jesus in Red over John 3, passage painted again"_s,
                  .measure = toggle_redrawn(s, u"John"_s, 3),
                  .goal = Goal::absolute(30)});
    registry.add({.key = u"study_text_toggle_psalm119"_s,
                  .name = u"View -> Words of Jesus in Red over Psalm 119, passage painted again"_s,
                  .measure = toggle_redrawn(s, u"Psalms"_s, 119),
                  .goal = Goal::absolute(150)});

    // Where Genesis 2's first note stands in the view, found before the samples.
    const auto marker = std::make_shared<QPoint>();
    registry.add(
        {.key = u"study_text_note_popup"_s,
         .name = u"pointer over a note's marker (Genesis 2), popup painted"_s,
         .measure = timed(
             [&s, marker] {
                 auto *view = s.reader().findChild<ReaderView *>(u"text_widget"_s);
                 pointer_to(view, *marker);
                 NotePopup *popup = view->note_popup_window();
                 if (!popup || !popup->isVisible())
                     throw Skip{u"no popup over the marker"_s};
                 popup->repaint();
             },
             [&s, marker] {
                 need_marks(s);
                 s.ensure_version(u"KJV"_s);
                 s.reader().set_study_display(every_kind);
                 s.fill_view(u"Genesis 2"_s, show_chapter(u"Genesis"_s, 2));
                 auto *view = s.reader().findChild<ReaderView *>(u"text_widget"_s);
                 const int at = int(view->document()->toPlainText().indexOf(NOTE_MARKER));
                 if (at < 0)
                     throw Skip{u"Genesis 2 shows no note's marker"_s};
                 QTextCursor cursor(view->document());
                 cursor.setPosition(at);
                 *marker = view->cursorRect(cursor).center();
                 // Away from the marker first, so each sample opens the popup afresh.
                 pointer_to(view, QPoint(view->viewport()->width() / 2, marker->y() + 60));
             }),
         .goal = Goal::absolute(16)});
}

} // namespace orvane::bench
