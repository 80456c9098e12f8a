#include "media/widgets/quiz_app.h"

#include "common/app_paths.h"
#include "common/console.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "media/core/audio_mixer.h"
#include "media/core/high_scores.h"
#include "media/core/random_verse.h"
#include "themes/theme_manager.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pause_ms = 3000;

const QString correct_sound = u"interface-124464_pixabay_kelvor.mp3"_s;
const QString wrong_sound = u"pixabay_system-error-notice-132470.mp3"_s;
const QString time_out_sound = u"pixabay_wrong-buzzer-6268.mp3"_s;
const QString end_sound = u"pixabay_success-fanfare-trumpets-6185.mp3"_s;

// The quizzes open the mixer once, when the first of them opens, and hold it to the end of the
// process, so closing a player never silences them. Without a device every quiz of the run is
// silent, rather than each paying for another failed attempt. Empty when they hold the mixer;
// otherwise the line that says why they are silent.
const QString &quiz_sound_off_line()
{
    static const QString line =
        audio_mixer().acquire() ? QString() : audio_mixer().sound_off_line();
    return line;
}

QLabel *placed_label(QWidget *parent, const QRect &at, const QString &style, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setGeometry(at);
    label->setStyleSheet(style);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // questions and answers come from the file
    return label;
}

// The dialog's fonts go into each label's own sheet: a font set on the widget gives way to the
// quiz's sheet, which names the theme's family and so drops the size as well.
QString roboto_rule(int points, bool bold)
{
    return u"font-family: \"Roboto Condensed\", sans-serif; font-size: %1pt;%2"_s.arg(
        QString::number(points), bold ? u" font-weight: bold;"_s : QString());
}

// Impact 18 for the scores' title. It is not free to ship: where it is missing, a condensed
// bold face of the same heavy, narrow kind stands in (Impact itself has one weight only).
QString impact_18_rule()
{
    if (QFontDatabase::hasFamily(u"Impact"_s))
        return u"font-family: \"Impact\"; font-size: 18pt;"_s;
    return roboto_rule(18, true);
}

} // namespace

std::vector<QuizQuestion> parse_xml(const QString &path)
{
    return select_quiz_round(read_quiz_questions(path), *QRandomGenerator::global());
}

HighScoreDialog::HighScoreDialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(400, 600);
    setObjectName(u"high_score_dialog"_s);
    // Its labels stand on its own colours, not on the theme's window colour that the quiz's
    // sheet would give them.
    setStyleSheet(u"QDialog#high_score_dialog { background-color: #6495ED; } "
                  "QDialog#high_score_dialog QLabel { background-color: transparent; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *strip = new QFrame(this);
    strip->setObjectName(u"title_strip"_s);
    strip->setFixedHeight(40);
    strip->setStyleSheet(u"QFrame#title_strip { background-color: #2d3640; }"_s);
    auto *strip_layout = new QHBoxLayout(strip);
    strip_layout->setContentsMargins(10, 0, 10, 0);
    auto *title = new QLabel(u"Bible Quiz Scores"_s, strip);
    title->setObjectName(u"scores_title"_s);
    title->setStyleSheet(u"color: white; "_s + impact_18_rule());
    strip_layout->addWidget(title);
    strip_layout->addStretch();
    auto *close = new QPushButton(u"X"_s, strip);
    close->setObjectName(u"close_button"_s);
    close->setFixedSize(40, 30);
    close->setStyleSheet(u"QPushButton { background-color: #FF7F50; color: white; border: none; "
                         "font-family: \"Trebuchet MS\", sans-serif; font-size: 12pt; "
                         "font-weight: bold; padding: 0px; border-radius: 0px; }"
                         " QPushButton:hover { background-color: #FF4500; color: #dfc47d; }"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    strip_layout->addWidget(close);
    layout->addWidget(strip);

    auto *heading = new QLabel(u"Top Scores and Timestamp"_s, this);
    heading->setObjectName(u"scores_heading"_s);
    heading->setStyleSheet(u"color: #191970; background-color: #6495ED; padding: 20px; "
                           "font-family: \"Trebuchet MS\", sans-serif; font-size: 18pt; "
                           "font-weight: bold;"_s);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"scores_area"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background-color: "
                          "#6495ED; border: none; }"_s);
    auto *content = new QWidget(scroll);
    auto *list = new QVBoxLayout(content);
    load_scores(list);
    list->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll);
}

