#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace orvane {

// The TrueType fonts the Bible printer registers, in order: the name the document uses for a
// font, and the file it comes from.
inline constexpr std::array<std::pair<QStringView, QStringView>, 7> PDF_FONT_FILES = {{
    {u"Arial", u"arial.ttf"},
    {u"SimHei", u"simhei.ttf"},
    {u"SimSun", u"simsun.ttf"},
    {u"NotoSansCJK-Regular", u"NotoSans-Regular.ttf"},
    {u"ArialHebrew", u"ArialHB.ttf"},
    {u"ArialUnicode", u"ArialUni.ttf"},
    {u"DejaVu", u"DejaVuSans.ttf"},
}};

// Where font files are looked for, in order: the application directory (only its own files),
// then the system's font folders with their subfolders.
QStringList pdf_font_directories();

// The fonts found and registered, by document name. Each font is registered on its own: a file
// that is missing or unreadable leaves out that font alone.
class PdfFonts
{
public:
    // Registers every font of PDF_FONT_FILES found in `directories` (the first one is searched
    // without its subfolders). A file already registered in this run is not added again.
    // Interface thread: the font database learns the families here.
    static PdfFonts register_fonts(const QStringList &directories = pdf_font_directories());

    bool has(const QString &name) const { return families.contains(name); }

    // The font registered under `name` at `point_size`; none when it is not registered.
    std::optional<QFont> font(const QString &name, qreal point_size) const;

    // Why `name` is not available, for the printer's error message.
    QString missing_reason(const QString &name) const;

private:
    QHash<QString, QString> families; // document name -> family in the font database
    QHash<QString, QString> problems; // document name -> why it is missing
};

// The writer's built-in faces, "Helvetica" and "Helvetica-Bold", which need no file: the system's
// face for Helvetica (a metric-compatible sans face where Helvetica itself is not installed).
QFont pdf_builtin_font(const QString &name, qreal point_size);

} // namespace orvane
