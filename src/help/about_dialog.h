#pragma once

#include "help/matrix_rain.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace orvane {

// The falling-character rain: the model of MatrixRain, painted and advanced every 60 ms while the
// widget is shown.
class MatrixRainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixRainWidget(QWidget *parent = nullptr);

    const MatrixRain &rain() const { return model; }
    bool is_animating() const { return timer.isActive(); }

    void animate_matrix();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    MatrixRain model;
    QTimer timer;
};

// The main about box: the program's name, version and description over the rain, with links
// that open the manual, read-me, help, licence and credits files.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    MatrixRainWidget *rain_widget() const { return rain; }

    // Opens an information file of the application directory with its program, creating it with
    // a placeholder line first when it is missing. A failure is shown inside the dialog.
    void open_file(const QString &file_name);
    void open_link();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MatrixRainWidget *rain;
    QLabel *error_label;
};

// Runs the main about box modally.
void show_about_dialog(QWidget *parent = nullptr);

} // namespace orvane
