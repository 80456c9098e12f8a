#pragma once

#include "platform/tool_context.h"
#include "media/core/quiz.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QTimer;
class QVBoxLayout;

namespace orvane {

// quiz.xml read for a round: twenty of its usable questions drawn at random (all of them when
// there are fewer). Throws std::runtime_error for a file that cannot be used at all.
std::vector<QuizQuestion> parse_xml(const QString &path);

// The best scores of quiz_scores.xml, in a frameless dialog the user drags by its body.
class HighScoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HighScoreDialog(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void load_scores(QVBoxLayout *list);
    QPoint drag_offset;
    bool dragging = false;
};

// The timed quiz over one round of questions. Closing the window ends the round: its countdown,
// pending advance and sound stop, so nothing of it goes on behind the user's back. Without a
// sound device it opens all the same, silent, with a line that says so and why.
class QuizApp : public QWidget
{
    Q_OBJECT

public:
    // Asks `selection` (a round drawn by parse_xml) in random order.
    QuizApp(const ToolContext &context, std::vector<QuizQuestion> selection);

    void start_next_question();
    void update_timer();
    void check_answer();
    void end_quiz();
    void play_sound(const QString &file_name);
    void open_highscore();
    void apply_theme(const QString &theme_key);

    const QuizRound &round() const { return quiz; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init_ui();
    void show_counts();
    void schedule_next_question();

    QuizRound quiz;
    QImage background_picture;
    QLabel *background = nullptr;
    QLabel *score_label = nullptr;
    QLabel *correct_label = nullptr;
    QLabel *timer_label = nullptr;
    QLabel *question_label = nullptr;
    QLabel *result_label = nullptr;
    std::array<QRadioButton *, 3> answer_buttons{};
    QButtonGroup *answer_group = nullptr;
    QTimer *countdown = nullptr;
    QTimer *advance = nullptr;
    quint64 own_sound = 0; // the mixer's track number of this quiz's last sound
    bool sound_on = false; // the quiz holds the opened mixer
};

} // namespace orvane
