// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/BookReportKinds.h"
#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

using BookCatalogue::Rule;

BookReportKind BookReportKindOf(const QString& bookName)
{
    const QString name = bookName.trimmed();
    // Books of the report screen that are not award books of the catalogue.
    if (name.compare(BookCatalogue::CountyChallenge, Qt::CaseInsensitive) == 0)
        return BookReportKind::CountyChallenge;
    if (name.compare(BookCatalogue::NetControlTime, Qt::CaseInsensitive) == 0)
        return BookReportKind::NetControlTime;
    if (name.compare(QStringLiteral("Xmitted Counties - RAS"), Qt::CaseInsensitive) == 0)
        return BookReportKind::XmittedRAS;
    const BookCatalogue::Book* book = BookCatalogue::find(name);
    if (!book)
        return BookReportKind::None;
    switch (book->rule) {
    case Rule::Band:
    case Rule::BigRig:
    case Rule::MobileToMobile:
    case Rule::YL:
    case Rule::UsaQrp:
    case Rule::UsaDigital:
    case Rule::BingoNatural:
    case Rule::CallCombo:
    case Rule::UsaPaPrefix:
    case Rule::MasterGold:
    case Rule::MasterPlatinum:
    case Rule::MobileDiamond:
    case Rule::DoubleDiamond:
    case Rule::XmittedMP:
    case Rule::UsaCa:
    case Rule::Bingo:
    case Rule::UsaCw:
    case Rule::UsaSsb:
    case Rule::UsaNoStar:
        return BookReportKind::Plain;
    case Rule::CountyList:
        return BookReportKind::NamedCounties;
    case Rule::YLOM:
        return BookReportKind::YLOM;
    case Rule::FiveStar:
        return BookReportKind::FiveStar;
    case Rule::BingoCinco:
        return BookReportKind::BingoCinco;
    case Rule::FiveBand:
        return BookReportKind::FiveBand;
    case Rule::FiveMode:
        return BookReportKind::FiveMode;
    case Rule::StarXX:
        return BookReportKind::StarXX;
    case Rule::UsaPa:
        return BookReportKind::UsaPa;
    case Rule::CallBook:
        return BookReportKind::PolarisGemini;
    case Rule::XmittedMG:
        return BookReportKind::XmittedMG;
    case Rule::XmittedMD:
        return BookReportKind::XmittedMD;
    case Rule::XmittedDD:
        return BookReportKind::XmittedDD;
    case Rule::RanAllUsa:
        return BookReportKind::NotBuilt;
    case Rule::Xmitted:
    case Rule::Ssb:
        return BookReportKind::None;
    }
    return BookReportKind::None;
}

QString BookTableNameOf(const QString& bookName) { return BookCatalogue::TableOf(bookName.trimmed()); }

QString BookListNameOf(const QString& bookName)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookName.trimmed());
    return book ? book->name : bookName;
}

QString CheckedBookTable(SqliteDatabase& db, const QString& bookName)
{
    const QString table = BookTableNameOf(bookName);
    const QString listed = BookListNameOf(bookName);
    const bool inList =
        !db.scalar(QStringLiteral("SELECT 1 FROM [Book List] WHERE Trim([Book Name]) = Trim(?) COLLATE NOCASE"), {listed}).isNull();
    const bool exists = SchemaNames::isValidName(table) &&
                        !db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table})
                             .isNull();
    if (!inList || !exists)
        return {};
    return SchemaNames::QuoteTableName(table);
}

QString BookErrorMessage(const QString& bookName)
{
    return QStringLiteral("There is an error in the Book: '") + bookName + QStringLiteral("'\r\nPlease Recalculate");
}
