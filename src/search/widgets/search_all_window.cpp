/*
 * Runs one query over every chosen Bible version in the search index and lists the matching
 * verses, with a bar chart of hits per book above them. A search parses the query and scope, gets
 * row ids from the index, and shares that one id vector between the chart's counts and the list's
 * model. The model reads verse texts only for the rows a view asks about, and the delegate paints
 * them at one fixed height. Clicking a bar narrows the list without searching again. Meanwhile a
 * worker thread brings the index up to date through its own connection and reports to the window
 * by queued calls, and the destructor stops and joins it.
 */
#include "search/widgets/search_all_window.h"

#include "common/app_paths.h"
#include "platform/window/tool_window.h"
#include "scripture/version_catalog.h"
#include "search/widgets/compare_window.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QThread>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Rows whose texts are read from the index at once: a screen and more.
constexpr int TEXT_BATCH = 48;

// The result is both what the list shows and what the reader is asked to open: John, 3 and 16 give
// "John 3:16".
QString verse_label(const SearchHit &hit)
{
    return u"%1 %2:%3"_s.arg(hit.book).arg(hit.chapter).arg(hit.verse);
}

QString count_text(qsizetype count)
{
    return count == 1 ? u"1 verse"_s : u"%1 verses"_s.arg(count);
}

} // namespace

QString query_language_help()
{
    return u"Words: all must be in the verse (love faith)\n"
           "\"a phrase\": the words in a row\n"
           "OR: either side (charity OR love)\n"
           "NOT: the first without the second (love NOT god)\n"
           "prefix*: words that begin so (righteous*)\n"
           "NEAR(a b, 5): within five words of each other\n"
           "Strong's numbers: G26, H157, with words and phrases\n"
           "( ) to group; letter case and accents are ignored (jesús finds JESUS)"_s;
}

// ---- the list ----

SearchResultModel::SearchResultModel(QObject *parent) : QAbstractListModel(parent) {}

// The model does not copy the rows: it keeps a span of them, and holds the shared vector only so
// that a span into it stays valid. A caller passing a span of other storage, as the window does
// with its own list for one book, must leave that storage alone until the next call here.
void SearchResultModel::set_rows(const SearchIndex *index, SearchQuery parsed,
                                 std::shared_ptr<const std::vector<qint64>> ids,
                                 std::span<const qint64> shown)
{
    beginResetModel();
    source = index;
    query = std::move(parsed);
    owner = std::move(ids);
    rows = shown;
    // The texts are kept by row number, and after a reset the same number means another verse, so
    // none may survive the change of rows.
    texts.clear();
    endResetModel();
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

// Gives a row's text from the cache, reading a batch from the index on a miss. The batch starts a
// quarter of its size above the row: row 100 reads rows 88 to 135, row 5 reads 0 to 47, and the
// end is cut at the last row. The result is a reference into the cache, so it should not be held
// across a call for another row, which may insert.
const HitText &SearchResultModel::text_of(int row) const
{
    auto found = texts.constFind(row);
    if (found != texts.cend())
        return *found;
    // The rows around the one asked for, as a view asks for a screen of them in turn.
    const int first = std::max(0, row - TEXT_BATCH / 4);
    const int last = std::min(int(rows.size()), first + TEXT_BATCH);
    std::vector<qint64> wanted;
    std::vector<int> places;
    for (int r = first; r < last; ++r) {
        // Rows kept from an earlier batch are passed over, so scrolling by a few rows reads only
        // those that are new. The two vectors run in step: an id in one, its row in the other.
        if (!texts.contains(r)) {
            wanted.push_back(rows[std::size_t(r)]);
            places.push_back(r);
        }
    }
    const std::vector<SearchHit> hits = source ? source->hits(wanted) : std::vector<SearchHit>{};
    std::vector<HitText> read = source ? source->texts(query, hits) : std::vector<HitText>{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        HitText text = i < read.size() ? std::move(read[i]) : HitText{};
        // When the index gives back fewer texts than were asked for, the row still gets an entry,
        // blank but for its id. Without it the row would miss the cache and query the index again
        // at each repaint.
        if (i >= read.size())
            text.hit.id = wanted[i];
        texts.insert(places[i], std::move(text));
    }
    return texts[row];
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows.size()))
        return {};
    // This call fills the cache for the row, so the further calls below find it there and insert
    // nothing, and the reference stays good through the switch.
    const SearchHit &hit = text_of(index.row()).hit;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return u"%1 (%2) %3"_s.arg(verse_label(hit), hit.version, text_of(index.row()).text);
    case Qt::ToolTipRole:
    case TextRole:
        return text_of(index.row()).text;
    // Each marked stretch travels in a QPoint, x for its start and y for its length, as a QVariant
    // carries that type readily. The delegate unpacks them the same way.
    case SpansRole: {
        QVariantList spans;
        for (const TextSpan &span : text_of(index.row()).spans)
            spans.append(QPoint(int(span.start), int(span.length)));
        return spans;
    }
    case VersionRole:
        return hit.version;
    case ReferenceRole:
        return verse_label(hit);
    default:
        return {};
    }
}

