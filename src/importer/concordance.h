#pragma once

#include "scripture/verse.h"

#include <QByteArray>
#include <QStringList>

namespace orvane {

// The terms of a concordance made from a version: every distinct word of four letters or more,
// and the words of two or three letters that the version mostly writes with a capital (names
// such as "God", "Dan" or "Ur"). Words are letters of any script, with hyphens inside names
// such as "Beth-el"; they are told apart without regard to case and written as the version
// writes them most often ("LORD", "Aaron", "love"; of equals, the one with fewer capitals). Sorted
// by code point, as the concordance sorts its terms.
QStringList concordance_terms(const VerseList &verses);

// bible_concordance.xml: one "subject" per term.
QByteArray concordance_xml(const QStringList &terms);

} // namespace orvane
