#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvane::test {

// What poppler reads back from a PDF: the output of `tool` (pdftotext, pdfinfo) with `arguments`
// before the file, "-" as the output where the tool takes one.
inline QString poppler(const QString &tool, const QStringList &arguments, const QString &pdf)
{
    QProcess process;
    QStringList all = arguments;
    all << pdf;
    if (tool == QStringLiteral("pdftotext"))
        all << QStringLiteral("-");
    process.start(tool, all);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The whole text, pages separated by form feeds.
inline QString pdf_text(const QString &pdf)
{
    return poppler(QStringLiteral("pdftotext"), {}, pdf);
}

// The text of each page, in order.
inline QStringList pdf_pages(const QString &pdf)
{
    QStringList pages = pdf_text(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace orvane::test
