#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace orvane {

// The manual shows a picture of every tool window. The folder of pictures holds a stamp that
// names, for each picture, the tool and window title it was made for and a digest of its bytes,
// so a check finds a picture missing, replaced by hand, or made for a tool that has since gone,
// been added or retitled.
struct PictureStamp
{
    QString title;
    QByteArray sha256; // hex
};

using PictureStamps = std::map<QString, PictureStamp>; // by tool name

inline constexpr QStringView MANUAL_PICTURES_FOLDER = u"pictures";
inline constexpr QStringView MANUAL_PICTURE_STAMP = u"pictures.stamp";
// The reader's own window, which is no registered tool.
inline constexpr QStringView READER_PICTURE = u"BibleReaderApp";

// The picture of `tool`, relative to the manual.
QString manual_picture_path(const QString &tool);

QByteArray picture_digest(const QByteArray &png);

// One line a picture: name, title and digest separated by tabs, sorted by name.
QByteArray write_picture_stamps(const PictureStamps &stamps);
PictureStamps read_picture_stamps(const QByteArray &bytes);

} // namespace orvane
