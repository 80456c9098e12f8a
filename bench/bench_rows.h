#pragma once

#include "bench_harness.h"
#include "bench_session.h"

namespace orvane::bench {

// Each file of rows adds its own; a new row is one registry.add() there.
void add_reader_rows(Registry &registry, Session &session);
void add_record_rows(Registry &registry, Session &session);
void add_record_window_rows(Registry &registry, Session &session);
void add_study_rows(Registry &registry, Session &session);
void add_peer_rows(Registry &registry, Session &session);
void add_tool_rows(Registry &registry, Session &session);
void add_concordance_rows(Registry &registry, Session &session);
void add_lexicon_guide_rows(Registry &registry, Session &session);
void add_backup_rows(Registry &registry, Session &session);
void add_media_rows(Registry &registry, Session &session);
void add_assistant_rows(Registry &registry, Session &session);
void add_reference_work_rows(Registry &registry, Session &session);
void add_search_rows(Registry &registry, Session &session);
void add_strongs_rows(Registry &registry, Session &session);
void add_study_text_rows(Registry &registry, Session &session);

// Types `query` into the reader's search box and runs the search, as Return does.
std::function<void(BibleReaderApp &)> search_step(const QString &query);

// Milliseconds from the pointer moved onto the first shown `word` of the reader's view until the
// tooltip it shows is painted. Throws Skip when the word is not shown or shows no tooltip.
double hover_to_tooltip_painted(BibleReaderApp &reader, const QString &word);

// Keeps a computed value alive so the optimiser cannot drop the work that made it.
void keep(qsizetype value);

} // namespace orvane::bench
