/*
 * Shows the program's about box: a modal dialog whose texts and links stand over an animated rain
 * of characters. Painting goes from back to front: AboutDialog fills the dark ground,
 * MatrixRainWidget draws the model's drops over it, and the labels come last. The timer runs
 * between the show and hide events and drives animate_matrix(), which advances the model and asks
 * for a repaint. Links are labels that run a function when pressed; those for information files go
 * through open_file(), which reports a failure in a label inside the box.
 */
#include "help/about_dialog.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "help/info_files.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace orvane {

namespace {

const QUrl developers_url(QStringLiteral("https://orvane.example/developers"));

// A label that acts on a mouse press, as the about box's links do.
class PressLabel : public QLabel
{
public:
    PressLabel(const QString &text, QWidget *parent, std::function<void()> action)
        : QLabel(text, parent), on_press(std::move(action))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button acts. The second test is needed because calling an empty
        // std::function throws.
        if (event->button() == Qt::LeftButton && on_press)
            on_press();
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> on_press;
};

// `style` must end with a semicolon, because another declaration is appended to it. The label is
// returned so that the call can stand inside addWidget(); an alignment set before the call is
// overwritten.
QLabel *styled(QLabel *label, const QString &style)
{
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style + QStringLiteral(" background-color: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *text(QWidget *parent, const QString &content, const QString &style)
{
    return styled(new QLabel(content, parent), style);
}

} // namespace

MatrixRainWidget::MatrixRainWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("matrix_rain"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer.setInterval(60);
    connect(&timer, &QTimer::timeout, this, &MatrixRainWidget::animate_matrix);
    model.update_columns(width());
}

void MatrixRainWidget::animate_matrix()
{
    model.animate(height());
    // update() only queues a paint event. The widget is not opaque, so Qt repaints the dialog's
    // ground beneath it first, and that removes the characters of the step before.
    update();
}

void MatrixRainWidget::resizeEvent(QResizeEvent *event)
{
    model.update_columns(width());
    QWidget::resizeEvent(event);
}

void MatrixRainWidget::showEvent(QShowEvent *event)
{
    // The constructor sets the interval but leaves the timer stopped, so a box that is built and
    // not shown does no work.
    timer.start();
    QWidget::showEvent(event);
}

void MatrixRainWidget::hideEvent(QHideEvent *event)
{
    // The rain only runs while it can be seen: a closed box leaves no timer behind.
    timer.stop();
    QWidget::hideEvent(event);
}

void MatrixRainWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Drawn over the box's dark ground, which is never cleared here: clearing it to transparent
    // would leave the white texts on whatever lies behind the window.
    painter.setFont(QFont(QStringLiteral("Courier New"), MatrixRain::cell));
    const int h = height();
    const std::vector<MatrixRain::Drop> &drops = model.drop_data();
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const MatrixRain::Drop &drop = drops[i];
        const int x = int(i) * MatrixRain::cell;
        for (int j = 0; j < drop.length; ++j) {
            // A position counts cells and may lie above the top edge: with -2, the characters 0
            // and 1 get a negative y and are skipped, and character 2 is drawn at y 0. The y is
            // the baseline of the text, not its top.
            const double y = (drop.position + j) * MatrixRain::cell;
            if (y < 0 || y > h)
                continue;
            const int green = MatrixRain::green_level(y, h);
            // Level 255 is drawn white instead of pure green. Both kinds then get alpha 64 of 255,
            // about a quarter opaque, which leaves the white texts in front legible.
            QColor colour = green == 255 ? QColor(255, 255, 255) : QColor(0, green, 0);
            colour.setAlpha(64);
            painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap));
            painter.drawText(QPointF(x, y), QString(drop.characters[j]));
        }
    }
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("about_dialog"));
    setWindowTitle(QStringLiteral("About - Orvane"));
    setMinimumSize(500, 600);
    setModal(true);
    setWindowIcon(QIcon(app_file(QStringLiteral("orvane.ico"))));
    // A sheet without a selector reaches the child widgets too, which is why the Close button
    // below sets a background of its own.
    setStyleSheet(QStringLiteral("background-color: transparent;"));

    // Must exist before the first resize event, since resizeEvent() uses the pointer without a
    // check. The rain is in no layout: lower() puts it behind the other children, and
    // resizeEvent() gives it the size of the whole box.
    rain = new MatrixRainWidget(this);
    rain->lower();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(15);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(text(this, QStringLiteral("✝ Orvane ✝"),
                           QStringLiteral("font-family: Arial; font-size: 20pt; font-weight: bold; "
                                          "color: white;")));
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    const QPixmap picture(app_file(QStringLiteral("orvane_logo.png")));
    // A missing or unreadable picture gives a null pixmap, and a text cross takes its place.
    // Otherwise the longer side becomes 100 pixels: 400 by 200 is shown as 100 by 50.
    if (!picture.isNull()) {
        logo->setPixmap(picture.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setStyleSheet(QStringLiteral("background-color: transparent;"));
        logo->setAlignment(Qt::AlignCenter);
    } else {
        logo->setText(QStringLiteral("✝"));
        styled(logo, QStringLiteral("font-family: Arial; font-size: 48pt; color: white;"));
    }
    column->addWidget(logo);
    const QString small = QStringLiteral("font-family: Arial; font-size: 12pt; color: white;");
    // The same version name is written out again in get_credits_html(), so both have to change
    // together.
    column->addWidget(text(this, QStringLiteral("Version orvl_eab_0.12"), small));
    column->addWidget(
        text(this, QStringLiteral("© 2024-2026 Orvane Lite Project. All rights reserved."), small));
    QLabel *description = text(
        this,
        QStringLiteral(
            "Orvane is a comprehensive Bible study suite with multiple integrated tools. Features "
            "include: Bible Reader with 50 versions, Concordance, Topical Bible, Subject Index, "
            "Bible Dictionary, Commentary, Strong's Hebrew/Greek, Parallel Bible, MP3 Audio Bible, "
            "Bible Quiz & Trivia, Random Verse Generator, Jotwell, Course Tracker, and more. Built "
            "with modern interface and professional-grade functionality for serious Bible "
            "study.\n\n"),
        QStringLiteral("font-family: Arial; font-size: 10pt; color: white;"));
    description->setWordWrap(true);
    column->addWidget(description);

    const QString heading =
        QStringLiteral("font-family: Arial; font-size: 14pt; font-weight: bold; "
                       "color: white;");
    const QString name = QStringLiteral("font-family: monospace; font-size: 14pt; font-weight: "
                                        "bold; color: #00FF00;");
    const QString soft = QStringLiteral("font-family: Roboto; font-size: 11pt; color: #59AC77;");
    column->addWidget(text(this, QStringLiteral("Publisher"), heading));
    column->addWidget(text(this, QStringLiteral("Orvane Lite Project"), name));
    column->addWidget(text(this,
                           QStringLiteral("Free tools for reading and studying the Bible,\n"
                                          "for every home, class and church."),
                           soft));
    column->addWidget(
        text(this, QStringLiteral("Program Lead:"),
             QStringLiteral("font-family: Roboto; font-size: 11pt; font-weight: bold; "
                            "color: #00FF00;")));
    column->addWidget(text(this, QStringLiteral("The Orvane Lite lead developer\n\n\n"), soft));
    column->addWidget(text(this, QStringLiteral("Developers"), heading));
    auto *developers =
        new PressLabel(QStringLiteral("The Orvane Lite Developers"), this, [this] { open_link(); });
    developers->setObjectName(QStringLiteral("developers_link"));
    column->addWidget(styled(developers, name));
    column->addWidget(text(this, QStringLiteral("Built with care, line by line.\n"), soft));

    const QString link = QStringLiteral("font-family: Roboto; font-size: 11pt; font-weight: bold; "
                                        "color: #FFFFFF;");
    const auto link_row = [&](int spacing,
                              std::initializer_list<std::pair<QString, QString>> links) {
        auto *row = new QHBoxLayout;
        row->setSpacing(spacing);
        row->addStretch();
        for (const auto &[label, file] : links) {
            // The file name is copied into the function, because the pairs in `links` are gone
            // once link_row() has returned, while the label can be pressed much later. `this`
            // stays valid, as the label is a child of the dialog.
            auto *press = new PressLabel(label, this, [this, file = file] { open_file(file); });
            press->setObjectName(file);
            row->addWidget(styled(press, link));
        }
        row->addStretch();
        column->addLayout(row);
    };
    link_row(30, {{QStringLiteral("Manual"), QStringLiteral("manual.html")},
                  {QStringLiteral("Read Me"), QStringLiteral("readme.md")},
                  {QStringLiteral("Help"), QStringLiteral("help.txt")}});
    link_row(10, {{QStringLiteral("EULA"), QStringLiteral("eula.txt")},
                  {QStringLiteral("Credits"), QStringLiteral("credits.txt")}});

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close_button"));
    close->setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 14px; padding: 10px; background-color: #055f03; color: white; "
        "border: none; border-radius: 5px; } QPushButton:hover { background-color: #ff9500; } "
        "QPushButton:pressed { background-color: #cc7700; }"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignCenter);

    error_label = new QLabel(this);
    error_label->setObjectName(QStringLiteral("error_label"));
    styled(error_label, QStringLiteral("color: #ff6b6b;"));
    // Has to follow styled(), which centres the text. The label is in no layout and stays hidden
    // until open_file() has something to report.
    error_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    error_label->hide();
}

