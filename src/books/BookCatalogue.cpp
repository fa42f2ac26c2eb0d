// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookCatalogue.h"

#include <QHash>
#include <stdexcept>

namespace BookCatalogue {

namespace {

using Shape = Schema::BookShape;

// Holds the fixed list of award books and finds them by book name or table name. The list is built
// once, on first use, and indexed by a normalised name; nothing changes it afterwards, so pointers
// to its books stay valid while the program runs. Lookups build their key with the function that
// made the index keys, so letter case, periods, outer blanks and the table prefix make no
// difference. The series names come from the series traits alone, and must: calling find() or
// all() while the list is being built would re-enter the index during its own construction.
const QString TablePrefix = QStringLiteral("Book - ");

// How a name is looked up: without the table prefix, periods and outer blanks, in lower case;
// "70cm" is the 70 cm book's name as the log writes the band.
QString keyOf(const QString& bookOrTable)
{
    // "1.25 Meters" and its table "Book - 125 Meters" both become "125 meters", so either one
    // finds the book.
    QString key = BookNameOf(bookOrTable);
    key.remove(QLatin1Char('.'));
    key = key.trimmed().toLower();
    if (key == QLatin1String("70cm"))
        key = QStringLiteral("70 cm");
    return key;
}

QString ordinal(int n)
{
    // 11 to 13 take "th" in every hundred, so they are tested before the last digit: 11 gives
    // "11th", but 21 gives "21st".
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

QStringList numbered(const QString& base, int count)
{
    // The table ends at X, so count must not exceed 10. The first name carries no numeral: base
    // "BINGO" with count 3 gives "BINGO", "BINGO II", "BINGO III". A count below 2 still gives the
    // base.
    static const char* numerals[] = {"II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    QStringList names{base};
    for (int i = 0; i + 1 < count; ++i)
        names << base + QLatin1Char(' ') + QLatin1String(numerals[i]);
    return names;
}

QList<Book> build()
{
    QList<Book> books;
    // The pointer returned is into the list and holds only until the next book is appended, so the
    // remaining fields must be set straight away.
    auto add = [&books](const QString& name, Kind kind, Rule rule, Shape shape, const QString& detail = {}) {
        Book b{name, TablePrefix + name, kind, rule, shape};
        b.detail = detail;
        books << b;
        return &books.last();
    };
    auto multi = [&](const QString& name, Rule rule, Shape shape, int count, const QString& prefix) {
        Book* b = add(name, Kind::MultiSlot, rule, shape);
        b->slotCount = count;
        b->slotPrefix = prefix;
    };

    // Band books: the band right-aligned in three characters.
    for (const char* band : {"160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "6", "2"})
        add(QStringLiteral("%1 Meters").arg(QLatin1String(band), 3), Kind::SingleSlot, Rule::Band, Shape::County)->band =
            QLatin1String(band);
    add(QStringLiteral(" 70 CM"), Kind::SingleSlot, Rule::Band, Shape::County)->band = QStringLiteral("70 CM");
    Book* b125 = add(QStringLiteral("1.25 Meters"), Kind::SingleSlot, Rule::Band, Shape::County);
    b125->band = QStringLiteral("1.25");
    b125->table = QStringLiteral("Book - 125 Meters"); // table names hold no period

    add(QStringLiteral("Big Rig"), Kind::SingleSlot, Rule::BigRig, Shape::County);
    add(QStringLiteral("Mobile To Mobile"), Kind::SingleSlot, Rule::MobileToMobile, Shape::County);
    add(QStringLiteral("YL"), Kind::SingleSlot, Rule::YL, Shape::County);
    add(QStringLiteral("USA - QRP"), Kind::SingleSlot, Rule::UsaQrp, Shape::County);
    add(QStringLiteral("USA - Digital"), Kind::SingleSlot, Rule::UsaDigital, Shape::County);
    add(QStringLiteral("BINGO - Natural"), Kind::SingleSlot, Rule::BingoNatural, Shape::County);
    // The combination is both part of the name and the book's detail, so one rule serves all five
    // books.
    for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
        add(QStringLiteral("Call Combo - ") + QLatin1String(combo), Kind::SingleSlot, Rule::CallCombo, Shape::County, QLatin1String(combo));
    add(QStringLiteral("Native American Counties"), Kind::SingleSlot, Rule::CountyList, Shape::CountyOneIndex);
    add(QStringLiteral("US Presidents Counties"), Kind::SingleSlot, Rule::CountyList, Shape::CountyOneIndex);
    for (const char* letter : {"A", "K", "N", "W"})
        add(QStringLiteral("USA-PA - ") + QLatin1String(letter), Kind::SingleSlot, Rule::UsaPaPrefix, Shape::County, QLatin1String(letter));
    multi(QStringLiteral("USA-PA"), Rule::UsaPa, Shape::FourSlot, 4, QStringLiteral("QSO ID - "));
    add(QStringLiteral("Master Gold"), Kind::SingleSlot, Rule::MasterGold, Shape::County);
    add(QStringLiteral("Master Platinum"), Kind::SingleSlot, Rule::MasterPlatinum, Shape::County);
    add(QStringLiteral("Mobile Diamond"), Kind::SingleSlot, Rule::MobileDiamond, Shape::County);
    add(QStringLiteral("Double Diamond"), Kind::SingleSlot, Rule::DoubleDiamond, Shape::County);
    add(QStringLiteral("(Wkd 1 Star) - Polaris"), Kind::CallKeyed, Rule::CallBook, Shape::Call, QStringLiteral("1001"));
    add(QStringLiteral("(Wkd 2 Stars) - Gemini"), Kind::CallKeyed, Rule::CallBook, Shape::Call, QStringLiteral("1002"));
    multi(QStringLiteral("5 Star"), Rule::FiveStar, Shape::FiveSlot, 5, QStringLiteral("QSO ID - "));
    multi(QStringLiteral("Star XX"), Rule::StarXX, Shape::StarXX, 20, QStringLiteral("QSO ID - Star "));
    multi(QStringLiteral("BINGO - Cinco"), Rule::BingoCinco, Shape::FiveSlotCopy, 5, QStringLiteral("QSO ID - "));
    multi(QStringLiteral("5 Band"), Rule::FiveBand, Shape::FiveSlot, 5, QStringLiteral("QSO ID - "));
    multi(QStringLiteral("5 Mode"), Rule::FiveMode, Shape::FiveMode, 5, QStringLiteral("QSO ID - Mode "));
    multi(QStringLiteral("YL/OM"), Rule::YLOM, Shape::TwoSlot, 2, QStringLiteral("QSO ID - "));

    // Series books get their names and number from the traits, so a change there changes the
    // catalogue with it.
    for (Rule series : {Rule::UsaCa, Rule::Bingo, Rule::UsaCw, Rule::UsaSsb, Rule::UsaNoStar, Rule::RanAllUsa}) {
        for (const QString& name : SeriesBookNames(series))
            add(name, Kind::Series, series, Shape::County);
    }

    add(QStringLiteral("Xmitted Counties"), Kind::TransmittedCounty, Rule::Xmitted, Shape::CountyRepeated);
    add(QStringLiteral("Xmitted Counties - MG"), Kind::TransmittedCounty, Rule::XmittedMG, Shape::CountyRepeated);
    add(QStringLiteral("Xmitted Counties - MP"), Kind::TransmittedCounty, Rule::XmittedMP, Shape::County);
    add(QStringLiteral("Xmitted Counties - MD"), Kind::TransmittedCounty, Rule::XmittedMD, Shape::XmittedMD);
    add(QStringLiteral("Xmitted Counties - DD"), Kind::TransmittedCounty, Rule::XmittedDD, Shape::XmittedDD);
    add(QStringLiteral("SSB"), Kind::SingleSlot, Rule::Ssb, Shape::County);
    return books;
}

// The books are built before the constructor body runs, and the hash keeps positions in that list.
// Two names that differ only in case, periods or outer blanks would share a key; the constructor
// throws instead of letting one book hide the other.
struct Index
{
    QList<Book> books = build();
    QHash<QString, qsizetype> byKey;

    Index()
    {
        for (qsizetype i = 0; i < books.size(); ++i) {
            const QString key = keyOf(books[i].name);
            if (byKey.contains(key))
                throw std::logic_error("Two books of the catalogue share the name " + key.toStdString());
            byKey.insert(key, i);
        }
    }
};

const Index& index()
{
    // Constructed by the first call. If the constructor throws, the static stays unconstructed and
    // the next call tries again. That first call must come after TablePrefix is initialised, so
    // not from another source file's static initialiser.
    static const Index idx;
    return idx;
}

} // namespace

const QList<Book>& all()
{
    return index().books;
}

// Takes a book name or a table name and returns null when the catalogue has no such book.
const Book* find(const QString& bookOrTable)
{
    const Index& idx = index();
    const auto it = idx.byKey.constFind(keyOf(bookOrTable));
    return it == idx.byKey.constEnd() ? nullptr : &idx.books[*it];
}

QString BookNameOf(const QString& bookOrTable)
{
    // The word "Book" anywhere, in any case, marks a table name, and its first seven characters
    // are cut: "Book - 125 Meters" gives "125 Meters". A book's own name must therefore not
    // contain that word.
    if (bookOrTable.contains(QLatin1String("Book"), Qt::CaseInsensitive))
        return bookOrTable.mid(7);
    return bookOrTable;
}

QString GetBookTableName(const QString& bookName)
{
    // The prefix is added without a check, so a table name passed in would carry it twice. TableOf
    // accepts either form and also knows tables named differently from their book.
    return TablePrefix + bookName;
}

QString TableOf(const QString& bookOrTable)
{
    if (const Book* book = find(bookOrTable))
        return book->table;
    // For a name outside the catalogue the prefix is taken off first, if present, and then added,
    // so it appears once.
    return GetBookTableName(BookNameOf(bookOrTable));
}

QString BandBookName(const QString& band)
{
    const QString b = band.trimmed();
    if (b.isEmpty())
        return {};
    // Any band text containing "70" means the 70 CM book; "6" becomes "6 Meters" and returns the
    // padded name "  6 Meters". An unknown band gives an empty string.
    const Book* book = find(b.contains(QLatin1String("70")) ? QStringLiteral("70 CM") : b + QStringLiteral(" Meters"));
    return book && !book->band.isEmpty() ? book->name : QString();
}

QStringList SeriesBookNames(Rule series)
{
    const SeriesTraits* traits = traitsOf(series).series;
    if (!traits)
        return {};
    const QString first = QLatin1String(traits->firstBook);
    switch (traits->naming) {
    case SeriesNaming::Roman:
        return numbered(first, traits->books);
    case SeriesNaming::RomanFromI: {
        QStringList names;
        // The empty base makes the first entry empty and the others " II", " III" and so on; the
        // empty one is replaced by " I", so each book of this series carries a numeral.
        for (const QString& n : numbered(QString(), traits->books))
            names << first + (n.isEmpty() ? QStringLiteral(" I") : n);
        return names;
    }
    case SeriesNaming::NthTime: {
        // The first book keeps its own name and counts as number one, so the ordinals start at 2
        // and the list has as many names as the traits give books.
        QStringList names{first};
        // The Nth Time books: right-aligned in nine characters (" 2nd Time", "10th Time").
        for (int n = 2; n <= traits->books; ++n)
            names << QStringLiteral("%1 Time").arg(ordinal(n), 4);
        return names;
    }
    }
    return {};
}

} // namespace BookCatalogue