// Paints in layers: the style draws the selection and background, then the reference in bold, the
// version beside it, and last the wrapped verse with its matches marked. The margins and gaps used
// here are also counted in row_height, so a change to one needs a change to the other.
void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in the display text, which the style would otherwise draw underneath
    // the text laid out below.
    background.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor text_color = selected ? option.palette.highlightedText().color()
                                       : option.palette.text().color();
    const QRect area = option.rect.adjusted(6, 4, -6, -4);
    // The view hands the same painter on to other rows, so the clip, pen and font set here have to
    // be undone at the end.
    painter->save();
    painter->setClipRect(option.rect);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics bold_metrics(bold);
    painter->setFont(bold);
    painter->setPen(text_color);
    const QString heading = index.data(SearchResultModel::ReferenceRole).toString();
    painter->drawText(area.topLeft() + QPoint(0, bold_metrics.ascent()), heading);
    painter->setFont(option.font);
    painter->setPen(selected ? text_color : QColor(colors.accent_color.isEmpty() ? u"#4682B4"_s
                                                                                   : colors.accent_color));
    painter->drawText(area.topLeft()
                          + QPoint(bold_metrics.horizontalAdvance(heading) + 10, bold_metrics.ascent()),
                      index.data(SearchResultModel::VersionRole).toString());

    QTextLayout layout(index.data(SearchResultModel::TextRole).toString(), option.font);
    QList<QTextLayout::FormatRange> marks;
    for (const QVariant &value : index.data(SearchResultModel::SpansRole).toList()) {
        const QPoint span = value.toPoint();
        QTextLayout::FormatRange mark;
        mark.start = span.x();
        mark.length = span.y();
        mark.format.setFontWeight(QFont::Bold);
        mark.format.setBackground(QColor(colors.accent_color.isEmpty() ? u"#FFE680"_s
                                                                       : colors.accent_color));
        mark.format.setForeground(QColor(colors.text_bg.isEmpty() ? u"black"_s : colors.text_bg));
        marks.append(mark);
    }
    layout.setFormats(marks);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    const QFontMetrics metrics(option.font);
    layout.beginLayout();
    // Line positions are relative to the layout, which is drawn at the area's top left corner, so
    // this start leaves room for the bold heading and a gap of 2.
    qreal y = bold_metrics.height() + 2;
    // A verse longer than the allowed lines is cut off after the last one, and a shorter one ends
    // the loop early when no line is left to create.
    for (int line_number = 0; line_number < TEXT_LINES; ++line_number) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    painter->setPen(text_color);
    layout.draw(painter, area.topLeft());
    painter->restore();
}

// Adds up what paint uses: the bold heading, the gap of 2, the text lines, and 10 for the margins
// of 4 above and below with 2 to spare. If both fonts measured 18 and there were two text lines, a
// row would be 18 + 2 + 36 + 10 = 66 high.
int SearchResultDelegate::row_height(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).height() + 2 + TEXT_LINES * QFontMetrics(font).lineSpacing() + 10;
}

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // One height for every row, so the view never lays out texts it does not show.
    return {200, row_height(option.font)};
}

// ---- the chart ----