void AboutDialog::resizeEvent(QResizeEvent *event)
{
    rain->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void AboutDialog::paintEvent(QPaintEvent *)
{
    // The box has no style of its own behind the white texts: a dark ground keeps them readable.
    QPainter(this).fillRect(rect(), QColor(0x0a, 0x0f, 0x0d));
}

void AboutDialog::open_file(const QString &file_name)
{
    const InfoFile file = ensure_info_file(file_name);
    QString error = file.error;
    // The file is opened only when ensure_info_file() gave no error, so its message is kept rather
    // than replaced by the general one.
    if (error.isEmpty() && !dialogs().open_url(QUrl::fromLocalFile(file.path)))
        error = QStringLiteral("no program could open the file");
    if (error.isEmpty())
        return;
    // Both values are filled in by one arg() call, so a percent sign with a digit in the error
    // text is not taken for a place marker.
    error_label->setText(QStringLiteral("Error opening %1: %2").arg(file_name, error));
    // No layout manages this label, so it is sized to each new text by hand; raise() then brings
    // it above the texts it overlaps.
    error_label->adjustSize();
    error_label->move(0, 0);
    error_label->show();
    error_label->raise();
}

void AboutDialog::open_link()
{
    dialogs().open_url(developers_url);
}

void show_about_dialog(QWidget *parent)
{
    // exec() runs an event loop until the box is closed; the dialog and its children are destroyed
    // on return.
    AboutDialog dialog(parent);
    dialog.exec();
}

} // namespace orvane
