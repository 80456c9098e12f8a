#pragma once

#include <QString>

#include <vector>

namespace orvane {

// One translation acknowledged on the credits page.
struct CreditEntry
{
    QString heading;   // "KJV - King James Version", or a title alone
    QString info;      // where the translation comes from and what it is like
    QString copyright; // its status
};

// The fifty Bible versions in the order the page lists them, then the two further resources.
const std::vector<CreditEntry> &bible_version_credits();
const std::vector<CreditEntry> &additional_resource_credits();

// The credits page as HTML.
QString get_credits_html();

} // namespace orvane