HitChart::HitChart(QWidget *parent) : QWidget(parent), counts(BOOK_ORDER.size(), 0)
{
    setObjectName(u"hit_chart"_s);
    setAccessibleName(u"Hits per book"_s);
    setMinimumHeight(70);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

// The highest count becomes the scale for the bars, so the fullest book reaches the full height
// whatever the total. It is 0 when there are no hits, which bar_rect and paintEvent both test for.
void HitChart::set_counts(const std::array<int, 66> &per_book)
{
    std::copy(per_book.begin(), per_book.end(), counts.begin());
    highest = *std::max_element(per_book.begin(), per_book.end());
    update();
}

// Emits nothing, unlike a click, so a new search can drop the choice without causing the list to
// be filled an extra time.
void HitChart::set_chosen(const QString &book)
{
    chosen_book = book;
    update();
}

void HitChart::set_colors(const Theme &theme)
{
    colors = theme;
    update();
}

int HitChart::count(const QString &book) const
{
    const int order = canonical_book_order(book);
    return order < 0 ? 0 : counts[std::size_t(order)];
}

// Gives an empty rectangle for an unknown book or one without hits, and that test also keeps the
// division by the highest count from meeting 0. With 66 books and a widget 668 by 70, the area is
// 660 by 52 and a slot is 10 wide: the second book with 5 hits, where the highest is 10, gets a
// bar 26 high and 9 wide starting at x 14.
QRect HitChart::bar_rect(const QString &book) const
{
    const int order = canonical_book_order(book);
    if (order < 0 || counts[std::size_t(order)] == 0 || highest == 0)
        return {};
    const QRect area = rect().adjusted(4, 4, -4, -14);
    const double slot = double(area.width()) / double(counts.size());
    // At least 2 pixels, so a book with a single hit remains visible beside one with thousands.
    const int height = std::max(2, int(double(area.height()) * counts[std::size_t(order)] / highest));
    const int left = area.left() + int(slot * order);
    // The width is the distance between two rounded slot edges, less one pixel of gap. Rounding
    // the slot's own width instead would let the error grow from book to book and drift away from
    // the positions.
    return {left, area.bottom() - height + 1, std::max(1, int(slot * (order + 1)) - int(slot * order) - 1),
            height};
}

// Only the column counts, not the bar's height, so a click above a short bar still finds its book.
// In an area 660 wide with 66 books, a point 15 pixels in gives 15 * 66 / 660 = 1.5, the book at
// place 1. A book without hits gives an empty name, the same as a point beside the area.
QString HitChart::book_at(const QPoint &point) const
{
    const QRect area = rect().adjusted(4, 4, -4, -14);
    if (area.width() <= 0 || point.x() < area.left() || point.x() > area.right())
        return {};
    const int order = int(double(point.x() - area.left()) * double(counts.size()) / area.width());
    if (order < 0 || order >= int(counts.size()) || counts[std::size_t(order)] == 0)
        return {};
    return BOOK_ORDER[std::size_t(order)].toString();
}

void HitChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(colors.text_bg.isEmpty() ? u"white"_s : colors.text_bg));
    // The hits' own colour, as in the list below; the chosen book in the text's colour.
    const QColor bar(colors.accent_color.isEmpty() ? u"#4682B4"_s : colors.accent_color);
    const QColor text(colors.text_fg.isEmpty() ? u"black"_s : colors.text_fg);
    const QColor chosen = text;
    const QRect area = rect().adjusted(4, 4, -4, -14);
    // The testaments' boundary and their names under the bars.
    const double slot = double(area.width()) / double(counts.size());
    // The first 39 books in canonical order are the Old Testament, so slot 39 is where Matthew
    // starts.
    const int new_testament = area.left() + int(slot * 39);
    painter.setPen(QPen(text, 1, Qt::DotLine));
    painter.drawLine(new_testament - 1, area.top(), new_testament - 1, area.bottom());
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    painter.setPen(text);
    painter.drawText(QRect(area.left(), area.bottom() + 1, new_testament - area.left(), 13),
                     Qt::AlignCenter, u"Old Testament"_s);
    painter.drawText(QRect(new_testament, area.bottom() + 1, area.right() - new_testament, 13),
                     Qt::AlignCenter, u"New Testament"_s);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const QString book = BOOK_ORDER[i].toString();
        const QRect r = bar_rect(book);
        if (!r.isEmpty())
            painter.fillRect(r, book == chosen_book ? chosen : bar);
    }
    if (highest == 0) {
        painter.setPen(text);
        painter.drawText(area, Qt::AlignCenter, u"Hits per book"_s);
    }
}

