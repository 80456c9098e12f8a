#pragma once

#include <QString>

namespace orvane {

// For what the program itself puts into rich text from typed input or from names in data files,
// so a name can never turn into a link or an image. Verse texts are not passed through this: a
// version may carry markup on purpose.
inline QString escape_rich_text(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace orvane
