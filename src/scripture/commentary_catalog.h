#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace orvane {

// Matthew Henry's pages lie in the application directory itself, as they always have; every
// other commentary has a folder of its own under this one, named after its module, so that its
// pages ("Genesis_1.htm" too) never replace his.
inline constexpr QStringView COMMENTARIES_FOLDER = u"commentaries";

// The references a commentary's entries give, in its folder, in the form of a version's marks file.
inline constexpr QStringView COMMENTARY_MARKS_FILE = u"marks.json";

struct KnownCommentary
{
    QStringView module;      // the module's name, and its folder's
    QStringView title;       // as the viewer offers it
    QStringView only_book{}; // the one book it covers, when it covers one only
};

inline constexpr QStringView MATTHEW_HENRY_TITLE = u"Matthew Henry's Concise Commentary";

inline constexpr std::array<KnownCommentary, 2> KNOWN_COMMENTARIES = {{
    {u"Scofield", u"Scofield Reference Notes"},
    {u"TDavid", u"Spurgeon's Treasury of David", u"Psalms"},
}};

// The folder of a commentary's pages relative to the application directory: empty for
// Matthew Henry's, "commentaries/Scofield" for the Scofield Reference Notes.
inline QString commentary_folder(const QString &module)
{
    if (module.compare(u"MHCC", Qt::CaseInsensitive) == 0)
        return {};
    return COMMENTARIES_FOLDER.toString() + u'/' + module;
}

} // namespace orvane