// A click on the chosen book, or on a column without hits, clears the choice. The choice is stored
// before the signal goes out, because the window's slot reads it back from the chart.
void HitChart::mousePressEvent(QMouseEvent *event)
{
    const QString book = book_at(event->position().toPoint());
    const QString next = book == chosen_book ? QString() : book;
    set_chosen(next);
    Q_EMIT book_chosen(next);
}

// The tooltip is made for the bar under the pointer at the moment it is asked for, and hidden
// where there is no bar. Other events go on to QWidget, which sends them to the handlers above.
bool HitChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString book = book_at(help->pos());
        if (book.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), u"%1: %2"_s.arg(book, count_text(count(book))), this);
        return true;
    }
    return QWidget::event(event);
}

// ---- the window ----

SearchAllWindow::SearchAllWindow(const ToolContext &tool_context, Files where, QWidget *parent)
    : QWidget(parent), context(tool_context), files(std::move(where))
{
    // The folder has to be settled before the index path, which falls back to a file inside that
    // folder.
    if (files.versions.isEmpty())
        files.versions = get_base_path();
    if (files.index.isEmpty())
        files.index = QDir(files.versions).filePath(SEARCH_INDEX_FILE.toString());
    if (files.settings.isEmpty())
        files.settings = QDir(user_files_directory()).filePath(SEARCH_SETTINGS_FILE.toString());
    setWindowTitle(SEARCH_ALL_TITLE.toString());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 700);
    settings = read_search_settings(files.settings);
    // Both the versions menu made in build and the worker started at the end use this list, so it
    // is read before either.
    installed = installed_versions(files.versions);
    index = std::make_unique<SearchIndex>(files.index);
    // An index that does not open leaves the window usable: the reason goes to the status line,
    // and start_indexing returns without starting a worker.
    if (!index->open())
        error_text = index->error();
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    build();
    // Has to follow build, since it styles the chart, the delegate and the list that build
    // creates.
    apply_theme(current_theme_key());
    show_status();
    start_indexing();
}

SearchAllWindow::~SearchAllWindow()
{
    // The children outlive this body: a field losing its focus as it goes would search a
    // window whose members are gone.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // A QThread may not be destroyed while it runs, so the flag asks the update to stop and the
    // wait lets it finish first. Waiting here, while the window still exists, also means the
    // worker never posts a call to a window already gone.
    if (worker) {
        cancel->store(true);
        worker->wait();
        delete worker;
    }
}

