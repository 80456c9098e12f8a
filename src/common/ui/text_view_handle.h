#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <cstddef>

namespace orvane {

// What every text view has in common, whether it lays out rich text (QTextEdit, QTextBrowser)
// or only what it shows (QPlainTextEdit): its document, a cursor at a point, its plain text and
// its viewport. The shared actions take this, so a window's view may be of either kind and the
// actions are written once. It refers to the view; it owns nothing.
class TextViewHandle
{
public:
    TextViewHandle() = default;
    TextViewHandle(std::nullptr_t) {}
    TextViewHandle(QTextEdit *view) : rich(view) {}
    TextViewHandle(QPlainTextEdit *view) : plain(view) {}

    explicit operator bool() const { return rich || plain; }

    // The view as a widget, or null.
    QAbstractScrollArea *widget() const
    {
        return rich ? static_cast<QAbstractScrollArea *>(rich) : plain;
    }
    QWidget *viewport() const { return widget() ? widget()->viewport() : nullptr; }
    // The view when it is of that kind, else null.
    QTextEdit *text_edit() const { return rich; }
    QPlainTextEdit *plain_text_edit() const { return plain; }

    QTextDocument *document() const
    {
        return rich ? rich->document() : plain ? plain->document() : nullptr;
    }
    QTextCursor textCursor() const
    {
        return rich ? rich->textCursor() : plain ? plain->textCursor() : QTextCursor();
    }
    // The cursor at `position`, in viewport coordinates.
    QTextCursor cursorForPosition(const QPoint &position) const
    {
        return rich    ? rich->cursorForPosition(position)
               : plain ? plain->cursorForPosition(position)
                       : QTextCursor();
    }
    QString toPlainText() const
    {
        return rich ? rich->toPlainText() : plain ? plain->toPlainText() : QString();
    }
    // The selector a style sheet names the view's kind with.
    QString style_selector() const
    {
        return plain ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QTextEdit");
    }

    friend bool operator==(const TextViewHandle &a, const TextViewHandle &b)
    {
        return a.rich == b.rich && a.plain == b.plain;
    }

private:
    QTextEdit *rich = nullptr;
    QPlainTextEdit *plain = nullptr;
};

} // namespace orvane
