/*
 * Builds Jotwell's about box and runs it until it is closed. make_jotwell_about() creates, places
 * and fills the window without showing it; show_jotwell_about() adds deletion on close, shows it
 * and waits in an event loop that the deletion ends. Text rows come from one helper, and the two
 * links are labels that open their address on a click.
 */
#include "help/jotwell_about.h"

#include "common/ui/dialogs.h"
#include "help/frameless_title_bar.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace orvane {

namespace {

const QString background = QStringLiteral("#2d3640");
const QUrl developers_url(QStringLiteral("https://orvane.example/developers"));
const QUrl publisher_url(QStringLiteral("https://orvane.example/"));

// Makes one white text row on the box's background colour. `size` is in points; `wrap` is the
// greatest width in pixels, and 0 leaves the text on unwrapped lines.
QLabel *row(QWidget *box, const QString &text, const QString &font, int size, int wrap = 0)
{
    auto *label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    // The first arg() call fills %1 and %2 together, and the second then fills %3, the lowest
    // marker left.
    label->setStyleSheet(QStringLiteral("color: white; background-color: %1; font-family: '%2'; "
                                        "font-size: %3pt; font-weight: bold;")
                             .arg(background, font)
                             .arg(size));
    label->setAlignment(Qt::AlignLeft);
    if (wrap > 0) {
        label->setWordWrap(true);
        label->setMaximumWidth(wrap);
    }
    return label;
}

} // namespace

LabelClickable::LabelClickable(QWidget *parent, const QString &text, const QUrl &address)
    : QLabel(text, parent), url(address)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft);
    setStyleSheet(QStringLiteral("font-family: 'Trebuchet MS'; font-size: 11pt; font-weight: bold; "
                                 "color: #4682B4; background-color: #2d3640; padding: 0 10px;"));
}

void LabelClickable::mousePressEvent(QMouseEvent *event)
{
    // Other buttons open nothing, but every press still goes on to QLabel.
    if (event->button() == Qt::LeftButton)
        dialogs().open_url(url);
    QLabel::mousePressEvent(event);
}

QWidget *make_jotwell_about(QWidget *parent)
{
    // The box has no parent even when one is passed: `parent` only decides the position and size,
    // and the caller has to see to the box's deletion.
    auto *box = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    box->setObjectName(QStringLiteral("jotwell_about"));
    box->setWindowTitle(QStringLiteral("About Us"));
    box->setStyleSheet(
        QStringLiteral("QWidget#jotwell_about { background-color: %1; }").arg(background));
    box->setAttribute(Qt::WA_StyledBackground);
    if (parent) {
        const QRect frame = parent->frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1. A parent at x = 100 that is 800 wide
        // has right() = 899, so the box starts at 1150, 250 pixels beyond the edge.
        box->move(frame.right() + 1 + 250, frame.top());
        box->setFixedSize(250, 450);
    } else {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The 330 and 450 here must match the fixed size below, or the box is off centre. A screen
        // of 1920 by 1080 gives (795, 315).
        box->move((screen.width() - 330) / 2, (screen.height() - 450) / 2);
        box->setFixedSize(330, 450);
    }

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(4);
    layout->addWidget(new FramelessTitleBar(
        box, QStringLiteral("About Us"), QStringLiteral("#272a2f"),
        QStringLiteral("font-family: Verdana; font-size: 14pt; font-weight: bold; color: white; "
                       "background-color: #272a2f; padding: 15px;"),
        10));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(row(box, QStringLiteral("Jotwell"), QStringLiteral("Verdana"), 11));
    body->addWidget(
        row(box,
            QStringLiteral("Jotwell is a sleek and user-friendly note-taking application "
                           "designed to enhance your productivity and organization. "
                           "With its intuitive interface and powerful features, Jotwell "
                           "makes it effortless to capture and manage your thoughts, "
                           "ideas, and important information."),
            QStringLiteral("Roboto Condensed"), 10, 290));
    body->addWidget(row(box, QStringLiteral("\nDeveloper:"), QStringLiteral("Verdana"), 11));
    body->addWidget(
        new LabelClickable(box, QStringLiteral("The Orvane Lite Developers"), developers_url));
    body->addWidget(row(box, QStringLiteral("• Software Innovator: the Orvane Lite lead developer"),
                        QStringLiteral("Roboto Condensed"), 10, 280));
    body->addWidget(row(box, QStringLiteral("• QA Developer: the Orvane Lite test team"),
                        QStringLiteral("Roboto Condensed"), 10, 280));
    body->addWidget(row(box, QStringLiteral("\nPublisher:"), QStringLiteral("Verdana"), 11));
    body->addWidget(new LabelClickable(box, QStringLiteral("Orvane Lite Project"), publisher_url));
    // Takes up the spare height so that the rows stay together at the top.
    body->addStretch();
    layout->addLayout(body);
    return box;
}

void show_jotwell_about(QWidget *parent)
{
    QPointer<QWidget> box = make_jotwell_about(parent);
    // The wait below depends on this: closing would otherwise only hide the box, `destroyed` would
    // not be emitted and the loop would go on.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    // Connected before the box is shown, so that no close can come before the loop has its way
    // out.
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    loop.exec();
}

} // namespace orvane
