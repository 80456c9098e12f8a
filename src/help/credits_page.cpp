#include "help/credits_page.h"

namespace orvane {

namespace {

const QString public_domain = QStringLiteral("Public Domain - No Copyright");

// When the third argument is left out, the entry shows the public-domain line without any warning,
// so a text under other terms must be given its own line. `heading` and `info` have the same type:
// swapping them compiles and is noticed only on the page.
CreditEntry
entry(const char16_t *heading, const char16_t *info, const QString &copyright = public_domain)
{
    // fromUtf16() is given no length and reads up to the terminating zero, so both pointers must
    // lead to terminated text, as literals do. The braces fill the members by position, and all
    // three are QStrings, so a changed order would not be caught by the compiler.
    return {QString::fromUtf16(heading), QString::fromUtf16(info), copyright};
}

QString escaped(const QString &text)
{
    // Replaces the ampersand, both angle brackets and the double quote; apostrophes and accented
    // letters pass unchanged. The ampersand in the heading of the Arabic entry becomes &amp;,
    // which the page shows as a plain ampersand again. The lists must therefore hold unescaped
    // text: an entry written with &amp; would come out as &amp;amp; and show the entity's name to
    // the reader.
    return text.toHtmlEscaped();
}

} // namespace

// The list is built once and lives until the program ends, so callers may keep the reference. C++
// guards the initialisation of a local static, so two threads that make the first call at the same
// time still get one complete list.
const std::vector<CreditEntry> &bible_version_credits()
{
    // Shared by the two King James entries at the head of the list. It must stand before
    // `entries`, whose construction reads it.
    static const QString kjv_years = QStringLiteral("Public Domain 1611 / 1769 - No Copyright");
    static const std::vector<CreditEntry> entries = {
        entry(
            u"KJV - King James Version",
            u"Translated by scholars appointed under King James I and first printed in 1611; the "
            u"text read today follows the Oxford revision of 1769. Its stately English has shaped "
            u"worship, literature and memorization for four centuries.",
            kjv_years),
        entry(
            u"King James Version with Strong's Numbers",
            u"The King James text with James Strong's numbers attached to its words, so that each "
            u"English word can be traced to the Hebrew or Greek word it renders. It is the key "
            u"that "
            u"links the reader to the Strong's lexicons.",
            kjv_years),
        entry(u"NET - New English Translation",
              u"A modern translation made by biblical scholars working from the best available "
              u"Hebrew, Aramaic and Greek texts. It was developed openly on the internet and is "
              u"known "
              u"for its clear, readable English.",
              QStringLiteral("Public Domain 1996-2016 - No Copyright")),
        entry(u"WEB - World English Bible",
              u"An update of the American Standard Version of 1901 into contemporary English, made "
              u"by volunteers and dedicated to the public domain. It keeps close to the original "
              u"languages while reading naturally aloud.",
              QStringLiteral("Public Domain 2006 - No Copyright")),
        entry(
            u"BBE - Bible in Basic English",
            u"Translated by S. H. Hooke using a core vocabulary of about 850 words of Basic "
            u"English, with some added words for poetry and Bible terms. Its simple wording suits "
            u"readers whose first language is not English.",
            QStringLiteral("Public Domain 1965 - No Copyright")),
        entry(u"YLT - Young's Literal Translation",
              u"Robert Young's translation of 1862, which follows the tenses and word order of the "
              u"Hebrew and Greek as closely as English allows. It is valued as a study aid for "
              u"seeing "
              u"the form of the original text.",
              QStringLiteral("Public Domain 1862 - No Copyright")),
        entry(u"ASV - American Standard Version",
              u"The American edition of the Revised Version, published in 1901. It is a careful, "
              u"literal translation and the base of several later English versions.",
              QStringLiteral("Public Domain 1901 - No Copyright")),
        entry(u"William Tyndale's New Testament and Pentateuch",
              u"The first English Bible translated directly from Greek and Hebrew, made by William "
              u"Tyndale in the 1520s and 1530s. Much of its phrasing lives on in the King James "
              u"Version."),
        entry(
            u"BSB - Berean Standard Bible",
            u"A modern English translation prepared from the original languages with attention to "
            u"accuracy and clarity. It was released to the public domain so that it can be shared "
            u"freely."),
        entry(
            u"MKJV - Modern King James Version",
            u"Jay P. Green's revision of the King James Version into modern English. It keeps the "
            u"structure of the KJV while replacing words whose meaning has changed."),
        entry(
            u"UKJV - Updated King James Version",
            u"A light revision of the King James Version that replaces archaic words and forms "
            u"such as \"thee\" and \"thou\". The wording otherwise stays close to the 1769 text."),
        entry(
            u"AKJV - American King James Version",
            u"Michael Engelbrite's update of the King James Version, changing only obsolete words "
            u"and spellings. It aims to be the KJV in the English of today."),
        entry(u"KJVPCE - King James Version, Pure Cambridge Edition",
              u"The Cambridge text of the King James Version as printed in the early twentieth "
              u"century, taken by many as the settled standard of its spelling and punctuation."),
        entry(u"LEB - Lexham English Bible",
              u"A translation made to show the meaning of the original languages in plain English, "
              u"designed to be read beside the Hebrew and Greek. Words supplied for sense are "
              u"marked."),
        entry(u"Hebrew Modern - Modern Hebrew Bible",
              u"The Scriptures in the Hebrew of today, with the New Testament rendered into modern "
              u"Hebrew. It serves Hebrew-speaking readers and students of the language."),
        entry(u"Haitian - Haitian Creole Bible",
              u"The Bible in Haitian Creole, the everyday language of Haiti. It brings the "
              u"Scriptures to millions of speakers in their mother tongue."),
        entry(
            u"Polish - Gdańsk Bible",
            u"The Polish Protestant Bible first published in Gdańsk in 1632. For centuries it was "
            u"the standard Bible of Polish Protestants."),
        entry(u"Tausug - Tausug Bible",
              u"The Scriptures in Tausug, a language of the Sulu archipelago in the southern "
              u"Philippines and of neighbouring Malaysia."),
        entry(u"Cebuano - Ang Biblia",
              u"The Bible in Cebuano, spoken by many millions in the central and southern "
              u"Philippines. Its traditional wording is widely used in churches of the Visayas and "
              u"Mindanao."),
        entry(
            u"Finnish - Finnish Bible (1776)",
            u"The Finnish Bible of 1776, the church Bible of Finland for more than a century. Its "
            u"language shaped written Finnish."),
        entry(u"Latvian - Latvian Bible",
              u"The Bible in Latvian, whose first complete translation by Ernst Glück appeared in "
              u"1694. It remains a foundation of Latvian literature."),
        entry(u"Norwegian - Norwegian Bible",
              u"The Bible in Norwegian, giving readers in Norway the Scriptures in their own "
              u"language."),
        entry(u"Tok Pisin - Buk Baibel",
              u"The Bible in Tok Pisin, the creole language used across Papua New Guinea. It is "
              u"read by people of many language groups of the country."),
        entry(u"Ukrainian - Ukrainian Bible",
              u"The Bible in Ukrainian, in the translation long used by Ukrainian Protestant "
              u"churches."),
        entry(u"NHEB - New Heart English Bible",
              u"A revision of the World English Bible into contemporary English, released to the "
              u"public domain. It aims at a faithful, easily understood text."),
        entry(u"Tagalog - Ang Dating Biblia",
              u"The Tagalog Bible of 1905, the classic translation for Filipino readers. Its "
              u"language remains familiar in churches across the Philippines."),
        entry(u"Korean - Korean Bible",
              u"The Scriptures in Korean, in a traditional translation used by Korean churches. It "
              u"serves one of the largest Christian communities in Asia."),
        entry(u"Japanese - Japanese Bible",
              u"The Bible in Japanese, in a classic translation read by Japanese Christians."),
        entry(
            u"Chinese - Chinese Union Version",
            u"The Chinese Union Version, completed in 1919 by a committee of missionaries and "
            u"Chinese scholars. It is still the most widely read Bible among Chinese Protestants."),
        entry(
            u"Hebrew - Hebrew Old Testament",
            u"The Old Testament in its original Hebrew and Aramaic, following the Masoretic text. "
            u"It lets students read the Scriptures in the language in which they were written."),
        entry(u"Greek - Greek New Testament",
              u"The New Testament in its original Greek. It is the text from which every "
              u"translation of the New Testament starts."),
        entry(
            u"Spanish - Reina-Valera 1909",
            u"Casiodoro de Reina's translation of 1569, revised by Cipriano de Valera in 1602 and "
            u"again in 1909. It has long been the best known Bible of Spanish-speaking "
            u"Protestants."),
        entry(u"Arabic - Smith & Van Dyck Bible",
              u"The Arabic Bible completed in 1865 by Eli Smith and Cornelius Van Dyck with Arab "
              u"scholars. It remains the most widely used Arabic Protestant Bible."),
        entry(u"African - Afrikaans Bible",
              u"The Bible in Afrikaans, the language of many South Africans and Namibians. Its "
              u"translation of 1933 was the first complete Bible in the language."),
        entry(u"Thai - Thai Bible",
              u"The Scriptures in Thai, serving readers in Thailand in their national language."),
        entry(u"German - Luther Bible",
              u"Martin Luther's translation of the Bible into German, first complete in 1534 and "
              u"revised since. It shaped the German language itself."),
        entry(u"Portuguese - João Ferreira de Almeida",
              u"The Portuguese translation begun by João Ferreira de Almeida in the seventeenth "
              u"century. It is the classic Bible of Portuguese-speaking Protestants."),
        entry(u"Hindi - Hindi Bible",
              u"The Bible in Hindi, one of the most widely spoken languages of India."),
        entry(u"French - Louis Segond 1910",
              u"Louis Segond's translation from the Hebrew and Greek, revised in 1910. It is the "
              u"most widely used Protestant Bible in French."),
        entry(u"Vietnamese - Vietnamese Bible (1934)",
              u"The Vietnamese Bible of 1926 and 1934, the translation that Vietnamese Protestant "
              u"churches have used for generations."),
        entry(u"Czech - Bible of Kralice",
              u"The Czech Bible translated by the Unity of the Brethren and printed at Kralice "
              u"between 1579 and 1594. It is a landmark of Czech literature."),
        entry(u"Dutch - Statenvertaling",
              u"The Dutch States Translation of 1637, ordered by the States General of the "
              u"Netherlands. Its language influenced standard Dutch."),
        entry(
            u"Hungarian - Károli Bible",
            u"Gáspár Károli's Hungarian translation, first printed at Vizsoly in 1590. It remains "
            u"the best known Bible in Hungarian."),
        entry(u"Indonesian - Indonesian Bible",
              u"The Bible in Indonesian, the national language of Indonesia."),
        entry(u"Italian - Giovanni Diodati",
              u"Giovanni Diodati's translation from the original languages, published in Geneva in "
              u"1607 and revised in 1641. It has long been the Bible of Italian Protestants."),
        entry(u"Maori - Paipera Tapu",
              u"The Bible in Māori, the language of the indigenous people of New Zealand. Its "
              u"translation played a large part in the written form of the language."),
        entry(u"Persian - Persian Old Version",
              u"The Persian Bible completed in the late nineteenth century, still widely read by "
              u"Persian-speaking Christians."),
        entry(u"Romanian - Cornilescu Bible",
              u"Dumitru Cornilescu's Romanian translation of 1924. It is the Bible most used by "
              u"Romanian Protestants."),
        entry(u"Russian - Synodal Translation",
              u"The Russian Synodal Bible, completed in 1876 under the Holy Synod. It is still the "
              u"standard Bible of Russian-speaking readers."),
        entry(u"Turkish - Turkish Bible",
              u"The Bible in Turkish, giving readers in Turkey the Scriptures in their own "
              u"language."),
    };
    return entries;
}

const std::vector<CreditEntry> &additional_resource_credits()
{
    // Built without entry(), which takes UTF-16 pointers while QStringLiteral already yields a
    // QString. Its default argument does not apply here, so public_domain is named in each row.
    static const std::vector<CreditEntry> entries = {
        {QStringLiteral("Wendrath's Complete Commentary"), QString(), public_domain},
        {QStringLiteral("Strong's Hebrew and Greek Dictionaries"), QString(), public_domain},
    };
    return entries;
}

// Builds the page anew at each call; only the lists behind it are kept. The pieces are appended
// strictly in page order, because the tags opened by the first piece are closed by the last.
// Nothing the page is made from changes while the program runs, so a caller may keep the string.
QString get_credits_html()
{
    QString html = QStringLiteral(
        "<html><head><style>"
        "body { font-family: Arial, sans-serif; padding: 30px 40px; }"
        // A forest green a shade darker than #228B22, which falls just short on the white page.
        "h1 { color: #1f7a1f; text-align: center; }"
        "h2 { color: #4169E1; text-align: center; }"
        "h3 { color: #1f7a1f; margin-top: 20px; }"
        ".version { color: #008080; font-weight: bold; text-align: center; }"
        ".publisher { color: #DC143C; font-weight: bold; text-align: center; }"
        ".team { text-align: center; margin: 5px 0; }"
        ".bible-version { color: #B22222; font-weight: bold; margin-top: 15px; }"
        ".copyright { color: #1e242b; margin-left: 20px; }"
        "</style></head><body>"
        "<h1>Credits and Acknowledgment</h1>"
        "<h2>Orvane Lite</h2>"
        "<p class=\"version\">Version: Early Access Beta orvl_eab_0.12</p>"
        "<p class=\"publisher\">Publisher: Orvane Lite Project</p>"
        "<p class=\"publisher\">Developer: The Orvane Lite Developers</p>"
        "<h3>Content and Resources</h3>"
        "<h4>Bible Version Credits</h4>"
        "<p>Orvane offers many Bible versions and translations for study without a network "
        "connection. Each one is included with respect for its accuracy, its licensing and the "
        "rights of those who made it.</p>");
    // Each entry gives three paragraphs. escaped() is applied to the values and not to the
    // finished pattern, or the pattern's own tags would be shown as text. One arg() call with
    // three values fills the places in a single pass; with three calls in a row, a %2 inside a
    // heading would be taken for the next place.
    for (const CreditEntry &credit : bible_version_credits())
        html += QStringLiteral("<p class=\"bible-version\">• %1</p><p class=\"bible-info\">%2</p>"
                               "<p class=\"copyright\">%3</p>")
                    .arg(escaped(credit.heading), escaped(credit.info), escaped(credit.copyright));
    html += QStringLiteral("<h3>Additional Resources</h3>");
    for (const CreditEntry &credit : additional_resource_credits())
        html += QStringLiteral("<p class=\"bible-version\">• %1</p><p class=\"copyright\">%2</p>")
                    .arg(escaped(credit.heading), escaped(credit.copyright));
    html += QStringLiteral(
        "<h3>Acknowledgments</h3>"
        "<p>We thank the translators, scholars and organisations whose work made these Bible "
        "versions, dictionaries and commentaries available to everyone, freely and without "
        "charge.</p>"
        "<p style=\"text-align: center; margin-top: 30px; color: #666;\">© 2024-2026 Orvane Lite "
        "Project and The Orvane Lite Developers<br>For personal and ministry use</p>"
        "</body></html>");
    return html;
}

} // namespace orvane
