// SPDX-License-Identifier: GPL-3.0-or-later
// The rebuilds of the single-slot books whose entries follow from the log alone: the band books,
// Big Rig, Mobile To Mobile, YL, USA - QRP, USA - Digital and the Call Combo books. Each offers
// the log in date order to the same tests posting makes, so a rebuilt book is the book that
// posting the whole log again would give: counties 1 to 4000, the book's filter, self credit
// with the negated QSO ID.
#include "books/BookRebuild.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuildQsos.h"
#include "books/colGenericBook.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"
#include "qso/QsoText.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace {

using BookFilterRules::HisMobileSql;
using QsoText::same;

// The call-combo shape as the selection's SQL reads it: the call without its "*"s holds `length`
// characters, begins with A, K, N or W (ASCII letters in either case) and has an ASCII digit as
// character `digitAt`; with `secondNoDigit`, character 2 is no digit.
bool comboShapeAsSql(const QString& stored, int length, int digitAt, bool secondNoDigit)
{
    if (stored.isNull())
        return false;
    // SQLite counts characters: a character beyond the 16-bit range, which takes two QChars,
    // counts once. Position n holds the n-th character that is not a "*".
    auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    int n = 0;
    bool shaped = true;
    const char16_t* at = reinterpret_cast<const char16_t*>(stored.constData());
    const char16_t* const end = at + stored.size();
    while (at < end) {
        char32_t c = *at++;
        if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at))
            c = QChar::surrogateToUcs4(char16_t(c), *at++);
        if (c == U'*')
            continue;
        if (++n > length)
            return false;
        if (n == 1) {
            const char32_t first = c >= U'a' && c <= U'z' ? c - 32 : c;
            shaped = shaped && (first == U'A' || first == U'K' || first == U'N' || first == U'W');
        }
        if (n == digitAt)
            shaped = shaped && digit(c);
        if (n == 2 && secondNoDigit)
            shaped = shaped && !digit(c);
    }
    return shaped && n == length && digitAt >= 1 && digitAt <= length;
}

} // namespace

void BookRebuild::replayCounties(const Selection& selection, bool selfCredit, const std::function<bool(const LoggedQso&)>& accepts)
{
    colGenericBook book;
    const SelectedQsos rows = select(selection);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const LoggedQso& qso = rows[i];
        if (!accepts || accepts(qso)) {
            claim(book, qso.his, qso.qsoId);
            if (selfCredit && mobileLate(qso))
                claim(book, qso.mine, -qso.qsoId);
        }
        step(i + 1, total);
    }
    store(book);
}

void BookRebuild::RecreateBandBook()
{
    GenericBookClearAll();
    Selection selection;
    const SqlCondition band = BookFilterRules::BandBookCondition(m_book->band);
    selection.conditions << band.sql;
    selection.values << band.values;
    // Any band holding "70" is the 70 cm band, as the QSO record reports it.
    if (same(m_book->band, QStringLiteral("70 CM"))) {
        selection.test = [](const LoggedQso& q) { return q.band().contains(QLatin1String("70")); };
    } else {
        // As SQLite compares: blanks trimmed, ASCII letters in either case.
        selection.test = [band = m_book->band](const LoggedQso& q) { return same(q.band(), band); };
    }
    selection.testReadsBandOnly = true;
    replayCounties(selection, true);
}

