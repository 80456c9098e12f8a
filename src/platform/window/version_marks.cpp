#include "platform/window/version_marks.h"

#include "common/ui/combo_list.h"
#include "common/ui/dialogs.h"
#include "scripture/version_catalog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QSet>
#include <QStandardItemModel>

#include <utility>

namespace orvane {

namespace {

class MissingVersionWatch : public QObject
{
public:
    // The list is made before the box is watched: making it sends the box events of its own.
    MissingVersionWatch(QComboBox *watched, VersionReadOptions read_options)
        : QObject(watched)
        , combo(watched)
        , list(watched->view())
        , options(std::move(read_options))
    {
        list->installEventFilter(this);
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == combo && (type == QEvent::Enter || type == QEvent::FocusIn)) ||
            (watched == list && type == QEvent::Show))
            mark_missing_versions(combo, options);
        return false;
    }

private:
    QComboBox *combo;
    QAbstractItemView *list;
    VersionReadOptions options;
};

} // namespace

void mark_missing_versions(QComboBox *combo, const VersionReadOptions &options)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model)
        return;
    QStringList versions;
    for (int row = 0; row < model->rowCount(); ++row)
        versions << model->item(row)->text();
    const QStringList missing_list = versions_without_file(versions, options);
    const QSet<QString> missing(missing_list.cbegin(), missing_list.cend());
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem *item = model->item(row);
        const bool absent = missing.contains(item->text());
        // Only what changes is set, so an unchanged list is not redrawn.
        if (item->isEnabled() == absent)
            item->setEnabled(!absent);
        const QString tip = absent ? missing_version_hint(item->text()) : QString();
        if (item->toolTip() != tip)
            item->setToolTip(tip);
    }
}

void watch_missing_versions(QComboBox *combo, const VersionReadOptions &options)
{
    // Qt's own list draws a greyed entry etched, which on a dark list reads as a blur.
    use_styled_list(combo);
    // No look at the folder yet: the window may still be on its way to its first paint.
    new MissingVersionWatch(combo, options);
}

void offer_versions(QComboBox *combo,
                    const QStringList &versions,
                    const QString &preferred,
                    const VersionReadOptions &options)
{
    combo->addItems(versions);
    combo->setCurrentText(first_installed_version(versions, preferred, options));
    watch_missing_versions(combo, options);
}

bool warn_if_version_missing(QWidget *parent,
                             const QString &version,
                             const VersionReadOptions &options)
{
    if (!find_version_file(version, options).isEmpty())
        return false;
    dialogs().warning(parent, VERSION_NOT_INSTALLED_TITLE.toString(),
                      version_not_installed_text(version));
    return true;
}

} // namespace orvane