void SearchAllWindow::build()
{
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    query_box = new QComboBox(this);
    query_box->setObjectName(u"query_box"_s);
    query_box->setEditable(true);
    // The history is kept by remember alone, so the box must not add entries itself when Enter is
    // pressed.
    query_box->setInsertPolicy(QComboBox::NoInsert);
    query_box->addItems(settings.history);
    // Adding items to an empty box selects the first one, and the field should start blank, with
    // its placeholder showing.
    query_box->setCurrentIndex(-1);
    query_box->setAccessibleName(u"Query"_s);
    query_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QLineEdit *field = query_box->lineEdit();
    field->setObjectName(u"query_field"_s);
    field->setAccessibleName(u"Query"_s);
    field->setPlaceholderText(u"Words, \"a phrase\", OR, NOT, prefix*, NEAR(a b, 5), G26"_s);
    field->setToolTip(query_language_help());
    field->setWhatsThis(query_language_help());
    field->setAccessibleDescription(query_language_help());
    field->setClearButtonEnabled(true);
    connect(field, &QLineEdit::returnPressed, this, &SearchAllWindow::search);
    connect(query_box, &QComboBox::activated, this, [this] { search(); });
    bar->addWidget(query_box, 1);

    versions_button = new QToolButton(this);
    versions_button->setObjectName(u"versions_button"_s);
    versions_button->setAccessibleName(u"Versions"_s);
    versions_button->setPopupMode(QToolButton::InstantPopup);
    versions_menu = new QMenu(versions_button);
    versions_menu->setObjectName(u"versions_menu"_s);
    versions_menu->setAccessibleName(u"Versions"_s);
    versions_button->setMenu(versions_menu);
    bar->addWidget(versions_button);

    scope_box = new QComboBox(this);
    scope_box->setObjectName(u"scope_box"_s);
    scope_box->setAccessibleName(u"Scope"_s);
    scope_box->addItems({u"Whole Bible"_s, u"Old Testament"_s, u"New Testament"_s});
    scope_box->addItems(book_order_list());
    scope_box->setToolTip(u"The whole Bible, a testament or a book"_s);
    // A passage outranks the scope in search, so one left in its field would make the choice just
    // made here have no effect.
    connect(scope_box, &QComboBox::activated, this, [this] {
        passage_field->clear();
        search();
    });
    bar->addWidget(scope_box);

    passage_field = new QLineEdit(this);
    passage_field->setObjectName(u"passage_field"_s);
    passage_field->setAccessibleName(u"Passage"_s);
    passage_field->setPlaceholderText(u"or a passage: John 3:16-18"_s);
    passage_field->setToolTip(u"A passage as the reader's search box takes it (John 3, John 3:16-18, "
                              "John 3:16,18); it stands in place of the scope while it holds text"_s);
    passage_field->setClearButtonEnabled(true);
    connect(passage_field, &QLineEdit::returnPressed, this, &SearchAllWindow::search);
    bar->addWidget(passage_field);

    order_box = new QComboBox(this);
    order_box->setObjectName(u"order_box"_s);
    order_box->setAccessibleName(u"Order"_s);
    order_box->addItems({u"Bible order"_s, u"By rank"_s});
    connect(order_box, &QComboBox::activated, this, [this] { search(); });
    bar->addWidget(order_box);

    auto *go = new QToolButton(this);
    go->setObjectName(u"search_button"_s);
    go->setText(u"Search"_s);
    go->setAccessibleName(u"Search"_s);
    connect(go, &QToolButton::clicked, this, &SearchAllWindow::search);
    bar->addWidget(go);
    layout->addLayout(bar);

    chart = new HitChart(this);
    chart->setToolTip(u"Hits per book: click a bar to list that book's hits"_s);
    connect(chart, &HitChart::book_chosen, this, &SearchAllWindow::choose_book);
    layout->addWidget(chart);

    // A table of one column rather than a list: a list lays out every row when its model is
    // reset, a tenth of the time a search of a common word over twenty versions may take, where
    // rows of one fixed height cost a table nothing.
    list = new QTableView(this);
    list->setObjectName(u"results_view"_s);
    list->setAccessibleName(u"Results"_s);
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    // Fixed rows take the default section size that apply_theme sets from the delegate, so the
    // view never measures rows by their contents.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->setTabKeyNavigation(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    model = new SearchResultModel(this);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    delegate = new SearchResultDelegate(list);
    list->setModel(model);
    list->setItemDelegate(delegate);
    connect(list, &QTableView::activated, this, &SearchAllWindow::open_result);
    connect(list, &QTableView::customContextMenuRequested, this, &SearchAllWindow::show_result_menu);
    layout->addWidget(list, 1);

    status = new QLabel(this);
    status->setObjectName(u"status_label"_s);
    status->setAccessibleName(u"Status"_s);
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);

    fill_versions_menu();
    query_box->setFocus();
}

