// The topical Bible, the dictionary and the commentary viewer over the imported files: a topic
// click, the opening of each window, an entry's first showing, a keystroke in the dictionary's
// filter, the commentary's listing, its longest page and a page of 500 KB extracted and shown.

#include "bench_rows.h"
#include "reference/bible_dictionary.h"
#include "reference/bible_topical.h"
#include "reference/commentary_pages.h"
#include "reference/html_viewer.h"
#include "reference/topical_topics.h"
#include "scripture/version_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <gumbo.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// What the rows share, filled by whichever row needs it first. Members are destroyed in reverse
// order, so a window goes before the folder it was opened on; keep the folders above their
// windows.
struct WorksBench
{
    QTemporaryDir folder;
    std::unique_ptr<BibleTopical> topical;
    // A plain index into the topic tree's model: it holds only while that window lives and its
    // model is not changed.
    QModelIndex love;
    std::unique_ptr<BibleDictionary> dictionary;
    QStringList unshown; // headwords whose verses are not worked out yet
    QString longest_page;
    QString long_html;
    QTemporaryDir pages; // the viewer's folder: the long page only
    std::unique_ptr<HTMLViewer> viewer;
};

// One document: the longest page's body repeated to 500 KB, made at the first call.
const QString &long_page(Session &s, WorksBench &bench)
{
    // The result is a reference into the bench, valid as long as the bench; the long page is built
    // once.
    if (!bench.long_html.isEmpty())
        return bench.long_html;
    const CommentaryPage page = read_commentary_page(s.data_dir(), u"Psalms 119"_s);
    if (page.html.isEmpty())
        throw Skip{u"no Psalms_119.htm in the data folder"_s};
    const qsizetype body = page.html.indexOf(u"<body>"_s);
    const qsizetype end = page.html.lastIndexOf(u"</body>"_s);
    // A missing closing tag gives -1, which is below any opening tag found, so the second test
    // covers it as well as tags in the wrong order.
    if (body < 0 || end < body)
        throw Skip{u"Psalms_119.htm has no body"_s};
    // 6 is the length of the opening tag. With that tag at 100 and the closing one at 1100, the
    // content is the 994 characters from 106 on, and the head kept in front is the first 106.
    const QString content = page.html.mid(body + 6, end - body - 6);
    QString html = page.html.left(body + 6);
    // Whole bodies are added until the text reaches 512,000 characters, so it ends a little above.
    // With a head of 106 and a body of 994, 515 copies give 106 + 511,910 = 512,016. The size
    // counts UTF-16 units; the UTF-8 form is longer where the text is not ASCII.
    while (html.size() < 500 * 1024)
        html += content;
    html += page.html.mid(end);
    bench.long_html = html;
    return bench.long_html;
}

// The parser alone, as a program that uses it plainly does: parse, then free the tree.
void gumbo_only(const QByteArray &utf8)
{
    // The tree points into the bytes it was parsed from, so utf8 must live until the tree is
    // freed. Parsing and freeing take the same options, since these carry the allocator.
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                   static_cast<size_t>(utf8.size()));
    keep(qsizetype(output->document->v.document.children.length));
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

// Lays the whole view out and paints it once, as the user waits for it.
void settle(QTextEdit *view)
{
    // Asking for the size makes Qt finish the layout of the whole document, which it would
    // otherwise do in steps.
    keep(qsizetype(view->document()->size().height()));
    // repaint paints before it returns, where update would only post a request. It does nothing on
    // a hidden widget, so the window must be shown first.
    view->viewport()->repaint();
}

} // namespace

