/*
 * Builds the word counter's window and shows what a count returns. The constructor creates the
 * widgets and then applies the current theme, and again on each theme change it is told of. The
 * Count button and the Enter key both lead to WordCountGUI::count_words, which passes the typed
 * text and the chosen version on and turns the kind of outcome into a result line, a message box
 * or both.
 */
#include "tools/word_count_gui.h"

#include "common/ui/dialogs.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "scripture/version_catalog.h"
#include "themes/theme_manager.h"
#include "tools/word_count.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

WordCountGUI::WordCountGUI(const ToolContext &)
{
    setWindowTitle(u"Bible Word Counter"_s);
    setGeometry(100, 100, 500, 400);
    // Comes before the theme, so that the widgets exist when it is applied.
    setup_ui();
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    apply_theme(current_theme_key());
}

void WordCountGUI::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    // Adds the label to the layout at once, so the order of the calls is the order on screen.
    const auto centred = [this, layout](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return label;
    };

    QLabel *heading = centred(u"Bible Word Counter"_s);
    QFont heading_font(u"Roboto Condensed"_s, 16);
    heading_font.setBold(true);
    heading->setFont(heading_font);

    centred(u"Type scripture word/phrase to count:"_s);
    word_input = new QLineEdit(this);
    word_input->setObjectName(u"word_input"_s);
    name_for_screen_reader(word_input, u"Word to count"_s);
    word_input->setPlaceholderText(u"Enter word to search..."_s);
    layout->addWidget(word_input);

    centred(u"Select Bible version:"_s);
    version_combo = new QComboBox(this);
    version_combo->setObjectName(u"version_combo"_s);
    // Takes the same read options that the count itself reads a version with; the two should
    // change together.
    offer_versions(version_combo, study_versions(), u"KJV"_s, lower_case_version_options());
    layout->addWidget(version_combo);

    auto *buttons = new QHBoxLayout;
    auto *count_button = new QPushButton(u"Count"_s, this);
    count_button->setObjectName(u"count_button"_s);
    auto *close_button = new QPushButton(u"Close"_s, this);
    close_button->setObjectName(u"close_button"_s);
    buttons->addWidget(count_button);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    // The result repeats what was typed: shown as text, never as markup.
    result_label = centred(QString());
    result_label->setObjectName(u"result_label"_s);
    result_label->setWordWrap(true);
    result_label->setTextFormat(Qt::PlainText);
    // Takes up the spare height, which keeps the widgets together at the top.
    layout->addStretch(1);

    connect(word_input, &QLineEdit::returnPressed, this, &WordCountGUI::count_words);
    connect(count_button, &QPushButton::clicked, this, &WordCountGUI::count_words);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
}

void WordCountGUI::count_words()
{
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // arguments.
    const WordCountOutcome outcome =
        orvane::count_words(word_input->text(), version_combo->currentText());
    switch (outcome.kind) {
    // The result line keeps the answer of the previous count.
    case WordCountOutcome::Kind::EmptyQuery:
        dialogs().warning(this, u"Warning"_s, u"Please enter a word to search."_s);
        return;
    case WordCountOutcome::Kind::Counted:
        result_label->setText(outcome.text);
        return;
    case WordCountOutcome::Kind::Failed:
        // The message stays readable in the window after the box is closed.
        result_label->setText(outcome.text);
        dialogs().critical(this, u"Error"_s, outcome.text);
        return;
    }
}

void WordCountGUI::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
}

} // namespace orvane