void SearchAllWindow::apply_theme(const QString &theme_key)
{
    const Theme colors = theme_manager().get_theme_colors(theme_key);
    setStyleSheet(theme_manager().get_stylesheet(theme_key, 13));
    ToolFramePieces pieces;
    for (QWidget *control : std::initializer_list<QWidget *>{scope_box, order_box, versions_button})
        pieces.controls.append(control);
    style_tool_frame(colors, pieces);
    fit_placeholder(passage_field);
    chart->set_colors(colors);
    delegate->set_colors(colors);
    // The rows read as a list's do on the window's colour, not as a table's cells.
    list->setStyleSheet(u"QTableView { color: %1; }"_s.arg(
        legible_text_color(colors.text_fg, colors.window_bg, colors)));
    // Measured after the style sheets are set, as they can change the list's font and with it the
    // height a row needs.
    list->verticalHeader()->setDefaultSectionSize(SearchResultDelegate::row_height(list->font()));
    list->viewport()->update();
}

// An empty setting stands for every installed version. Otherwise the result follows the installed
// order, not the order of ticking, and drops saved names that are no longer installed: with A, B
// and C installed, a setting of C, X, A gives A, C. The result can therefore be empty even though
// the setting is not.
QStringList SearchAllWindow::chosen_versions() const
{
    if (settings.versions.isEmpty())
        return installed;
    QStringList chosen;
    for (const QString &version : installed)
        if (settings.versions.contains(version))
            chosen.append(version);
    return chosen;
}

// Rebuilds the menu and the button's label from the settings, which hold the truth; the ticks only
// mirror them.
void SearchAllWindow::fill_versions_menu()
{
    versions_menu->clear();
    const bool all = settings.versions.isEmpty();
    QAction *every = versions_menu->addAction(u"All Versions"_s);
    every->setCheckable(true);
    every->setChecked(all);
    connect(every, &QAction::triggered, this, [this] {
        settings.versions.clear();
        versions_changed();
    });
    versions_menu->addSeparator();
    for (const QString &version : installed) {
        QAction *action = versions_menu->addAction(version);
        action->setCheckable(true);
        action->setChecked(!all && settings.versions.contains(version));
        // While all versions are in use none is ticked by itself, so ticking one narrows the
        // search to that one. Removing the last name in the setting leaves it empty, which means
        // all versions again.
        connect(action, &QAction::triggered, this, [this, version](bool on) {
            if (on) {
                settings.versions.append(version);
            } else {
                settings.versions.removeAll(version);
            }
            versions_changed();
        });
    }
    const QStringList chosen = chosen_versions();
    versions_button->setText(all ? u"All Versions (%1)"_s.arg(installed.size())
                             : chosen.size() == 1 ? chosen.front()
                                                  : u"%1 Versions"_s.arg(chosen.size()));
    // The theme's sheet sizes the button to its text alone, and the menu's arrow is then drawn
    // over the text's end: leave the arrow its own room.
    const int arrow = versions_button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator,
                                                            nullptr, versions_button);
    versions_button->setMinimumWidth(
        versions_button->fontMetrics().horizontalAdvance(versions_button->text()) + 2 * arrow +
        12);
}

void SearchAllWindow::versions_changed()
{
    fill_versions_menu();
    save_settings();
    // Without a query there is nothing to run again, and a search would only put the prompt to
    // type one in the status line.
    if (!query_box->currentText().trimmed().isEmpty())
        search();
}

void SearchAllWindow::save_settings()
{
    // Settings that cannot be written are lost at the next run, which is all they hold.
    write_search_settings(files.settings, settings);
}

void SearchAllWindow::remember(const QString &query)
{
    const QStringList history = remembered(settings.history, query);
    // Stops here when the history comes out the same, which saves refilling the box and writing
    // the settings file.
    if (history == settings.history)
        return;
    settings.history = history;
    const QSignalBlocker quiet(query_box);
    // Clearing the box empties its edit field too, so the typed text is taken first and put back
    // once the items are in.
    const QString text = query_box->currentText();
    query_box->clear();
    query_box->addItems(settings.history);
    query_box->setCurrentIndex(-1);
    query_box->setEditText(text);
    save_settings();
}