void add_reference_work_rows(Registry &registry, Session &session)
{
    // The rows run after the function has returned. They hold the Session by reference and the
    // bench by a shared pointer, so the caller must keep the Session alive for them.
    Session &s = session;
    const auto bench = std::make_shared<WorksBench>();
    // Links the named files into the bench folder, where the windows look for them. Links already
    // present are left alone, so several rows can name the same KJV.json; a name missing from the
    // data folder skips the row.
    const auto link = [&s, bench](const QStringList &names) {
        for (const QString &name : names) {
            if (!s.has_file(name))
                throw Skip{u"no %1 in the data folder (run orvane-import)"_s.arg(name)};
            const QString target = QDir(bench->folder.path()).filePath(name);
            if (!QFileInfo::exists(target))
                QFile::link(s.data_file(name), target);
        }
    };
    const auto topical_ready = [&s, bench, link] {
        if (bench->topical)
            return;
        link({u"KJV.json"_s, u"bible_topical.xml"_s});
        const BasePathScope scope(bench->folder.path(), s.work_dir());
        // The cast gives null both when nothing was opened and when the window is of another type;
        // the test below catches the two.
        bench->topical.reset(qobject_cast<BibleTopical *>(open_topical_bible(ToolContext{})));
        if (!bench->topical)
            throw Skip{u"the topical Bible does not open on these files"_s};
        auto *model = qobject_cast<QStandardItemModel *>(
            bench->topical->findChild<QTreeView *>(u"topic_tree"_s)->model());
        // Looks from the first row at top-level topics only, as no recursive flag is given, and
        // stops at one hit. With no hit, value(0) gives an invalid index, which is tested next.
        bench->love =
            model->match(model->index(0, 0), Qt::DisplayRole, u"LOVE"_s, 1, Qt::MatchExactly)
                .value(0);
        if (!bench->love.isValid())
            throw Skip{u"bible_topical.xml has no \"LOVE\""_s};
        // Has to be visible, or the repaint in settle would draw nothing.
        bench->topical->show();
    };
    const auto dictionary_ready = [&s, bench, link] {
        if (bench->dictionary)
            return;
        link({u"KJV.json"_s, u"bible_dictionary.xml"_s});
        const BasePathScope scope(bench->folder.path(), s.work_dir());
        bench->dictionary.reset(
            qobject_cast<BibleDictionary *>(open_bible_dictionary(ToolContext{})));
        if (!bench->dictionary)
            throw Skip{u"the dictionary does not open on these files"_s};
        // Collects the headwords whose verse field holds one term: not empty and without a '|'. A
        // field like "ab|cd" is left out, so the samples stay comparable.
        for (auto it = bench->dictionary->word_data().cbegin();
             it != bench->dictionary->word_data().cend(); ++it) {
            if (it->verse.count(u'|') == 0 && !it->verse.isEmpty())
                bench->unshown.append(it.key());
        }
    };

    registry.add({.key = u"topical_topic_click"_s,
                  .name = u"topical: topic \"LOVE\" clicked to its verses drawn"_s,
                  .measure =
                      [&s, bench, topical_ready] {
                          topical_ready();
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          auto *view = bench->topical->findChild<QTextEdit *>(u"text_view"_s);
                          return timed([bench, view] {
                              bench->topical->on_tree_select(bench->love);
                              settle(view);
                          })();
                      },
                  // The substring scan alone: the topic and its related words over every verse.
                  .floor =
                      [&s] {
                          const std::vector<QString> &lowered = s.lowered_kjv();
                          // Read at the first call and kept for the process. It and the lowered
                          // text are ready before the clock starts, so the scan alone is timed.
                          static const VerseList verses = *read_version_file(u"KJV"_s);
                          return timed([&lowered] {
                              keep(find_topic_verses(verses, lowered, u"love"_s).count);
                          })();
                      },
                  .goal = Goal::absolute(40)});
    registry.add({.key = u"topical_open"_s,
                  .name = u"topical: window opened (KJV loaded, 5,000 topics listed), shown and "
                          "painted"_s,
                  .measure =
                      [&s, bench, link] {
                          link({u"KJV.json"_s, u"bible_topical.xml"_s});
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // From the request to the paint that puts it on the screen, as the
                          // user waits for it.
                          const qint64 start = monotonic_ns();
                          // A new window for each sample. It is destroyed after the return value
                          // has been worked out, so closing it is not counted.
                          const std::unique_ptr<QWidget> window(open_topical_bible(ToolContext{}));
                          if (!window)
                              throw Skip{u"the topical Bible does not open on these files"_s};
                          window->show();
                          return ms_until_painted(window.get(), start);
                      },
                  .goal = Goal::absolute(100)});
    registry.add({.key = u"dictionary_open"_s,
                  .name = u"dictionary: window opened (XML and KJV.json read), shown and "
                          "painted"_s,
                  .measure =
                      [&s, bench, link] {
                          link({u"KJV.json"_s, u"bible_dictionary.xml"_s});
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // From the request to the paint that puts it on the screen, as the
                          // user waits for it.
                          const qint64 start = monotonic_ns();
                          const std::unique_ptr<QWidget> window(
                              open_bible_dictionary(ToolContext{}));
                          if (!window)
                              throw Skip{u"the dictionary does not open on these files"_s};
                          window->show();
                          return ms_until_painted(window.get(), start);
                      },
                  .goal = Goal::absolute(250)});
    registry.add({.key = u"dictionary_first_showing"_s,
                  .name = u"dictionary: an entry of one term shown the first time"_s,
                  .measure =
                      [&s, bench, dictionary_ready] {
                          dictionary_ready();
                          // The list shrinks by one a sample and is not refilled: with three
                          // headwords the fourth sample is skipped.
                          if (bench->unshown.isEmpty())
                              throw Skip{u"no entry left to show for the first time"_s};
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // Takes the headword out, so that no entry is measured twice; a second
                          // showing would not be a first one.
                          const QString headword = bench->unshown.takeLast();
                          return timed([bench, headword] {
                              bench->dictionary->perform_list_click(headword);
                          })();
                      },
                  .goal = Goal::absolute(25)});
    registry.add({.key = u"dictionary_keystroke"_s,
                  .name = u"dictionary: list filtered at a keystroke (\"ab\")"_s,
                  .measure =
                      [bench, dictionary_ready] {
                          dictionary_ready();
                          auto *field =
                              bench->dictionary->findChild<QLineEdit *>(u"search_input"_s);
                          // The second function prepares, the first is timed. Going back to "a"
                          // matters: setting "ab" over "ab" emits no textChanged, and nothing
                          // would be filtered from the second sample on.
                          return timed([field] { field->setText(u"ab"_s); },
                                       [field] { field->setText(u"a"_s); })();
                      },
                  .goal = Goal::absolute(20)});
    registry.add({.key = u"commentary_listing"_s,
                  .name = u"commentary: the folder's pages listed"_s,
                  .measure = timed([&s] { keep(list_commentary_entries(s.data_dir()).size()); }),
                  .goal = Goal::absolute(50),
                  .note = [&s] {
                      return u"%1 pages"_s.arg(list_commentary_entries(s.data_dir()).size());
                  }});
    registry.add({.key = u"commentary_longest_page"_s,
                  .name = u"commentary: text of the longest page extracted"_s,
                  .measure =
                      [&s, bench] {
                          if (bench->longest_page.isEmpty()) {
                              // Starts below zero so that even an empty file is taken. The search
                              // runs once; a tie keeps the page met first.
                              qint64 longest = -1;
                              for (const QFileInfo &file :
                                   QDir(s.data_dir()).entryInfoList({u"*.htm"_s}, QDir::Files)) {
                                  if (file.size() > longest) {
                                      longest = file.size();
                                      bench->longest_page = file.fileName();
                                  }
                              }
                              if (bench->longest_page.isEmpty())
                                  throw Skip{u"no commentary page in the data folder"_s};
                          }
                          // The file name is turned into the entry name read_commentary_page
                          // expects, as "Psalms 119" stands for Psalms_119.htm.
                          const CommentaryPage page = read_commentary_page(
                              s.data_dir(), commentary_entry_name(bench->longest_page));
                          // The page is already read and its text held by the lambda, so the time
                          // is that of parse_html alone.
                          return timed([html = page.html] { keep(parse_html(html).size()); })();
                      },
                  .goal = Goal::absolute(30),
                  .note =
                      [bench] {
                          return bench->longest_page;
                      }});
    registry.add({.key = u"commentary_500k_page"_s,
                  .name = u"commentary: text of a 500 KB page (Psalm 119's body repeated) "
                          "extracted"_s,
                  .measure =
                      [&s, bench] {
                          const QString &html = long_page(s, *bench);
                          return timed([&html] { keep(parse_html(html).size()); })();
                      },
                  .floor =
                      [&s, bench] {
                          const QByteArray utf8 = long_page(s, *bench).toUtf8();
                          return timed([&utf8] { gumbo_only(utf8); })();
                      },
                  .goal = Goal::absolute(30)});
    registry.add(
        {.key = u"commentary_500k_shown"_s,
         .name = u"commentary: the 500 KB page chosen in the viewer, first screen painted"_s,
         .measure = timed(
             [&s, bench] {
                 const BasePathScope scope(bench->pages.path(), s.work_dir());
                 auto *tree = bench->viewer->findChild<QTreeWidget *>(u"entry_tree"_s);
                 // The folder holds Long_page.htm alone, so the first item is the long page. The
                 // change of current item is signalled before setCurrentItem returns.
                 tree->setCurrentItem(tree->topLevelItem(0));
                 // Paints what is visible. The settle used for the topical view would force the
                 // layout of the whole 500 KB, far more than the first screen.
                 bench->viewer->findChild<QTextEdit *>(u"text_view"_s)->viewport()->repaint();
             },
             [&s, bench] {
                 const QString &html = long_page(s, *bench);
                 const QString path = QDir(bench->pages.path()).filePath(u"Long_page.htm"_s);
                 if (!QFileInfo::exists(path)) {
                     QFile file(path);
                     if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0)
                         throw Skip{u"could not write the long page"_s};
                 }
                 // A new viewer for each sample: in the old one the page is already the current
                 // item, and choosing it again would change nothing.
                 bench->viewer.reset();
                 const BasePathScope scope(bench->pages.path(), s.work_dir());
                 bench->viewer = std::make_unique<HTMLViewer>(ToolContext{});
                 bench->viewer->show();
                 QCoreApplication::processEvents();
             }),
         .floor =
             [&s, bench] {
                 // The parser's own work and the same text in a bare view of the same size and
                 // font. Qt lays the rest of the text out in steps afterwards, in both.
                 const QByteArray utf8 = long_page(s, *bench).toUtf8();
                 // Extracted ahead, so the floor counts the parse in gumbo_only and not the
                 // gathering of the text.
                 const QString text = parse_html(long_page(s, *bench));
                 QTextEdit view;
                 view.setReadOnly(true);
                 // The viewer exists once a sample has been prepared; a floor taken before that
                 // falls back to a fixed size.
                 if (bench->viewer) {
                     // The viewer's font and size: the shaping of the text depends on them.
                     const auto *shown = bench->viewer->findChild<QTextEdit *>(u"text_view"_s);
                     view.setFont(shown->font());
                     view.resize(shown->size());
                 } else {
                     view.resize(600, 560);
                 }
                 view.show();
                 QCoreApplication::processEvents();
                 return timed([&] {
                     gumbo_only(utf8);
                     view.setPlainText(text);
                     view.viewport()->repaint();
                 })();
             },
         .goal = Goal::ratio(1.2)});
}

} // namespace orvane::bench
