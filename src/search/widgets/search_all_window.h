#pragma once

#include "platform/tool_context.h"
#include "search/search_index.h"
#include "search/search_settings.h"
#include "themes/theme.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <atomic>
#include <array>
#include <memory>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QMenu;
class QThread;
class QToolButton;

namespace orvane {

inline constexpr QStringView SEARCH_ALL_TITLE = u"Search All Versions";

// The language of the query field, as its help shows it.
QString query_language_help();

// The hits of a search as a list over the index's row numbers: places, texts and hit marks are
// read from the index only for the rows a view asks for, a screen at a time, so a result of every
// verse in twenty versions costs its first screen.
class SearchResultModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { TextRole = Qt::UserRole + 1, SpansRole, VersionRole, ReferenceRole };

    explicit SearchResultModel(QObject *parent = nullptr);

    // `index` must outlive the model or be replaced first. The rows listed are `shown` of `ids`.
    void set_rows(const SearchIndex *index,
                  SearchQuery query,
                  std::shared_ptr<const std::vector<qint64>> ids,
                  std::span<const qint64> shown);
    SearchHit hit(int row) const { return text_of(row).hit; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const HitText &text_of(int row) const;

    const SearchIndex *source = nullptr;
    SearchQuery query;
    std::shared_ptr<const std::vector<qint64>> owner; // keeps `rows` alive
    std::span<const qint64> rows;
    mutable QHash<int, HitText> texts;
};

// Paints a hit: its reference and version in bold, then up to three lines of its verse with the
// hits marked in the theme's accent.
class SearchResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void set_colors(const Theme &theme) { colors = theme; }
    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int TEXT_LINES = 3;
    // The height of every row in `font`.
    static int row_height(const QFont &font);

private:
    Theme colors;
};

// A bar for each book of the canonical order, as high as its share of the hits; a click on a bar
// chooses its book, a click on the chosen one (or where there is no bar) chooses none.
class HitChart : public QWidget
{
    Q_OBJECT

public:
    explicit HitChart(QWidget *parent = nullptr);

    // Hits per book of the canonical order; books outside it are left out of the chart.
    void set_counts(const std::array<int, 66> &per_book);
    void set_chosen(const QString &book);
    void set_colors(const Theme &theme);
    QString chosen() const { return chosen_book; }
    int count(const QString &book) const;
    // Where the bar of `book` is drawn; empty when it has no hits.
    QRect bar_rect(const QString &book) const;

    QSize sizeHint() const override { return {600, 90}; }

Q_SIGNALS:
    void book_chosen(const QString &book); // empty: all books again

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString book_at(const QPoint &point) const;

    std::vector<int> counts; // one per canonical book
    int highest = 0;
    QString chosen_book;
    Theme colors;
};

// Searches every installed version (or those chosen) through the full-text index, which it
// brings up to date on a worker thread when a version file has changed.
class SearchAllWindow : public QWidget
{
    Q_OBJECT

public:
    // Where the window finds its files; empty members: the program's own.
    struct Files
    {
        QString versions;  // the folder of the version files
        QString index;     // the index file
        QString settings;  // the chosen versions and the history
    };

    explicit SearchAllWindow(const ToolContext &context, Files files = {}, QWidget *parent = nullptr);
    ~SearchAllWindow() override;

    // Runs the query in the field now.
    void search();
    bool indexing() const { return worker != nullptr; }
    // How many verses the shown search found.
    qsizetype result_count() const { return all_ids ? qsizetype(all_ids->size()) : 0; }

Q_SIGNALS:
    void results_shown();
    void index_ready();

private:
    void build();
    void apply_theme(const QString &theme_key);
    void start_indexing();
    void indexing_progress(const IndexProgress &progress);
    void indexing_done(const IndexUpdate &update);
    void choose_book(const QString &book);
    void show_hits();
    void show_status();
    void fill_versions_menu();
    void versions_changed();
    void remember(const QString &query);
    void save_settings();
    void open_result(const QModelIndex &index);
    void show_result_menu(const QPoint &position);
    void compare_result(const QModelIndex &index);
    QStringList chosen_versions() const;

    ToolContext context;
    Files files;
    SearchSettings settings;
    std::unique_ptr<SearchIndex> index;
    QStringList installed;
    QStringList left_out;     // "version: why", from the latest update
    QString progress_text;    // while the index is brought up to date
    QString error_text;       // the query or scope could not be answered
    // The rows found, shared with the list, which shows them or one book's stretch of them.
    std::shared_ptr<const std::vector<qint64>> all_ids;
    std::vector<qint64> book_ids; // one book's rows, when ranked
    bool ranked = false;
    SearchQuery shown_query;

    QComboBox *query_box = nullptr;
    QComboBox *scope_box = nullptr;
    QLineEdit *passage_field = nullptr; // a typed passage, in place of the scope
    QComboBox *order_box = nullptr;
    QToolButton *versions_button = nullptr;
    QMenu *versions_menu = nullptr;
    HitChart *chart = nullptr;
    QTableView *list = nullptr; // the results, one row each
    SearchResultModel *model = nullptr;
    SearchResultDelegate *delegate = nullptr;
    QLabel *status = nullptr;

    QThread *worker = nullptr;
    std::shared_ptr<std::atomic_bool> cancel;
    bool search_again = false; // a part finished while a query was shown
};

} // namespace orvane