void HighScoreDialog::load_scores(QVBoxLayout *list)
{
    const auto message = [list](const QString &text, const QString &colour) {
        auto *label = new QLabel(text);
        label->setObjectName(u"scores_message"_s);
        label->setStyleSheet(u"color: %1; padding: 20px; %2"_s.arg(colour, roboto_rule(12, false)));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        list->addWidget(label);
    };
    const HighScoreTable table = read_high_scores(app_file(u"quiz_scores.xml"_s));
    // A dark red: crimson can hardly be read on the dialog's blue.
    const QString error_red = u"#660000"_s;
    switch (table.status) {
    case HighScoreTable::Status::Missing:
        message(u"Quiz scores file not found."_s, error_red);
        return;
    case HighScoreTable::Status::Malformed:
        message(u"Error reading quiz scores."_s, error_red);
        return;
    case HighScoreTable::Status::Ok:
        break;
    }
    if (table.scores.empty()) {
        message(u"No scores yet. Play the quiz to set a high score!"_s, u"black"_s);
        return;
    }
    for (const HighScore &entry : table.scores) {
        auto *label = new QLabel(format_high_score(entry));
        label->setObjectName(u"score_entry"_s);
        label->setStyleSheet(u"color: black; background-color: #6495ED; padding: 5px; "_s +
                             roboto_rule(14, true));
        list->addWidget(label);
    }
}

void HighScoreDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        drag_offset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void HighScoreDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - drag_offset);
    QDialog::mouseMoveEvent(event);
}

QuizApp::QuizApp(const ToolContext &, std::vector<QuizQuestion> selection)
    : quiz(std::move(selection), QRandomGenerator::securelySeeded())
{
    setWindowTitle(u"Bible Quiz Bee"_s);
    const QString icon = app_file(u"orvane.png"_s);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    if (QFile::exists(icon))
        setWindowIcon(QIcon(icon));
    setGeometry(100, 100, 600, 500);
    sound_on = quiz_sound_off_line().isEmpty();
    init_ui();
    apply_theme(current_theme_key());
    start_next_question();
}

void QuizApp::init_ui()
{
    background = new QLabel(this);
    background->setObjectName(u"quiz_background"_s);
    background->setGeometry(rect());
    background_picture = QImage(app_file(u"orvane_biblequizbee.png"_s));

    auto *strip = new QFrame(this);
    strip->setGeometry(0, 0, 600, 40);
    strip->setStyleSheet(u"background-color: #2d3640;"_s);
    // Transparent, so the white title stands on the strip, not on the theme's window colour.
    auto *title = placed_label(
        this, {50, 0, 200, 40},
        u"color: white; font-size: 18px; font-weight: bold; background: transparent;"_s,
        u"title_label"_s);
    title->setText(u"Bible Quiz"_s);
    auto *close_button = new QPushButton(u"X"_s, this);
    close_button->setObjectName(u"close_button"_s);
    close_button->setGeometry(550, 5, 40, 30);
    // The slate of the strip reads on the coral, where white hardly does.
    close_button->setStyleSheet(u"background-color: #FF7F50; color: #2d3640; font-size: 12px; "
                                "font-weight: bold;"_s);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);

    // The blue score, green count and red timer stand on the question's ivory in every theme,
    // where each of them reads; on a theme's dark window colour they could not be seen.
    const auto counter = [this](const QRect &at, const QString &colour, const QString &name) {
        return placed_label(this, at,
                            u"font-size: 18px; color: %1; background-color: #FFFFF0; "
                            "padding: 0px 6px;"_s.arg(colour),
                            name);
    };
    score_label = counter({20, 50, 150, 30}, u"#4169E1"_s, u"score_label"_s);
    correct_label = counter({200, 50, 150, 30}, u"#008000"_s, u"correct_label"_s);
    timer_label = counter({400, 50, 150, 30}, u"#DC143C"_s, u"timer_label"_s);
    question_label = placed_label(this, {20, 100, 550, 60},
                                  u"font-size: 14px; color: #006400; background-color: #FFFFF0;"_s,
                                  u"question_label"_s);
    question_label->setWordWrap(true);
    result_label = placed_label(this, {20, 170, 550, 30},
                                u"font-size: 12px; color: #191970; background-color: #f9cd61;"_s,
                                u"result_label"_s);
    result_label->setWordWrap(true);

    answer_group = new QButtonGroup(this);
    answer_group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(this);
        radio->setObjectName(u"answer_%1"_s.arg(i));
        radio->setGeometry(50, 200 + 30 * i, 300, 30);
        radio->setStyleSheet(u"font-size: 12px; color: #006400; background-color: #f9cd61;"_s);
        answer_group->addButton(radio, i);
        answer_buttons[std::size_t(i)] = radio;
    }

    auto *send = new QPushButton(u"Send"_s, this);
    send->setObjectName(u"send_button"_s);
    send->setGeometry(400, 350, 100, 40);
    send->setStyleSheet(u"background-color: #008000; color: white; font-size: 12px;"_s);
    connect(send, &QPushButton::clicked, this, &QuizApp::check_answer);
    auto *high_score = new QPushButton(u"High Score"_s, this);
    high_score->setObjectName(u"high_score_button"_s);
    high_score->setGeometry(50, 400, 100, 40);
    high_score->setStyleSheet(u"background-color: #CD853F; color: black; font-size: 12px;"_s);
    connect(high_score, &QPushButton::clicked, this, &QuizApp::open_highscore);

    if (!sound_on) {
        // On the slate of the title strip, whatever the picture behind it.
        auto *sound_off = placed_label(
            this, {20, 455, 560, 30},
            u"color: white; background-color: #2d3640; font-size: 12px; padding: 0 8px;"_s,
            u"sound_off_label"_s);
        sound_off->setText(quiz_sound_off_line());
        sound_off->setToolTip(sound_off->text());
    }

    // Named so that tests can shorten the one-second tick and the three-second pause.
    countdown = new QTimer(this);
    countdown->setObjectName(u"countdown_timer"_s);
    countdown->setInterval(1000);
    connect(countdown, &QTimer::timeout, this, &QuizApp::update_timer);
    advance = new QTimer(this);
    advance->setObjectName(u"advance_timer"_s);
    advance->setSingleShot(true);
    advance->setInterval(pause_ms);
    connect(advance, &QTimer::timeout, this, &QuizApp::start_next_question);
    show_counts();
}

