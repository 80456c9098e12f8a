/*
 * Builds the relative path of a tool's picture, digests its bytes, and turns the picture stamps
 * into tab-separated text and back.
 */
#include "help/manual_pictures.h"

#include <QCryptographicHash>
#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString manual_picture_path(const QString &tool)
{
    return MANUAL_PICTURES_FOLDER.toString() + u'/' + tool + u".png"_s;
}

QByteArray picture_digest(const QByteArray &png)
{
    return QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex();
}

QByteArray write_picture_stamps(const PictureStamps &stamps)
{
    QByteArray bytes;
    for (const auto &[name, stamp] : stamps)
        bytes += name.toUtf8() + '\t' + stamp.title.toUtf8() + '\t' + stamp.sha256 + '\n';
    return bytes;
}

PictureStamps read_picture_stamps(const QByteArray &bytes)
{
    PictureStamps stamps;
    for (const QByteArray &line : bytes.split('\n')) {
        // The empty piece after the last newline has one field and is skipped, as is a line
        // without exactly three; of two lines with one name the later wins.
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3)
            stamps[QString::fromUtf8(fields[0])] = {QString::fromUtf8(fields[1]), fields[2]};
    }
    return stamps;
}

} // namespace orvane
