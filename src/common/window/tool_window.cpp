#include "common/window/tool_window.h"

#include "common/app_paths.h"
#include "themes/theme_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void connect_tool_window_theme(QWidget *window,
                               const std::function<void(const QString &theme_key)> &apply_theme)
{
    window->setWindowIcon(QIcon(app_file(u"orvane.ico"_s)));
    QObject::connect(&theme_manager(), &ThemeManager::theme_changed, window, apply_theme);
}

QString current_theme_key()
{
    return theme_manager().get_current_theme();
}

QFrame *make_banner(QWidget *parent, const QString &image_name, QSize fit)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"banner_frame"_s);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(frame);
    label->setObjectName(u"banner_label"_s);
    label->setAlignment(Qt::AlignCenter);
    const QPixmap picture(app_file(image_name));
    if (!picture.isNull())
        label->setPixmap(picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(label);
    frame->setMaximumHeight(fit.height());
    return frame;
}

} // namespace orvane
