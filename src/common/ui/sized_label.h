#pragma once

#include <QHash>
#include <QLabel>
#include <QSize>
#include <QString>

#include <array>

namespace orvane {

// The sizes of word-wrapped labels, kept by what decides them: the text (or a stand-in that lays
// out the same), the font and the box around the text. QLabel lays its text out afresh for every
// size it is asked for, and a layout asks each label several times; a list of a few hundred
// labels that is rebuilt with the same texts then spends most of its time shaping text it has
// shaped before. One cache serves every label of a window, across rebuilds.
class LabelSizeCache
{
public:
    struct Key
    {
        QString text;
        QString font;
        std::array<int, 13> settings{}; // format, alignment, margins and the like

        bool operator==(const Key &) const = default;
    };
    struct Sizes
    {
        QSize hint;
        QSize minimum;
        QHash<int, int> heights; // width -> height
    };

    Sizes &sizes(const Key &key) { return entries[key]; }
    qsizetype size() const { return entries.size(); }
    void clear() { entries.clear(); }

private:
    QHash<Key, Sizes> entries;
};

size_t qHash(const LabelSizeCache::Key &key, size_t seed = 0);

// A label that takes its sizes from a LabelSizeCache, working them out through QLabel the first
// time. It sizes and draws exactly as a QLabel with the same settings does.
class CachedSizeLabel : public QLabel
{
public:
    explicit CachedSizeLabel(LabelSizeCache *cache, QWidget *parent = nullptr);

    // Labels whose texts differ only in what leaves the layout alone (the colour of a link, say)
    // may share sizes: `key` stands for the text then. Empty: the text itself.
    void set_layout_key(const QString &key) { layout_key = key; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    LabelSizeCache::Sizes &cached() const;

    LabelSizeCache *cache;
    QString layout_key;
    mutable QString font_key; // the font's key, asked for again after a change of font
};

} // namespace orvane
