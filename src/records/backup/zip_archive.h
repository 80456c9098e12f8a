#pragma once

#include "common/modules/module_loader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// The narrow interface between the backup and the ZIP library's module, opened at the first
// backup or restore.
class ZipArchiver
{
public:
    struct Member
    {
        QString name;
        QByteArray bytes;
    };
    // The members `next` hands over, one at a time until it returns none, deflated into one
    // archive in memory in that order; each is compressed before the next is asked for, so only
    // one member's bytes need be held. Returns an empty string on success, otherwise the error
    // text.
    virtual QString write(const std::function<std::optional<Member>()> &next,
                          QByteArray &archive) = 0;

    enum class Read { Ok, NotZip, Damaged };
    // Walks the members of the archive at `path` in their order. `wanted(name)` says whether a
    // member's bytes are needed; those are read whole, refusing more than `cap` bytes whatever
    // the header declares, checksum checked, and handed to `take(name, bytes)`, which returns
    // an error text to stop the walk as damaged. `error` says why an archive is damaged.
    virtual Read read(const QString &path,
                      qint64 cap,
                      const std::function<bool(const QString &name)> &wanted,
                      const std::function<QString(const QString &name, QByteArray bytes)> &take,
                      QString &error) = 0;

protected:
    ~ZipArchiver() = default;
};

inline constexpr ModuleSpec zip_module{"orvane_zip_quazip", "orvane_zip_archiver",
                                       "backup archive"};

} // namespace orvane