// Runs the query in the fields and replaces everything shown. A blank query or an empty choice of
// versions is answered with a message before the index is asked, and takes the same path as an
// error from the index: no rows, and the message in place of the count.
void SearchAllWindow::search()
{
    const QString text = query_box->currentText();
    error_text.clear();
    const SearchQuery query = parse_search_query(text);
    QString scope_text = passage_field->text().trimmed();
    if (scope_text.isEmpty())
        scope_text = scope_box->currentText();
    const SearchScope scope = parse_search_scope(scope_text);
    const QStringList versions = chosen_versions();
    SearchMatches found;
    if (text.trimmed().isEmpty())
        found.error = u"Type a query: words, \"a phrase\", OR, NOT, prefix*, NEAR(a b, 5), G26."_s;
    else if (versions.isEmpty())
        found.error = u"No version is chosen: choose one under Versions."_s;
    else
        found = index->find(query, scope, versions,
                            order_box->currentIndex() == 1 ? ResultOrder::Rank : ResultOrder::Bible);
    if (!found.error.isEmpty()) {
        // One line: the explanation stands where the count would.
        error_text = found.error.simplified();
        found.ids.clear();
    } else {
        // Only a query that ran without an error joins the history, even if it found nothing.
        remember(text);
    }
    shown_query = query;
    // Notes the order these ids came in, because show_hits can cut out a book as one stretch only
    // when they are in Bible order.
    ranked = order_box->currentIndex() == 1;
    // A new vector is made rather than the old one changed, since the model still holds the old
    // one until show_hits gives it the new rows.
    all_ids = std::make_shared<const std::vector<qint64>>(std::move(found.ids));
    chart->set_counts(hits_per_book(*all_ids));
    chart->set_chosen({});
    show_hits();
}

// The name is not needed: the chart has already stored its choice, and show_hits takes it from
// there.
void SearchAllWindow::choose_book(const QString &)
{
    show_hits();
}

// Lists the hits of the chosen book, or all of them when the chart's choice gives no book, without
// asking the index for matches again.
void SearchAllWindow::show_hits()
{
    const int book = canonical_book_order(chart->chosen());
    std::span<const qint64> shown;
    if (all_ids)
        shown = *all_ids;
    // The model's present span may point into this list, so nothing should read the model between
    // here and set_rows below.
    book_ids.clear();
    if (book >= 0 && !ranked) {
        // Rows in Bible order: the book is one stretch of them.
        shown = book_rows(shown, book);
    } else if (book >= 0) {
        // Ranked hits of one book lie scattered, so they are copied out in rank order: John, Mark,
        // John becomes the two from John, the better ranked first. The copy is a member because
        // the model keeps only a span of it.
        std::copy_if(shown.begin(), shown.end(), std::back_inserter(book_ids),
                     [book](qint64 id) { return book_of_row(id) == book; });
        shown = book_ids;
    }
    model->set_rows(index.get(), shown_query, all_ids, shown);
    // Laid out now rather than at the view's next turn of the event loop, so the first screen is
    // painted with the rest of the window.
    list->doItemsLayout();
    list->scrollToTop();
    show_status();
    Q_EMIT results_shown();
}

// Joins up to three parts with dashes: an error or the count, the indexing progress, and what was
// left out. With a book chosen the first part might read "12 verses in 3 versions; 4 verses
// listed: John". An error takes the count's place, and before any query is typed there is no count
// to show.
void SearchAllWindow::show_status()
{
    QStringList parts;
    if (!error_text.isEmpty()) {
        parts.append(error_text);
    } else if (result_count() > 0 || !query_box->currentText().trimmed().isEmpty()) {
        QString line = count_text(result_count());
        const QStringList versions = chosen_versions();
        line += versions.size() == 1 ? u" in %1"_s.arg(versions.front())
                                     : u" in %1 versions"_s.arg(versions.size());
        if (!chart->chosen().isEmpty())
            line += u"; %1 listed: %2"_s.arg(count_text(model->rowCount()), chart->chosen());
        parts.append(line);
    }
    if (!progress_text.isEmpty())
        parts.append(progress_text);
    if (!left_out.isEmpty())
        parts.append(u"Left out: %1"_s.arg(left_out.join(u"; "_s)).simplified());
    status->setText(parts.join(u" \u2014 "_s));
}

