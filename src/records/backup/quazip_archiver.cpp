// QuaZip behind the backup archives: a module of its own, opened at the first backup or restore.

#include "records/backup/zip_archive.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Reads the current member whole, refusing more than the cap whatever its header declares.
bool read_member(QuaZip &zip, qint64 cap, QByteArray &bytes, QString &error)
{
    // Works on the member the archive currently stands at and does not move on, which is left to
    // the caller. On failure `error` is set and `bytes` may hold part of the member.
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) {
        error = u"cannot read an archive entry"_s;
        return false;
    }
    // Refuses by the declared size before anything is unpacked; the loop below then counts the
    // real bytes. The cap must not be negative, as the cast would turn it into a huge limit.
    if (info.uncompressedSize > quint64(cap)) {
        error = u"%1 is larger than any user file can be"_s.arg(info.name);
        return false;
    }
    QuaZipFile member(&zip);
    if (!member.open(QIODevice::ReadOnly)) {
        error = u"cannot read %1 (error %2)"_s.arg(info.name).arg(member.getZipError());
        return false;
    }
    bytes.clear();
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = member.read(chunk, sizeof chunk);
        if (got < 0) {
            error = u"cannot read %1"_s.arg(info.name);
            return false;
        }
        if (got == 0)
            break;
        // Checked before appending, so `bytes` never grows past the cap. With a cap of 100,000, a
        // full first chunk of 65,536 passes, and a second one, making 131,072, is refused.
        if (bytes.size() + got > cap) {
            error = u"%1 unpacks to more than it declares"_s.arg(info.name);
            return false;
        }
        bytes.append(chunk, got);
    }
    member.close();
    // The checksum is compared when the member is closed.
    if (member.getZipError() != UNZ_OK) {
        error = u"%1 is damaged (its checksum does not match)"_s.arg(info.name);
        return false;
    }
    return true;
}

// Keeps no state between calls: each opens a QuaZip of its own, so one shared instance is enough.
class QuaZipArchiver final : public ZipArchiver
{
public:
    QString write(const std::function<std::optional<Member>()> &next,
                  QByteArray &archive) override
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return u"cannot create the archive (error %1)"_s.arg(zip.getZipError());
        // The caller supplies members until it returns nullopt; each is released before the next
        // is asked for.
        while (const std::optional<Member> file = next()) {
            QuaZipFile member(&zip);
            // A write that takes fewer bytes than the member has counts as a failure, just like
            // one that cannot start.
            if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(file->name), nullptr, 0,
                             Z_DEFLATED, Z_DEFAULT_COMPRESSION) ||
                member.write(file->bytes) != file->bytes.size())
                return u"cannot add %1 to the archive"_s.arg(file->name);
            member.close();
            if (member.getZipError() != ZIP_OK)
                return u"cannot add %1 to the archive"_s.arg(file->name);
        }
        // Closing writes the archive's central directory, so the buffer is complete only
        // afterwards. `archive` is assigned on success alone and keeps its old value on each
        // failure.
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            return u"cannot finish the archive (error %1)"_s.arg(zip.getZipError());
        archive = buffer.data();
        return {};
    }

    Read read(const QString &path,
              qint64 cap,
              const std::function<bool(const QString &name)> &wanted,
              const std::function<QString(const QString &name, QByteArray bytes)> &take,
              QString &error) override
    {
        QuaZip zip(path);
        // Any failure to open, a missing file included, is reported as NotZip, and `error` is left
        // as it was.
        if (!zip.open(QuaZip::mdUnzip))
            return Read::NotZip;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            const QString name = zip.getCurrentFileName();
            if (!wanted(name))
                continue;
            QByteArray bytes;
            if (!read_member(zip, cap, bytes, error))
                return Read::Damaged;
            // `take` can stop the reading by returning a reason; an empty string means go on.
            error = take(name, std::move(bytes));
            if (!error.isEmpty())
                return Read::Damaged;
        }
        // The loop ends in the same way after the last member and on a failed step, so the error
        // code has to tell the two apart.
        if (zip.getZipError() != UNZ_OK) {
            error = u"the archive's directory cannot be read (error %1)"_s.arg(zip.getZipError());
            return Read::Damaged;
        }
        return Read::Ok;
    }
};

} // namespace

} // namespace orvane

// C linkage keeps the symbol's name unmangled, so that it can be looked up by name at run time.
extern "C" Q_DECL_EXPORT void *orvane_zip_archiver()
{
    // Never destroyed: users held to the end of the process (the quiz's mixer) still call it
    // from their own destructors at exit.
    static orvane::ZipArchiver *const archiver = new orvane::QuaZipArchiver;
    return archiver;
}
