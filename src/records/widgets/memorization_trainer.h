#pragma once

#include "platform/tool_context.h"
#include "records/card_store.h"

#include <QDialog>
#include <QMainWindow>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace orvane {

// The dialog that asks for a new card's reference and, optionally, its text.
class AddCardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddCardDialog(QWidget *parent);

    // (reference, text), each with surrounding white space removed.
    std::pair<QString, QString> get_data() const;

private:
    QLineEdit *reference_input;
    QPlainTextEdit *text_input;
};

// The Memorization Trainer: a deck of verse cards from memorization_cards.json, reviewed with a
// doubling schedule. Every change is made on the file as it is at that moment, so cards the
// reader added meanwhile are kept.
class MemorizationTrainer : public QMainWindow
{
    Q_OBJECT

public:
    explicit MemorizationTrainer(const ToolContext &context);

    void load_cards();
    void refresh_due_list();
    void show_selected_card();
    void toggle_text();
    void add_card();
    void delete_card();
    void review_card(CardRating rating);
    void open_in_reader();
    void open_mp3();
    void apply_theme(const QString &theme_key);

    const std::vector<Card> &cards() const { return deck; }
    const std::optional<Card> &current_card() const { return current; }
    bool revealed() const { return text_revealed; }

private:
    // Applies `change` to the deck as the file holds it now and takes the result as the deck.
    void save_cards(const std::function<int(std::vector<Card> &)> &change);

    std::vector<Card> deck;
    std::optional<Card> current;
    bool text_revealed = false;
    OpenReferenceCallback open_reference_callback;
    std::function<QWidget *(const QString &)> open_tool;

    QComboBox *version_combo;
    QListWidget *card_list;
    QLabel *reference_label;
    QTextEdit *text_view;
    QPushButton *toggle_button;
};

} // namespace orvane