void BookRebuild::RecreateBigRig()
{
    GenericBookClearAll();
    // The QSOs' big-rig marks are the user's (set when logged or brought by an import) and stay;
    // a mark counts while its station is a big rig of the directory, as in posting.
    db().exec(QStringLiteral("DELETE FROM [Big Rigs] WHERE [Call ID] = -1"));
    Selection selection;
    selection.add(numberIn(Number::QsoId, QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]")));
    selection.add(numberIn(Number::CallId, QStringLiteral("SELECT [Call ID] FROM [Big Rigs]")));
    replayCounties(selection, false);
}

namespace {

// A call-combo book's shape as its selection reads calls (see comboShapeAsSql).
struct ComboShape
{
    int length = 0;
    int digitAt = 0;
    bool secondNoDigit = false;

    explicit ComboShape(const QString& combo)
        : length(combo.left(1).toInt() + combo.right(1).toInt() + 1)
        , digitAt(combo.left(1).toInt() + 1)
        , secondNoDigit(combo.left(1).toInt() == 2)
    {
    }
    bool holds(const QString& call) const { return comboShapeAsSql(call, length, digitAt, secondNoDigit); }
};

} // namespace

void BookRebuild::RecreateCallCombo()
{
    GenericBookClearAll();
    const QString combo = m_book->detail;
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    QString ownCombo = own.ComboType();
    if (ownCombo.isEmpty())
        ownCombo = clsCountyHunter::ComboTypeOf(own.CurrentCall());
    const bool selfCredit = same(ownCombo, combo);
    const ComboShape shape(combo);

    if (m_running) {
        // A run sorts the log's rows once for every call-combo book: by the book whose shape
        // the call has (two classes each: its own combo or another), each call tested once.
        if (!m_qsos)
            m_qsos = std::make_unique<BookRebuildQsos>(db(), m_runQsos);
        QStringList combos;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (b.rule == BookCatalogue::Rule::CallCombo && !combos.contains(b.detail))
                combos << b.detail;
        }
        std::vector<ComboShape> shapeOf;
        for (const QString& c : std::as_const(combos))
            shapeOf.emplace_back(c);
        const int shapes = int(combos.size());
        const int mine = int(combos.indexOf(combo));
        // A call of two shapes has the last class: the book then selects as it does alone.
        const int twoShapes = 2 * shapes;
        const std::vector<std::vector<int>>& classes
            = m_qsos->rowsByCallClass(QStringLiteral("call combo ") + combos.join(QLatin1Char(' ')), twoShapes + 1, [&](const QString& call) {
                  int found = -1;
                  for (int k = 0; k < shapes; ++k) {
                      if (!shapeOf[size_t(k)].holds(call))
                          continue;
                      if (found >= 0)
                          return twoShapes;
                      found = k;
                  }
                  return found < 0 ? -1 : 2 * found + (same(clsCountyHunter::ComboTypeOf(call), combos[found]) ? 1 : 0);
              });
        if (mine >= 0 && classes[size_t(twoShapes)].empty()) {
            const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
            const SelectedQsos other = m_qsos->rowsAt(classes[size_t(2 * mine)]);
            const SelectedQsos ofCombo = m_qsos->rowsAt(classes[size_t(2 * mine + 1)]);
            qsizetype total = ofCombo.size() + other.size();
            if (passes) {
                total = 0;
                for (const SelectedQsos* rows : {&other, &ofCombo}) {
                    for (qsizetype i = 0; i < rows->size(); ++i)
                        total += passes((*rows)[i]) ? 1 : 0;
                }
            }
            selected(total);
            colGenericBook book;
            for (qsizetype i = 0; i < ofCombo.size(); ++i) {
                const LoggedQso& qso = ofCombo[i];
                if (!passes || passes(qso)) {
                    claim(book, qso.his, qso.qsoId);
                    if (selfCredit && mobileLate(qso))
                        claim(book, qso.mine, -qso.qsoId);
                }
                step(int(i + 1), int(ofCombo.size()));
            }
            store(book);
            return;
        }
    }

    // The shape in SQL too, so only calls of it are read: "1x2" is four characters with the
    // digit second, "2x3" six with the digit third, and the call begins with A, K, N or W.
    const int prefix = combo.left(1).toInt();
    const QString call = QStringLiteral("replace(q.[Call], '*', '')");
    Selection selection;
    selection.conditions << QStringLiteral("length(%1) = ?").arg(call) << QStringLiteral("upper(substr(%1, 1, 1)) IN ('A', 'K', 'N', 'W')").arg(call)
                         << QStringLiteral("substr(%1, ?, 1) GLOB '[0-9]'").arg(call);
    selection.values << shape.length << shape.digitAt;
    if (prefix == 2)
        selection.conditions << QStringLiteral("substr(%1, 2, 1) NOT GLOB '[0-9]'").arg(call);
    selection.test = [shape](const LoggedQso& q) { return shape.holds(q.call()); };
    // A call's text is shared by the rows that hold it: each call is tested once.
    selection.testReadsCallOnly = true;
    QHash<const QString*, bool> ofCombo;
    replayCounties(selection, selfCredit, [&](const LoggedQso& qso) {
        auto it = ofCombo.constFind(qso.callText);
        if (it == ofCombo.constEnd())
            it = ofCombo.insert(qso.callText, same(clsCountyHunter::ComboTypeOf(qso.call()), combo));
        return *it;
    });
}

void BookRebuild::RecreateDigital()
{
    GenericBookClearAll();
    // The book's mode type, asked as posting asks it.
    const QString type = QString::fromLatin1(m_book->traits().modeType);
    Condition data;
    data.sql = BookFilterRules::ModeOfTypeSql;
    data.values << type;
    // The texts of the modes of the type as NOCASE compares them; a list holding other values is
    // left to the database.
    QSet<QString> modes;
    bool texts = true;
    SqliteStatement st = db().prepare(QStringLiteral("SELECT [Mode] FROM [Modes] WHERE [Type] = ? COLLATE NOCASE"));
    st.bindAll({type});
    while (texts && st.step()) {
        const int type = sqlite3_column_type(st.handle(), 0);
        if (type == SQLITE_TEXT)
            modes.insert(SqliteText::noCaseKey(st.text(0)));
        else
            texts = type == SQLITE_NULL;
    }
    if (texts) {
        data.test = [modes, known = QHash<const QString*, bool>()](const LoggedQso& q) mutable {
            auto it = known.constFind(q.modeText);
            if (it == known.constEnd())
                it = known.insert(q.modeText, !q.mode().isNull() && modes.contains(SqliteText::noCaseKey(SqliteText::trim(q.mode()))));
            return *it;
        };
    }
    Selection selection;
    selection.add(data);
    replayCounties(selection, true);
}

void BookRebuild::RecreateMobileToMobile()
{
    GenericBookClearAll();
    Selection selection;
    selection.conditions << BookFilterRules::MyMobileSql << HisMobileSql;
    selection.test = [](const LoggedQso& q) { return q.mobileMine && q.hisMobile; };
    replayCounties(selection, false);
}

void BookRebuild::RecreateQRP()
{
    GenericBookClearAll();
    Selection selection;
    selection.add(numberIn(Number::QsoId, QStringLiteral("SELECT [QSO ID] FROM [QSO - QRP]")));
    replayCounties(selection, false);
}

void BookRebuild::RecreateYL()
{
    GenericBookClearAll();
    m_progress->setCountCaption(QStringLiteral(" His Counties:"));
    const bool selfCredit = CountyHunterDirectory::of(m_session).own().IsYl();
    Selection selection;
    selection.add(numberIn(Number::CallId, QStringLiteral("SELECT [Call ID] FROM [YLs]")));
    selection.add(hisMobile());
    replayCounties(selection, selfCredit);
}
