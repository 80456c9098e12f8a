#pragma once

#include <QPlainTextEdit>
#include <QUrl>

#include <functional>

namespace orvane {

// The reader's text view. It lays out only the blocks it shows, so a search of thousands of
// verses costs what one screen costs, while selection, copying, printing and the document stay
// Qt's own. Its links (the home page's books) are followed by whoever listens to
// anchorClicked(), never by the view: a click or Enter on a link, Tab and Shift+Tab move
// between links as in a text browser, and the mouse shows a pointing hand over them.
class ReaderView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReaderView(QWidget *parent = nullptr);

    // Runs before the view handles a key or a mouse press: the reader completes a document that
    // is still being filled, so what the user does acts on the whole result.
    std::function<void()> before_user_action;

    // The selection and the whole text as words: raised Strong's numbers are a view of the
    // words and are left out of what is copied, saved, printed or read aloud.
    QString selected_words() const;
    QString all_words() const;

Q_SIGNALS:
    void anchorClicked(const QUrl &link);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void prepare_for_user();
    // The link of the selection when it is exactly one link's text, else empty.
    QString selected_anchor() const;

    QString pressed_anchor;
};

} // namespace orvane