void QuizApp::start_next_question()
{
    if (!quiz.has_next()) {
        end_quiz();
        return;
    }
    countdown->stop();
    const ShownQuestion shown = quiz.start_next_question();
    timer_label->setText(u"Timer: "_s + QString::number(quiz.time_remaining));
    result_label->clear();
    // An exclusive group keeps one button checked; it must let go to clear them all.
    answer_group->setExclusive(false);
    for (std::size_t i = 0; i < answer_buttons.size(); ++i) {
        answer_buttons[i]->setChecked(false);
        answer_buttons[i]->setText(shown.answers[i]);
    }
    answer_group->setExclusive(true);
    question_label->setText(shown.text);
    countdown->start();
}

void QuizApp::update_timer()
{
    const bool ran_out = quiz.tick();
    timer_label->setText(u"Timer: "_s + QString::number(quiz.time_remaining));
    if (!ran_out)
        return;
    countdown->stop();
    result_label->setText(u"Time's up! Moving to next question."_s);
    play_sound(time_out_sound);
    schedule_next_question();
}

void QuizApp::check_answer()
{
    // A question is judged once: presses during the pause after it change nothing.
    if (!quiz.awaiting_answer())
        return;
    countdown->stop();
    const QuizRound::Outcome outcome = quiz.check_answer(answer_group->checkedId());
    if (outcome == QuizRound::Outcome::Correct) {
        result_label->setText(u"Great! Your answer is correct."_s);
        play_sound(correct_sound);
    } else {
        result_label->setText(u"Incorrect. The correct answer is "_s +
                              quiz.current_question().correct + u'.');
        play_sound(wrong_sound);
    }
    show_counts();
    schedule_next_question();
}

void QuizApp::end_quiz()
{
    countdown->stop();
    // The high-score dialog shows what earlier rounds recorded here.
    const QString error =
        record_high_score(app_file(u"quiz_scores.xml"_s), quiz.score, QDateTime::currentDateTime());
    if (!error.isEmpty())
        console_line(u"Failed to record the quiz score: "_s + error);
    dialogs().information(this, u"Quiz End"_s,
                          u"The quiz has ended. Your score is %1."_s.arg(quiz.score));
    play_sound(end_sound);
}

void QuizApp::play_sound(const QString &file_name)
{
    // Without a device the window says so once; each sound would only repeat it on the console.
    if (!sound_on)
        return;
    const QString path = app_file(file_name);
    if (!QFile::exists(path)) {
        console_line(u"Sound file not found: "_s + path);
        return;
    }
    const QString error = audio_mixer().play_file(path);
    if (!error.isEmpty()) {
        console_line(u"Error playing sound: "_s + error);
        return;
    }
    own_sound = audio_mixer().tracks_started();
}

void QuizApp::open_highscore()
{
    try {
        HighScoreDialog dialog(this);
        dialog.exec();
    } catch (const std::exception &error) {
        dialogs().warning(this, u"Error"_s,
                          u"Failed to open high scores: "_s + QString::fromUtf8(error.what()));
    }
}

void QuizApp::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
}

void QuizApp::closeEvent(QCloseEvent *event)
{
    countdown->stop();
    advance->stop();
    // Only the quiz's own sound: the stream may by now hold a player's track.
    if (own_sound != 0 && own_sound == audio_mixer().tracks_started())
        audio_mixer().halt();
    event->accept();
}

void QuizApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    background->setGeometry(rect());
    if (!background_picture.isNull())
        background->setPixmap(QPixmap::fromImage(cover_scaled(background_picture, size())));
}

void QuizApp::show_counts()
{
    score_label->setText(u"Score: "_s + QString::number(quiz.score));
    correct_label->setText(u"Correct: %1/%2"_s.arg(quiz.correct_answers).arg(quiz.total_questions));
}

void QuizApp::schedule_next_question()
{
    advance->start();
}

} // namespace orvane
