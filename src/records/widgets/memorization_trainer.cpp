/*
 * Lets the user practise verses kept as cards: pick one, recall its hidden text, reveal it and
 * rate the recall. `deck` is the stored cards as last read, and the list has one row per card in
 * the same order, so a row number indexes `deck`. Adding, rating and deleting go through
 * save_cards, which hands a change to the store, reads the deck back and rebuilds the list.
 * `current` is a copy of the card in practice and outlives that rebuild.
 */
#include "records/widgets/memorization_trainer.h"

#include "common/ui/dialogs.h"
#include "platform/window/record_styles.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "records/memorization.h"
#include "records/ui/store_report.h"
#include "records/widgets/named_button.h"
#include "scripture/bible_reference.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace orvane {

namespace {

const QString hidden_text = QStringLiteral("Text hidden. Click Show Text.");

} // namespace

// The buttons only close the dialog with a result and check nothing. add_card reads the fields
// through get_data after exec returns and does the checking.
AddCardDialog::AddCardDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("add_card_dialog"));
    setWindowTitle(QStringLiteral("Add Verse Card"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Reference"), this));
    reference_input = new QLineEdit(this);
    reference_input->setObjectName(QStringLiteral("reference_input"));
    name_for_screen_reader(reference_input, QStringLiteral("Reference"));
    reference_input->setPlaceholderText(QStringLiteral("Reference (e.g., Psalm 23:1)"));
    layout->addWidget(reference_input);
    layout->addWidget(new QLabel(QStringLiteral("Verse Text"), this));
    text_input = new QPlainTextEdit(this);
    text_input->setObjectName(QStringLiteral("text_input"));
    name_for_screen_reader(text_input, QStringLiteral("Verse text"));
    text_input->setPlaceholderText(
        QStringLiteral("Optional: verse text (leave blank to auto-fetch)"));
    layout->addWidget(text_input);
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *add = named_button(this, QStringLiteral("Add"), QStringLiteral("add_button"));
    QPushButton *cancel =
        named_button(this, QStringLiteral("Cancel"), QStringLiteral("cancel_button"));
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(add);
    row->addWidget(cancel);
    layout->addLayout(row);
}

// Trimming makes a text of nothing but spaces or line breaks come back empty, which add_card takes
// as a request to fetch the verse.
std::pair<QString, QString> AddCardDialog::get_data() const
{
    return {reference_input->text().trimmed(), text_input->toPlainText().trimmed()};
}

MemorizationTrainer::MemorizationTrainer(const ToolContext &context)
    : open_reference_callback(context.open_reference)
    , open_tool(context.open_tool)
{
    setObjectName(QStringLiteral("memorization_trainer"));
    setWindowTitle(QStringLiteral("Verse Memorization Trainer"));
    setMinimumSize(900, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Version:"), central));
    version_combo = new QComboBox(central);
    version_combo->setObjectName(QStringLiteral("version_combo"));
    const QStringList versions = memorization_versions();
    // The caller's version is used only if it is among those offered here; otherwise the choice
    // starts at KJV.
    const QString version = versions.contains(context.version) ? context.version
                                                               : QStringLiteral("KJV");
    offer_versions(version_combo, versions, version, bible_reference_read_options());
    top->addWidget(version_combo);
    top->addStretch();
    QPushButton *add =
        named_button(central, QStringLiteral("Add Verse"), QStringLiteral("add_button"));
    QPushButton *remove =
        named_button(central, QStringLiteral("Delete Card"), QStringLiteral("delete_button"));
    top->addWidget(add);
    top->addWidget(remove);
    layout->addLayout(top);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Due Verses"), central));
    card_list = new QListWidget(central);
    card_list->setObjectName(QStringLiteral("card_list"));
    name_for_screen_reader(card_list, QStringLiteral("Cards"), QStringLiteral("Choose a card to practise it"));
    left->addWidget(card_list);
    QPushButton *open_reader = named_button(central, QStringLiteral("Open in Reader"),
                                            QStringLiteral("open_reader_button"));
    QPushButton *open_player =
        named_button(central, QStringLiteral("Open MP3 Player"), QStringLiteral("open_mp3_button"));
    left->addWidget(open_reader);
    left->addWidget(open_player);
    auto *right = new QVBoxLayout;
    reference_label = new QLabel(QStringLiteral("Reference:"), central);
    reference_label->setObjectName(QStringLiteral("reference_label"));
    // Left to itself the label guesses whether its text is rich text, and a reference typed with
    // markup in it could be rendered instead of shown as typed.
    reference_label->setTextFormat(Qt::PlainText);
    right->addWidget(reference_label);
    text_view = new QTextEdit(central);
    text_view->setObjectName(QStringLiteral("text_view"));
    name_for_screen_reader(text_view, QStringLiteral("Verse"));
    text_view->setReadOnly(true);
    right->addWidget(text_view);
    auto *rating_row = new QHBoxLayout;
    toggle_button =
        named_button(central, QStringLiteral("Show Text"), QStringLiteral("toggle_button"));
    QPushButton *again =
        named_button(central, QStringLiteral("Again"), QStringLiteral("again_button"));
    QPushButton *good =
        named_button(central, QStringLiteral("Good"), QStringLiteral("good_button"));
    QPushButton *easy =
        named_button(central, QStringLiteral("Easy"), QStringLiteral("easy_button"));
    for (QPushButton *b : {toggle_button, again, good, easy})
        rating_row->addWidget(b);
    right->addLayout(rating_row);
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    layout->addLayout(columns);
    setCentralWidget(central);

    connect(add, &QPushButton::clicked, this, &MemorizationTrainer::add_card);
    connect(remove, &QPushButton::clicked, this, &MemorizationTrainer::delete_card);
    connect(open_reader, &QPushButton::clicked, this, &MemorizationTrainer::open_in_reader);
    connect(open_player, &QPushButton::clicked, this, &MemorizationTrainer::open_mp3);
    connect(toggle_button, &QPushButton::clicked, this, &MemorizationTrainer::toggle_text);
    connect(again, &QPushButton::clicked, this, [this] { review_card(CardRating::Again); });
    connect(good, &QPushButton::clicked, this, [this] { review_card(CardRating::Good); });
    connect(easy, &QPushButton::clicked, this, [this] { review_card(CardRating::Easy); });
    connect(card_list, &QListWidget::currentRowChanged, this, [this] { show_selected_card(); });

    apply_theme(current_theme_key());
    // load_cards has to fill `deck` before refresh_due_list turns it into rows.
    load_cards();
    refresh_due_list();
}

void MemorizationTrainer::load_cards()
{
    deck = read_cards();
}

// `change` edits the stored cards in place and returns how many it altered, 0 for none. The deck
// is read back whatever the result, so the list shows what the store holds and not what was
// attempted. `deck` is replaced here, so no reference into it may be used after this call.
void MemorizationTrainer::save_cards(const std::function<int(std::vector<Card> &)> &change)
{
    const StoreResult result = modify_cards(change);
    report_store_result(this, result);
    load_cards();
    refresh_due_list();
}

void MemorizationTrainer::refresh_due_list()
{
    // Clearing the list and moving its current row can emit currentRowChanged, which would run
    // show_selected_card in the middle of the rebuild; the blocker holds the signals back until
    // the method returns.
    const QSignalBlocker quiet(card_list);
    card_list->clear();
    const QDate today = QDate::currentDate();
    for (const Card &card : deck)
        card_list->addItem(card_row_text(card, today));
    // No row is selected afterwards and the verse pane is empty, but `current` is left alone:
    // review_card relies on it to rate the same card again.
    card_list->setCurrentRow(-1);
    text_revealed = false;
    text_view->clear();
    reference_label->setText(QStringLiteral("Reference:"));
}

void MemorizationTrainer::show_selected_card()
{
    const int row = card_list->currentRow();
    if (row < 0 || row >= int(deck.size()))
        return;
    // This is a copy because save_cards replaces `deck`. review_card also needs the card just as
    // it was loaded, to find it in the store.
    current = deck[std::size_t(row)];
    text_revealed = false;
    reference_label->setText(QStringLiteral("Reference: ") + current->reference);
    text_view->setPlainText(hidden_text);
    toggle_button->setText(QStringLiteral("Show Text"));
}

void MemorizationTrainer::toggle_text()
{
    if (!current)
        return;
    if (text_revealed) {
        text_view->setPlainText(hidden_text);
        toggle_button->setText(QStringLiteral("Show Text"));
        text_revealed = false;
    } else {
        text_view->setPlainText(current->text);
        toggle_button->setText(QStringLiteral("Hide Text"));
        text_revealed = true;
    }
}

void MemorizationTrainer::review_card(CardRating rating)
{
    if (!current)
        return;
    const Card before = *current;
    Card reviewed = before;
    // The member of the same name hides the free function, so the call has to be qualified to
    // reach it.
    orvane::review_card(reviewed, rating);
    save_cards([&](std::vector<Card> &cards) {
        // The card is looked up by its whole value from before the rating, not by its row, since
        // the store may have changed since the deck was read. If the card was altered or removed
        // meanwhile, nothing matches and 0 reports no change. Of several equal cards the first is
        // updated.
        auto found = std::find(cards.begin(), cards.end(), before);
        if (found == cards.end())
            return 0;
        *found = reviewed;
        return 1;
    });
    // The next rating without a new selection goes on from this one.
    current = reviewed;
}

void MemorizationTrainer::add_card()
{
    AddCardDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto [reference, typed] = dialog.get_data();
    const std::optional<ParsedReference> parsed = parse_reference(reference);
    // A card stands for a verse, so a reference that parses but names no verse is refused too.
    if (!parsed || !parsed->verse) {
        dialogs().warning(this, QStringLiteral("Invalid Reference"),
                          QStringLiteral("Please enter a valid verse reference."));
        return;
    }
    QString text = typed;
    // Typed text is kept and the chosen version plays no part; only a blank field leads to a
    // fetch, which ends without a card if the version is missing or the verse is not found.
    if (text.isEmpty()) {
        const QString version = version_combo->currentText();
        if (warn_if_version_missing(this, version, bible_reference_read_options()))
            return;
        const std::optional<QString> fetched = fetch_verse_text(version, reference);
        if (!fetched) {
            dialogs().warning(this, QStringLiteral("Not Found"),
                              QStringLiteral("Verse not found for auto-fill."));
            return;
        }
        text = *fetched;
    }
    const Card card = make_card(reference, text);
    save_cards([&](std::vector<Card> &cards) {
        cards.push_back(card);
        return 1;
    });
}

void MemorizationTrainer::delete_card()
{
    const int row = card_list->currentRow();
    if (row < 0 || row >= int(deck.size()))
        return;
    // The selected row decides here and not `current`, so right after a rating, with no row
    // selected, nothing is deleted. The copy keeps the card's value while the question is open.
    const Card selected = deck[std::size_t(row)];
    if (!dialogs().question(this, QStringLiteral("Delete"), QStringLiteral("Delete this card?")))
        return;
    // std::erase removes every card equal to the selected one, so exact duplicates go together.
    // Its count is the number of changes the store is told of, 0 when the card is no longer there.
    save_cards([&](std::vector<Card> &cards) { return int(std::erase(cards, selected)); });
}

void MemorizationTrainer::open_in_reader()
{
    if (!open_reference_callback || !current)
        return;
    open_reference_callback(current->reference);
}

void MemorizationTrainer::open_mp3()
{
    if (!open_tool)
        return;
    // Qt does not support exceptions passing out of a slot through its event loop, so a
    // std::exception from opening the tool is caught here and shown in a box.
    try {
        open_tool(QStringLiteral("BibleMediaPlayer"));
    } catch (const std::exception &error) {
        dialogs().critical(this, QStringLiteral("Error"),
                           QStringLiteral("Failed to open MP3 player: ") +
                               QString::fromUtf8(error.what()));
    }
}

void MemorizationTrainer::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key, {.record_rules = true});
}

} // namespace orvane
