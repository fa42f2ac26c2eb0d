#include "reports/books/BookReportKinds.h"

BookReportKind BookReportKindOf(const QString& bookName)
{
    const QString name = bookName.trimmed();
    if (name.compare(QStringLiteral("Native American Counties"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("US Presidents Counties"), Qt::CaseInsensitive) == 0)
        return BookReportKind::NamedCounties;
    if (name.compare(QStringLiteral("YL/OM"), Qt::CaseInsensitive) == 0)
        return BookReportKind::YLOM;
    return BookReportKind::Plain;
}

QString BookTableNameOf(const QString& bookName) { return QStringLiteral("Book - ") + bookName; }

QString BookListNameOf(const QString& bookName) { return bookName; }
