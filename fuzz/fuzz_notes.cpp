// notes.xml: the whole-file writer's output reads back as the notes it was given, and an
// appended note joins every note the file held (or, for a damaged file, is kept aside whole).

#include "common/xml_text.h"
#include "fuzz_support.h"
#include "records/notes_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const NotesFile parsed = parse_notes(bytes);
    if (parsed.status == UserFileStatus::Ok && !parsed.note_error) {
        const QByteArray written = notes_document(parsed.notes);
        const NotesFile again = parse_notes(written);
        FUZZ_CHECK(again.status == UserFileStatus::Ok && !again.note_error);
        FUZZ_CHECK(notes_document(again.notes) == written);
    }

    const fuzz::AppDir &dir = fuzz::app_dir();
    dir.write(notes_file_name(), bytes);
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    const StoreResult appended = append_note(u"A note & <more>"_s, now);
    if (!appended.ok())
        return 0;
    const NotesFile after = read_notes_file();
    // Appending never makes the notes unreadable; a note that could not be read (a date in
    // another form) stays in the file as it was, less the characters XML forbids.
    FUZZ_CHECK(after.status == UserFileStatus::Ok);
    FUZZ_CHECK(!after.note_error || (parsed.note_error && !appended.was_set_aside()));
    if (after.note_error)
        return 0;
    FUZZ_CHECK(!after.notes.empty() && after.notes.back().content == u"A note & <more>"_s);
    if (appended.was_set_aside()) {
        FUZZ_CHECK(after.notes.size() == 1);
        FUZZ_CHECK(dir.read(dir.others(notes_file_name()).value(0)) == bytes);
    } else if (parsed.status == UserFileStatus::Ok && !parsed.note_error) {
        FUZZ_CHECK(after.notes.size() == parsed.notes.size() + 1);
        // Kept as they were, less the characters XML forbids (which a lenient read let in).
        for (std::size_t i = 0; i < parsed.notes.size(); ++i) {
            FUZZ_CHECK(after.notes[i].title == xml_allowed_text(parsed.notes[i].title));
            FUZZ_CHECK(after.notes[i].content == xml_allowed_text(parsed.notes[i].content));
            FUZZ_CHECK(after.notes[i].creation_date == parsed.notes[i].creation_date);
        }
    }
    return 0;
}
