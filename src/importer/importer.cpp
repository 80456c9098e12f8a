/*
 * Imports one installed module at a time into the files the program reads. import_module() finds
 * the module, gets its plan from a fixed table or from its category, and hands it to the Bible,
 * commentary or dictionary path. Bible and dictionary imports first settle which files may be
 * written, and read the module only if some remain; commentaries must be read first, since their
 * entries decide the page names. Failures go to the error callback and make the import return
 * false, while files kept because they exist count as success.
 */
#include "importer/importer.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "importer/bible_texts.h"
#include "importer/commentary.h"
#include "importer/concordance.h"
#include "importer/lexicons.h"
#include "importer/naves.h"
#include "importer/version_file.h"
#include "scripture/commentary_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace orvane {

namespace {

// These names are also the keys by which import_bible() and import_module() tell which content a
// pending file needs, so lists and comparisons must use the same constants.
const QString concordance_file = QStringLiteral("bible_concordance.xml");
const QString greek_file = QStringLiteral("bible_strongsgreek.xml");
const QString hebrew_file = QStringLiteral("bible_strongshebrew.xml");
const QString topical_file = QStringLiteral("bible_topical.xml");
const QString index_file = QStringLiteral("bible_index.xml");
const QString dictionary_file = QStringLiteral("bible_dictionary.xml");

// Pairs a module name with its fixed plan. The plan's values are, in order, the kind, the plain
// version file, the tagged file, whether a concordance is made as well, and the commentary folder.
struct DefaultModule
{
    const char16_t *name;
    ImportPlan plan;
};

// The tagged form of a version is the version's file name with "_Strongs", as the reader's
// list names the KJV's: a reader of the documented layout loads it like any version, and the
// plain file stays as it was.
const DefaultModule defaults[] = {
    {u"engKJV2006eb",
     {ImportPlan::Kind::BibleText, QStringLiteral("KJV.json"), QStringLiteral("KJV_Strongs.json"),
      true}},
    {u"engWEB2015eb",
     {ImportPlan::Kind::BibleText, QStringLiteral("WEB.json"), QStringLiteral("WEB_Strongs.json"),
      false}},
    {u"spaRV1909eb",
     {ImportPlan::Kind::BibleText, QStringLiteral("Spanish.json"),
      QStringLiteral("Spanish_Strongs.json"), false}},
    {u"StrongsGreek", {ImportPlan::Kind::GreekLexicon, {}, {}, false}},
    {u"StrongsHebrew", {ImportPlan::Kind::HebrewLexicon, {}, {}, false}},
    {u"Nave", {ImportPlan::Kind::TopicalDictionary, {}, {}, false}},
    {u"MHCC", {ImportPlan::Kind::Commentary, {}, {}, false}},
    {u"Scofield",
     {ImportPlan::Kind::Commentary, {}, {}, false, QStringLiteral("commentaries/Scofield")}},
    {u"TDavid",
     {ImportPlan::Kind::Commentary, {}, {}, false, QStringLiteral("commentaries/TDavid")}},
};

// A module's name as a file name: letters, digits, "_", "-" and "." only, never a path.
QString file_base_name(const QString &module)
{
    QString base = module;
    for (QChar &c : base) {
        // The limit of 128 matters because isLetterOrNumber() accepts letters of any script:
        // "Notes/é" becomes "Notes__".
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-' && c != u'.')
            c = u'_';
    }
    // Stops after one pass, since the first character is then an underscore: ".." becomes "_.",
    // which can no longer mean the parent folder.
    while (base.startsWith(u'.'))
        base[0] = u'_';
    return base;
}

// Lists the files a plan writes, for pending_outputs() and describe(). A name added for a Bible
// text needs its own branch in import_bible(), or it would be written with the plain verses.
QStringList plan_files(const ImportPlan &plan)
{
    switch (plan.kind) {
    case ImportPlan::Kind::BibleText: {
        QStringList files{plan.version_file};
        files << marks_file(plan.version_file);
        // The tagged verses and their titles belong together: without a tagged form neither is
        // planned.
        if (!plan.strongs_file.isEmpty())
            files << plan.strongs_file << strongs_titles_file(plan.strongs_file);
        if (plan.with_extras)
            files << concordance_file;
        return files;
    }
    case ImportPlan::Kind::GreekLexicon:
        return {greek_file};
    case ImportPlan::Kind::HebrewLexicon:
        return {hebrew_file};
    case ImportPlan::Kind::TopicalDictionary:
        return {topical_file, index_file, dictionary_file};
    case ImportPlan::Kind::Commentary:
        // The page names depend on the chapters the module holds, so import_commentary() works
        // them out itself.
        return {};
    }
    return {};
}

} // namespace

