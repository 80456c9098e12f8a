#pragma once

#include "platform/tool_context.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

// Tells in how many verses of a chosen version a word or phrase occurs.
class WordCountGUI : public QWidget
{
    Q_OBJECT

public:
    explicit WordCountGUI(const ToolContext &context);

    void count_words();
    void apply_theme(const QString &theme_key);

private:
    void setup_ui();

    QLineEdit *word_input = nullptr;
    QComboBox *version_combo = nullptr;
    QLabel *result_label = nullptr;
};

} // namespace orvane