// Starts at most one worker at a time: the pointer stays set until indexing_done clears it.
void SearchAllWindow::start_indexing()
{
    if (worker || !index->is_open())
        return;
    cancel = std::make_shared<std::atomic_bool>(false);
    // The thread gets copies of all it needs, so it never reads the window's members while the
    // window's own thread may be changing them.
    const QString index_file = files.index;
    const QString folder = files.versions;
    const QStringList versions = installed;
    QPointer<SearchAllWindow> self(this);
    const std::shared_ptr<std::atomic_bool> stop = cancel;
    worker = QThread::create([self, index_file, folder, versions, stop] {
        // A connection of its own: the window keeps searching the parts finished so far.
        SearchIndex writer(index_file);
        IndexUpdate update;
        if (!writer.open()) {
            update.error = writer.error();
        } else {
            update = writer.update(folder, versions, [self](const IndexProgress &progress) {
                // Widgets may be touched only from their own thread, so the call is queued to run
                // there, and the guarded pointer is tested again when it does.
                QMetaObject::invokeMethod(self, [self, progress] {
                    if (self)
                        self->indexing_progress(progress);
                }, Qt::QueuedConnection);
            }, stop.get());
        }
        QMetaObject::invokeMethod(self, [self, update] {
            if (self)
                self->indexing_done(update);
        }, Qt::QueuedConnection);
    });
    worker->start(QThread::LowPriority);
}

// The number done counts finished versions, so the one being read is the next: 2 done of 5 shows
// "3 of 5". Reaching the total, or a report without a version, clears the text.
void SearchAllWindow::indexing_progress(const IndexProgress &progress)
{
    if (progress.done >= progress.total || progress.version.isEmpty())
        progress_text.clear();
    else
        progress_text = u"Indexing %1 (%2 of %3)..."_s.arg(progress.version)
                            .arg(progress.done + 1)
                            .arg(progress.total);
    show_status();
}

void SearchAllWindow::indexing_done(const IndexUpdate &update)
{
    // This call is posted as the worker's last step, so the thread may still be winding down and
    // has to be waited for before it is deleted. Setting the pointer to null keeps the destructor
    // from deleting it again.
    if (worker) {
        worker->wait();
        delete worker;
        worker = nullptr;
    }
    progress_text.clear();
    left_out.clear();
    for (const QString &entry : update.unreadable)
        left_out.append(entry.section(u':', 0, 0));
    if (!update.error.isEmpty())
        left_out.append(u"the index could not be written (%1)"_s.arg(update.error));
    // Newly indexed verses may match the present query, so it is run again, which also drops a
    // chosen book. With nothing new the list is left as it is, and only the status changes.
    if (!update.indexed.isEmpty() && !query_box->currentText().trimmed().isEmpty())
        search();
    else
        show_status();
    Q_EMIT index_ready();
}

// Only the reference is handed over, not the version of the hit. Does nothing when the context has
// no function for opening one.
void SearchAllWindow::open_result(const QModelIndex &at)
{
    if (!at.isValid() || !context.open_reference)
        return;
    context.open_reference(at.data(SearchResultModel::ReferenceRole).toString());
}

void SearchAllWindow::compare_result(const QModelIndex &at)
{
    if (!at.isValid())
        return;
    const SearchHit hit = model->hit(at.row());
    // Compares the hit's verse in the versions chosen now, which need not be those chosen when the
    // menu was opened by a search.
    CompareRequest request{hit.book, hit.chapter, hit.verse, chosen_versions()};
    if (QWidget *window = open_compare_window(context, request, files.index)) {
        // Closed with the search that opened it.
        window->setParent(this, Qt::Window);
        // Changing the parent hides a widget, so showing it has to come after.
        window->show();
    }
}

void SearchAllWindow::show_result_menu(const QPoint &position)
{
    const QModelIndex at = list->indexAt(position);
    if (!at.isValid())
        return;
    QMenu menu(this);
    menu.addAction(u"Open in Reader"_s, this, [this, at] { open_result(at); });
    menu.addAction(u"Compare Versions"_s, this, [this, at] { compare_result(at); });
    // The position arrives in the viewport's coordinates, not the view's, so it is mapped through
    // the viewport. The call returns once the menu is closed, which is why the menu can live on
    // the stack.
    menu.exec(list->viewport()->mapToGlobal(position));
}

} // namespace orvane