QString strongs_titles_file(const QString &strongs_file)
{
    // Only the last suffix is cut off: "KJV_Strongs.json" gives "KJV_Strongs_titles.json", and
    // "a.b.json" would give "a.b_titles.json".
    return QFileInfo(strongs_file).completeBaseName() + QStringLiteral("_titles.json");
}

QString marks_file(const QString &version_file)
{
    return QFileInfo(version_file).completeBaseName() + QStringLiteral("_marks.json");
}

// The table comes first and ignores case, so "engkjv2006eb" is still written to "KJV.json". Other
// modules are judged by category, and one of another category gets no plan.
std::optional<ImportPlan> plan_for(const ModuleInfo &module)
{
    for (const DefaultModule &entry : defaults) {
        if (module.name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.plan;
    }
    if (module.category == u"Biblical Texts") {
        const QString base = file_base_name(module.name);
        // An empty name for the tagged form tells plan_files() and import_bible() that there is
        // none.
        return ImportPlan{ImportPlan::Kind::BibleText, base + QStringLiteral(".json"),
                          module.strongs ? base + QStringLiteral("_Strongs.json") : QString(),
                          false};
    }
    // Each such commentary gets a folder of its own, because page names such as "Genesis_1.htm"
    // are the same for all of them.
    if (module.category == u"Commentaries")
        return ImportPlan{ImportPlan::Kind::Commentary,
                          {},
                          {},
                          false,
                          commentary_folder(file_base_name(module.name))};
    return std::nullopt;
}

QString describe(const ImportPlan &plan)
{
    // Handled apart because plan_files() is empty for commentaries.
    if (plan.kind == ImportPlan::Kind::Commentary)
        return plan.folder.isEmpty()
                   ? QStringLiteral("commentary pages (Book_Chapter.htm)")
                   : QStringLiteral("commentary pages (%1/Book_Chapter.htm)").arg(plan.folder);
    return plan_files(plan).join(QStringLiteral(", "));
}

QStringList default_modules()
{
    QStringList names;
    for (const DefaultModule &entry : defaults)
        names << QString::fromUtf16(entry.name);
    return names;
}

// Both callbacks are called without checking that they are set, so the caller must pass ones that
// can be called.
Importer::Importer(const SwordLibrary &library_,
                   ImportOptions options_,
                   Report progress_,
                   Report error_)
    : library(library_)
    , options(std::move(options_))
    , progress(std::move(progress_))
    , error(std::move(error_))
{}

// Returns false once the reason has been given to the error callback. The name of the module
// found, not the one typed by the user, is used from here on.
bool Importer::import_module(const QString &name)
{
    const std::optional<ModuleInfo> module = library.find_module(name);
    if (!module) {
        error(QStringLiteral("module \"%1\" is not installed (orvane-import --list shows the "
                             "installed modules)")
                  .arg(name));
        return false;
    }
    const std::optional<ImportPlan> plan = plan_for(*module);
    if (!plan) {
        error(QStringLiteral("module \"%1\" (%2) has no file the program reads; Bible texts "
                             "and commentaries can be imported")
                  .arg(module->name, module->category));
        return false;
    }
    progress(QStringLiteral("%1 (%2)").arg(module->name, module->description));
    switch (plan->kind) {
    case ImportPlan::Kind::BibleText:
        return import_bible(*module, *plan);
    case ImportPlan::Kind::Commentary:
        return import_commentary(*module, plan->folder);
    case ImportPlan::Kind::GreekLexicon:
        // The entry type is spelled out because a lambda converts to the function pointer
        // parameter only when that type is already known; it cannot be deduced from the lambda.
        // For the same reason the lambda must capture nothing.
        return import_dictionary<GreekEntry>(
            *module, {greek_file}, read_greek_entry,
            [](const QString &, const std::vector<GreekEntry> &entries) {
                return greek_lexicon_xml(entries);
            });
    case ImportPlan::Kind::HebrewLexicon:
        return import_dictionary<HebrewEntry>(
            *module, {hebrew_file}, read_hebrew_entry,
            [](const QString &, const std::vector<HebrewEntry> &entries) {
                return hebrew_lexicon_xml(entries);
            });
    case ImportPlan::Kind::TopicalDictionary:
        // One reading of the module serves all three files; the file name passed to the lambda
        // chooses the content.
        return import_dictionary<TopicEntry>(
            *module, {topical_file, index_file, dictionary_file}, read_topic_entry,
            [](const QString &file, const std::vector<TopicEntry> &entries) {
                if (file == topical_file)
                    return topical_xml(entries);
                return file == index_file ? subject_index_xml(entries) : dictionary_xml(entries);
            });
    }
    return false;
}

// Returns the files that may be written. Each keeps two names: the planned one, by which the
// caller chooses the content, and the path on disk, which may be spelled differently.
QList<Importer::Output> Importer::pending_outputs(const QStringList &names) const
{
    QList<Output> pending;
    for (const QString &name : names) {
        // The program finds its files without regard to case, so an existing "kjv.json" is
        // the file "KJV.json" would replace.
        const QString path = find_file_ci(options.out_dir, name);
        if (QFileInfo::exists(path) && !options.force) {
            progress(QStringLiteral("  kept %1: it exists already (--force replaces it)")
                         .arg(QFileInfo(path).fileName()));
            continue;
        }
        // With --force and an existing "kjv.json", the name is "KJV.json" but the path still ends
        // in "kjv.json", so no second file appears beside it.
        pending.append({name, path});
    }
    return pending;
}

// May be called before every file: mkpath() also succeeds when the folder is already there.
bool Importer::make_out_dir()
{
    // Made only once there is something to write, so a failed import leaves no trace.
    if (QDir().mkpath(options.out_dir))
        return true;
    error(QStringLiteral("cannot create the folder %1").arg(options.out_dir));
    return false;
}

// Reports its own failures, so callers only need to combine the result.
bool Importer::write(const Output &output, const QByteArray &bytes, const QString &what)
{
    if (!make_out_dir())
        return false;
    const QString failure = save_file_atomically(output.path, bytes);
    if (!failure.isEmpty()) {
        error(QStringLiteral("could not write %1: %2").arg(output.path, failure));
        return false;
    }
    progress(QStringLiteral("  wrote %1 (%2)").arg(QFileInfo(output.path).fileName(), what));
    return true;
}

bool Importer::import_bible(const ModuleInfo &module, const ImportPlan &plan)
{
    // Done before the module is read, so that a run in which every file is kept costs little.
    const QList<Output> pending = pending_outputs(plan_files(plan));
    if (pending.isEmpty())
        return true;
    const BibleTexts texts = bible_texts(library.verse_entries(module.name, false));
    // Stops before anything is written, so that even with --force an existing version is not
    // replaced by an empty one.
    if (texts.plain.empty()) {
        error(QStringLiteral("module \"%1\" could not be read: it gave no verses of the "
                             "sixty-six books")
                  .arg(module.name));
        return false;
    }
    // Goes to the error callback, but the import carries on and can still return true.
    if (texts.unreadable > 0)
        error(QStringLiteral("module \"%1\": %2 verses could not be read and are left out")
                  .arg(module.name)
                  .arg(texts.unreadable));
    const QString verses = QStringLiteral("%1 verses").arg(texts.plain.size());
    bool ok = true;
    for (const Output &output : pending) {
        if (output.name == concordance_file) {
            const QStringList terms = concordance_terms(texts.plain);
            // write() stands before `ok` on purpose: with `ok && write(...)` one failed file would
            // keep the remaining ones from being tried. The branches below do the same.
            ok = write(output, concordance_xml(terms),
                       QStringLiteral("%1 terms").arg(terms.size())) &&
                 ok;
        } else if (output.name == plan.strongs_file) {
            ok = write(output, version_file_json(texts.with_strongs), verses) && ok;
            // Reported only when the tagged file is among the pending ones, since the plain file
            // loses nothing by it.
            if (!texts.unusable_numbers.isEmpty())
                progress(QStringLiteral("  left out %1 Strong's numbers that no lexicon holds: %2")
                             .arg(texts.unusable_numbers.size())
                             .arg(texts.unusable_numbers.join(QStringLiteral(", "))));
        } else if (output.name == marks_file(plan.version_file)) {
            // Filled in while the arguments of write() are evaluated, so it must be read only
            // after that statement.
            int unresolved = 0;
            ok = write(output, marks_file_json(texts.marks, &unresolved),
                       QStringLiteral("%1 verses with marks or notes").arg(texts.marks.size())) &&
                 ok;
            if (unresolved > 0)
                progress(QStringLiteral("  kept %1 note references as text: they name no verse "
                                        "of the sixty-six books")
                             .arg(unresolved));
        } else if (!plan.strongs_file.isEmpty() &&
                   output.name == strongs_titles_file(plan.strongs_file)) {
            // The test for an empty tagged file is needed because strongs_titles_file() would turn
            // an empty name into "_titles.json".
            ok = write(output, titles_file_json(texts.titles),
                       QStringLiteral("%1 titles").arg(texts.titles.size())) &&
                 ok;
        } else {
            // The plain version file is the one name of a Bible plan that no branch above takes.
            ok = write(output, version_file_json(texts.plain), verses) && ok;
        }
    }
    return ok;
}

// Writes the pages and, for a commentary with its own folder, a marks file with its references.
// Unlike the Bible import it stops at the first failed write; pages written before that stay.
bool Importer::import_commentary(const ModuleInfo &module, const QString &subfolder)
{
    const std::vector<VerseEntry> entries = library.verse_entries(module.name, true);
    const std::vector<CommentaryPage> pages = commentary_pages(entries);
    if (pages.empty()) {
        error(QStringLiteral("module \"%1\" could not be read: it gave no commentary on the "
                             "sixty-six books")
                  .arg(module.name));
        return false;
    }
    // The folder is listed once for all pages (as find_file_ci() would list it for each):
    // an existing page is replaced under its own spelling, an exact match first.
    const QDir folder(subfolder.isEmpty() ? options.out_dir
                                          : QDir(options.out_dir).filePath(subfolder));
    const QStringList listing =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QSet<QString> names(listing.cbegin(), listing.cend());
    // Serves pages without an exact match. Of two names that differ only in case, the later one in
    // the listing is used.
    QHash<QString, QString> by_lower_case;
    for (const QString &name : listing)
        by_lower_case.insert(name.toLower(), name);
    int written = 0;
    int kept = 0;
    for (const CommentaryPage &page : pages) {
        const bool exact = names.contains(page.file_name);
        const QString existing =
            exact ? page.file_name : by_lower_case.value(page.file_name.toLower());
        // If the folder holds "genesis_1.htm", the page "Genesis_1.htm" counts as existing: it is
        // kept, or with --force written over the old file under the old spelling.
        if (!existing.isEmpty() && !options.force) {
            ++kept;
            continue;
        }
        const QString path = folder.filePath(existing.isEmpty() ? page.file_name : existing);
        // Inside the loop, after the check for kept pages, so that no folder is made when there is
        // no page to write. Repeating it for later pages does no harm.
        if (!make_out_dir())
            return false;
        if (!QDir().mkpath(folder.path())) {
            error(QStringLiteral("cannot create the folder %1").arg(folder.path()));
            return false;
        }
        const QString failure = save_file_atomically(path, page.html);
        if (!failure.isEmpty()) {
            error(QStringLiteral("could not write %1: %2").arg(path, failure));
            return false;
        }
        ++written;
    }
    // The last three values are passed to one arg() call, which fills them in together, so a
    // percent sign in one of them is not taken for a placeholder.
    if (written > 0)
        progress(QStringLiteral("  wrote %1 commentary pages (%2%3 to %4)")
                     .arg(written)
                     .arg(subfolder.isEmpty() ? QString() : subfolder + u'/',
                          pages.front().file_name, pages.back().file_name));
    if (kept > 0)
        progress(QStringLiteral("  kept %1 commentary pages: they exist already (--force "
                                "replaces them)")
                     .arg(kept));
    // Matthew Henry's folder holds his pages alone, as it always has.
    if (subfolder.isEmpty())
        return true;
    const std::vector<MarkedVerse> references = commentary_references(entries);
    const QString path = folder.filePath(COMMENTARY_MARKS_FILE.toString());
    // Unlike a kept page, a kept marks file is passed over without a message.
    if (QFileInfo::exists(path) && !options.force)
        return true;
    int unresolved = 0;
    // The folder is there by now: `pages` is not empty, and each page was either written into it
    // or found in it. The file is written even when there are no references.
    const QString failure = save_file_atomically(path, marks_file_json(references, &unresolved));
    if (!failure.isEmpty()) {
        error(QStringLiteral("could not write %1: %2").arg(path, failure));
        return false;
    }
    progress(QStringLiteral("  wrote %1/%2 (the references of %3 entries%4)")
                 .arg(subfolder, COMMENTARY_MARKS_FILE.toString())
                 .arg(references.size())
                 .arg(unresolved > 0 ? QStringLiteral("; %1 kept as text, naming no verse of the "
                                                      "sixty-six books")
                                           .arg(unresolved)
                                     : QString()));
    return true;
}

// Shared by the lexicons and the topical dictionary. `read` turns a key and its markup into an
// entry, or into nothing to leave it out; `make` gives the bytes of one named file from all the
// entries. As the body stands in this .cpp, other source files cannot instantiate it for new entry
// types.
template<typename Entry>
bool Importer::import_dictionary(const ModuleInfo &module,
                                 const QStringList &files,
                                 std::optional<Entry> (*read)(const QString &, const QByteArray &),
                                 QByteArray (*make)(const QString &, const std::vector<Entry> &))
{
    const QList<Output> pending = pending_outputs(files);
    if (pending.isEmpty())
        return true;
    std::vector<Entry> entries;
    for (const KeyedEntry &entry : library.keyed_entries(module.name)) {
        if (std::optional<Entry> item = read(entry.key, entry.markup))
            entries.push_back(std::move(*item));
    }
    // Checked before the loop, so a module that yields nothing replaces no existing file.
    if (entries.empty()) {
        error(
            QStringLiteral("module \"%1\" could not be read: it gave no entries").arg(module.name));
        return false;
    }
    const QString count = QStringLiteral("%1 entries").arg(entries.size());
    bool ok = true;
    // Every file is tried even after one has failed, and a single failure makes the result false.
    for (const Output &output : pending)
        ok = write(output, make(output.name, entries), count) && ok;
    return ok;
}

} // namespace orvane
