#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// A picture the program draws for itself, and the name it is saved under.
struct MadePicture
{
    QString file_name;
    QImage image;
};

// The random verse generator's backgrounds (bg_*.jpg): skies, sea, hills and light, drawn
// without text at 1200 by 900 so the 800 by 600 window crops them.
std::vector<MadePicture> random_backgrounds();

// The quiz window's background, orvane_biblequizbee.png: a honeycomb on warm light colours,
// pale enough for the quiz's dark label texts.
MadePicture quiz_background();

// Writes the sound effects (MP3) and the pictures into `directory`, replacing what is there.
// Returns the errors, one line each; empty when everything was written.
QStringList write_media_assets(const QString &directory);

} // namespace orvane
