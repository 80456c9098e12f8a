#pragma once

#include "scripture/verse.h"

#include <QAbstractItemModel>
#include <QString>

#include <vector>

namespace orvane {

// The reader's book tree over a verse list: the books in order of first appearance, under each
// its chapters in order of first appearance, under each chapter one row per verse record in list
// order. Items are "{book name}", "Chapter {n}" and "Verse {n}". A whole Bible is a few compact
// arrays; the labels are made only when a view asks for them.
class BookTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum class Level { None, Book, Chapter, Verse };

    explicit BookTreeModel(QObject *parent = nullptr);

    // Replaces the tree by the one of `verses`; views see one reset. The model keeps no
    // reference to the list.
    void set_verses(const VerseList &verses);
    void clear();

    Level level(const QModelIndex &index) const;
    // The book an item belongs to (its own name for a book); empty for an invalid index.
    QString book_name(const QModelIndex &index) const;
    // The chapter or verse number an item carries; 0 for a book or an invalid index.
    int number(const QModelIndex &index) const;
    // The item's text, as the view shows it.
    QString text(const QModelIndex &index) const;

    // The first item, going through the tree depth first (a book, then its chapters, each
    // followed by its verses, then the next book), whose text equals `text` exactly.
    QModelIndex find_text(const QString &text) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Book
    {
        QString name;
        int first_chapter = 0; // into `chapters`
        int chapter_count = 0;
    };
    struct Chapter
    {
        int number = 0;
        int book = 0;
        int first_verse = 0; // into `verse_numbers`
        int verse_count = 0;
    };

    // An item's place in the arrays: books first, then chapters, then verses, one id each.
    struct Item
    {
        Level level = Level::None;
        int position = 0; // into the array of its level
    };
    Item item(const QModelIndex &index) const;
    int chapter_of_verse(int verse_position) const;
    QModelIndex book_index(int book) const;
    QModelIndex chapter_index(int chapter) const;
    QModelIndex verse_index(int verse_position) const;

    // Grouped: a book's chapters lie together, and a chapter's verses.
    std::vector<Book> books;
    std::vector<Chapter> chapters;
    std::vector<int> verse_numbers;
};

} // namespace orvane
