#include "common/ui/sized_label.h"

#include <QEvent>

namespace orvane {

namespace {

// Beyond this many widths a label's heights are forgotten, so resizing a window for a while
// does not grow the cache without end.
constexpr qsizetype max_widths = 64;

} // namespace

size_t qHash(const LabelSizeCache::Key &key, size_t seed)
{
    seed = qHashMulti(seed, key.text, key.font);
    return qHashRange(key.settings.begin(), key.settings.end(), seed);
}

CachedSizeLabel::CachedSizeLabel(LabelSizeCache *sizes, QWidget *parent)
    : QLabel(parent), cache(sizes)
{}

void CachedSizeLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        font_key.clear();
    QLabel::changeEvent(event);
}

LabelSizeCache::Sizes &CachedSizeLabel::cached() const
{
    // The style sheet sets the font and the box when the label is polished.
    ensurePolished();
    if (font_key.isEmpty())
        font_key = font().key();
    const QMargins margins = contentsMargins();
    // Everything QLabel's own sizing reads besides the width.
    return cache->sizes(
        {layout_key.isEmpty() ? text() : layout_key,
         font_key,
         {int(textFormat()), int(alignment()), wordWrap(), int(textInteractionFlags()), margin(),
          indent(), frameWidth(), margins.left(), margins.top(), margins.right(), margins.bottom(),
          minimumWidth(), maximumWidth()}});
}

QSize CachedSizeLabel::sizeHint() const
{
    LabelSizeCache::Sizes &sizes = cached();
    if (!sizes.hint.isValid())
        sizes.hint = QLabel::sizeHint();
    return sizes.hint;
}

QSize CachedSizeLabel::minimumSizeHint() const
{
    LabelSizeCache::Sizes &sizes = cached();
    if (!sizes.minimum.isValid())
        sizes.minimum = QLabel::minimumSizeHint();
    return sizes.minimum;
}

int CachedSizeLabel::heightForWidth(int width) const
{
    LabelSizeCache::Sizes &sizes = cached();
    if (const auto found = sizes.heights.constFind(width); found != sizes.heights.cend())
        return *found;
    if (sizes.heights.size() >= max_widths)
        sizes.heights.clear();
    const int height = QLabel::heightForWidth(width);
    sizes.heights.insert(width, height);
    return height;
}

} // namespace orvane
