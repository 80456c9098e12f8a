#include "reader/widgets/reader_accessibility.h"

#include "reference/verse_document.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>

#include <memory>

namespace orvane {

QString spoken_block(const QTextBlock &block)
{
    if (!block.isValid())
        return {};
    const QTextDocument &document = *block.document();
    const int start = block.position();
    const int end = start + block.length() - 1;
    QString text = words_only(document, start, end).value_or(block.text());
    static const QRegularExpression line_break(QStringLiteral("[\\n\\x{2028}]"));
    QStringList lines = text.split(line_break, Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    if (lines.isEmpty())
        return {};
    // A verse's first line is its reference: the pause after it keeps the number apart from
    // the words, where a screen reader would otherwise run "16 For God" together.
    const QString first = lines.takeFirst();
    return lines.isEmpty() ? first : first + QStringLiteral(". ") + lines.join(u' ');
}

namespace {

// The paragraph last told, so moving within one verse says nothing new.
struct SpokenPlace
{
    QPointer<QTextDocument> document;
    int block = -1;
};

// The view's own jump to either end scrolls without moving the caret; the caret follows here,
// so the next arrow goes on from where the user now reads.
class CaretToEnds : public QObject
{
public:
    explicit CaretToEnds(QPlainTextEdit *watched_view) : QObject(watched_view), view(watched_view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Queued: the view completes a document still being filled as it takes the key.
            const auto move = [this](QTextCursor::MoveOperation to) {
                QMetaObject::invokeMethod(
                    view, [view = view, to] { view->moveCursor(to); }, Qt::QueuedConnection);
            };
            if (key == QKeySequence::MoveToStartOfDocument)
                move(QTextCursor::Start);
            else if (key == QKeySequence::MoveToEndOfDocument)
                move(QTextCursor::End);
        }
        return false;
    }

private:
    QPlainTextEdit *view;
};

} // namespace

void speak_verse_by_verse(QPlainTextEdit *view)
{
    view->setTextInteractionFlags(view->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    view->installEventFilter(new CaretToEnds(view));
    auto place = std::make_shared<SpokenPlace>();
    QObject::connect(view, &QPlainTextEdit::cursorPositionChanged, view, [view, place] {
        const QTextBlock block = view->textCursor().block();
        if (place->document == view->document() && place->block == block.blockNumber())
            return;
        place->document = view->document();
        place->block = block.blockNumber();
        view->setAccessibleDescription(spoken_block(block));
    });
}

} // namespace orvane
