// The concordance over the real KJV and the imported term list: what a click, a sort, a search
// and an opening cost, the version file read again at every click as the window does.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "reference/concordance.h"
#include "reference/term_list.h"
#include "scripture/version_reader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// A term with few verses, so the click scans the whole Bible: the slowest kind of click.
const QString rare_term = u"Melchizedek"_s;

struct ConcordanceBench
{
    QTemporaryDir folder;
    std::unique_ptr<BibleConcordance> window;
    QListWidget *list = nullptr;
};

} // namespace

void add_concordance_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto bench = std::make_shared<ConcordanceBench>();
    // The window and its folder (KJV and the term list linked in) are made at the first sample.
    const auto ready = [&s, bench] {
        if (bench->window)
            return;
        for (const QString &name : {u"KJV.json"_s, u"bible_concordance.xml"_s}) {
            if (!s.has_file(name))
                throw Skip{u"no %1 in the data folder (run orvane-import)"_s.arg(name)};
            QFile::link(s.data_file(name), QDir(bench->folder.path()).filePath(name));
        }
        const BasePathScope scope(bench->folder.path(), s.work_dir());
        bench->window = std::make_unique<BibleConcordance>(ToolContext{});
        bench->window->findChild<QComboBox *>(u"version_combo"_s)->setCurrentText(u"KJV"_s);
        bench->list = bench->window->findChild<QListWidget *>(u"term_list"_s);
        bench->window->sort_terms(u"A-Z"_s);
        const auto found = bench->list->findItems(rare_term, Qt::MatchExactly);
        if (found.isEmpty())
            throw Skip{u"the term list has no \"%1\""_s.arg(rare_term)};
    };
    const auto in_folder = [&s, bench, ready](const std::function<void()> &body) {
        return [&s, bench, ready, body] {
            ready();
            const BasePathScope scope(bench->folder.path(), s.work_dir());
            return timed(body)();
        };
    };

    registry.add(
        {.key = u"concordance_term_click"_s,
         .name = u"concordance: term clicked to its verses drawn"_s,
         .measure = in_folder([bench] {
             bench->list->clearSelection();
             bench->list->setCurrentItem(bench->list->findItems(rare_term, Qt::MatchExactly)[0]);
         }),
         // The whole-word scan alone over a verse list already in memory.
         .floor =
             [&s, bench, ready] {
                 ready();
                 const BasePathScope scope(bench->folder.path(), s.work_dir());
                 static const VerseList verses = *read_version_file(u"KJV"_s);
                 return timed(
                     [] { keep(qsizetype(find_term_verses(verses, {rare_term}).size())); })();
             },
         .goal = Goal::absolute(30)});
    registry.add({.key = u"concordance_sort"_s,
                  .name = u"concordance: term list sorted (file read again)"_s,
                  .measure = in_folder([bench] { bench->window->sort_terms(u"Z-A"_s); }),
                  .goal = Goal::absolute(30),
                  .note = [bench] {
                      return bench->list ? u"%1 terms"_s.arg(bench->list->count()) : QString();
                  }});
    registry.add({.key = u"concordance_search"_s,
                  .name = u"concordance: term list searched for \"lo\""_s,
                  .measure = in_folder([bench] {
                      bench->window->findChild<QLineEdit *>(u"search_input"_s)->setText(u"lo"_s);
                      bench->window->search_terms();
                  }),
                  .goal = Goal::absolute(30)});
    registry.add({.key = u"concordance_open"_s,
                  .name = u"concordance: window opened and shown"_s,
                  .measure = in_folder([] {
                      BibleConcordance window{ToolContext{}};
                      window.show();
                      QCoreApplication::processEvents();
                  }),
                  .goal = Goal::absolute(300)});
}

} // namespace orvane::bench
