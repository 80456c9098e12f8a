#pragma once

#include "common/tool_context.h"

#include <QString>

#include <any>

class QWidget;

namespace orvane {

// The entry points the reader's tool registry holds for the media tools.

// A new MP3 player window.
QWidget *open_media_player(const ToolContext &context);

// quiz.xml read for one round: the drawn questions (a std::vector<QuizQuestion>) and their
// number. Throws std::runtime_error for a file that cannot be used.
std::any read_quiz_round(const QString &path, qsizetype *count);

// A quiz window over the round in `context.input` (read from quiz.xml when it holds none). The
// first quiz that opens the audio mixer keeps it for the process; without a sound device the
// quiz opens silent.
QWidget *open_quiz(const ToolContext &context);

// A new random verse generator.
QWidget *open_random_generator(const ToolContext &context);

} // namespace orvane
