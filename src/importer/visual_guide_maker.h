#pragma once

#include "scripture/verse.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {

class GreekLexicon;
class HebrewLexicon;

// One picture of the visual guide, drawn from the imported texts.
struct GuidePicture
{
    QString name;          // "Books of the Old Testament"
    QString file;          // "visualguide/01_old_testament_books.png", relative to the folder
    QString caption;       // what it shows, ending with the verse it quotes in brackets
    QStringList citations; // the quoted verses ("Luke 24:44"), as printed on the picture
    QImage image;
};

// The size every picture is drawn at: large enough that zooming in shows more.
inline constexpr int GUIDE_PICTURE_WIDTH = 2400;
inline constexpr int GUIDE_PICTURE_HEIGHT = 1800;

// Draws the guide's charts and diagrams from the KJV (and, when given, the Strong's lexicons):
// the books by testament and section, the length of every book, chapter and psalm, the most
// frequent words, names through the books, the lexicons' letters. Each picture quotes a verse
// from `kjv`; a quoted verse the list lacks is an error. Throws std::runtime_error.
std::vector<GuidePicture>
draw_visual_guide(const VerseList &kjv, const GreekLexicon *greek, const HebrewLexicon *hebrew);

// bible_visualguide.xml for the pictures: an "item" per picture with "name", "image" and
// "caption".
QByteArray visual_guide_xml(const std::vector<GuidePicture> &pictures);

// Reads KJV.json and the lexicons from `folder`, draws the guide and writes the pictures and
// bible_visualguide.xml there, each file whole or not at all. An existing
// bible_visualguide.xml is kept unless `force`. Returns false (and reports why) on failure.
bool make_visual_guide(const QString &folder,
                       bool force,
                       const std::function<void(const QString &)> &progress,
                       const std::function<void(const QString &)> &error);

} // namespace orvane
