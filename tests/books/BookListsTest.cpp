// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/BookLists.h"
#include "books/colBooks.h"

namespace book_lists_test {

namespace {

// Checks which books of the log's [Book List] table each kind of list contains, and how the keyed
// collection colBooks behaves on its own. setBookList() replaces the table, a BookLists function
// builds a colBooks from it, and names() gives its order for comparison. Besides the table, the
// result depends on the awards of the signed-in user and, for the session lists, on the team
// mate's log.
class BookListsTest : public AwardBooksTest
{
protected:
    // Replaces the log's [Book List] with these rows (name, tracking).
    void setBookList(const QList<QPair<QString, QVariant>>& rows)
    {
        // The table is emptied first so that the expected names depend on the given rows alone.
        // Every row gets the same sort code, and the tracking value is a QVariant so that numbers,
        // text and NULL can be stored.
        log().exec(QStringLiteral("DELETE FROM [Book List]"));
        for (const auto& row : rows)
            log().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, ?, 1)"), {row.first, row.second});
    }
    static QStringList names(const std::shared_ptr<colBooks>& list) { return list->names(); }
};

// Six rows cover the rules: Special, DX Mobile and the MP book are left out of the full list
// although they are tracked, and an untracked book is dropped when tracked books are asked for. YL
// is tracked by the text "True", which must count like 1. The expected order is by name, with the
// leading blank of " 40 Meters" putting it first.
TEST_F(BookListsTest, TheListingRules)
{
    setBookList({{QStringLiteral("USA - CA"), 1},
                 {QStringLiteral("Special"), 1},
                 {QStringLiteral("DX Mobile"), 1},
                 {QStringLiteral(" 40 Meters"), 0},
                 {QStringLiteral("Xmitted Counties - MP"), 1},
                 {QStringLiteral("YL"), QStringLiteral("True")}});

    const QStringList all{QStringLiteral(" 40 Meters"), QStringLiteral("USA - CA"), QStringLiteral("YL")};
    EXPECT_EQ(names(BookLists::GetAllBooks(session())), all);
    EXPECT_EQ(names(BookLists::GetBooks(session(), false)), all);
    EXPECT_EQ(names(BookLists::GetBooks(session(), true)), (QStringList{QStringLiteral("USA - CA"), QStringLiteral("YL")}));
    // A tracked Special stays among the selected books; DX Mobile never does.
    EXPECT_EQ(names(BookLists::GetSelectedBooks(session())),
              (QStringList{QStringLiteral("Special"), QStringLiteral("USA - CA"), QStringLiteral("YL")}));

    // Master Gold (award 50) held at any date lists the MP book, from the own record's call.
    award(Ids::AliceCallId, 50, QDate(2030, 6, 1));
    // The same table now yields the MP book, so the award decides, not the row. The name is given
    // in small letters to show that the lookup ignores case.
    EXPECT_TRUE(BookLists::GetAllBooks(session())->contains(QStringLiteral("xmitted counties - mp")));
    EXPECT_TRUE(BookLists::GetSelectedBooks(session())->contains(QStringLiteral("Xmitted Counties - MP")));
    // Another user without that award loses the MP book again, though the log is unchanged.
    signInAs(Ids::CarolCallId);
    EXPECT_FALSE(BookLists::GetAllBooks(session())->contains(QStringLiteral("Xmitted Counties - MP")));
}

// Tracked is text, "True" or "False", and a NULL in the table reads as "False". The counts stay 0
// unless the caller passes a function that supplies them.
TEST_F(BookListsTest, ItemsCarryTheTrackingFlagAsTextAndNoCounts)
{
    setBookList({{QStringLiteral("USA - CA"), 1}, {QStringLiteral("YL"), 0}, {QStringLiteral("Big Rig"), QVariant()}});
    const auto list = BookLists::GetAllBooks(session());
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(QStringLiteral("usa - ca")).Tracked, QStringLiteral("True"));
    EXPECT_EQ(list->Item(QStringLiteral("YL")).Tracked, QStringLiteral("False"));
    EXPECT_EQ(list->Item(QStringLiteral("Big Rig")).Tracked, QStringLiteral("False"));
    for (const auto& entry : *list) {
        EXPECT_EQ(entry.item.WorkedCount, 0);
        EXPECT_EQ(entry.item.NeededCount, 0);
    }
    // The function is asked with the book's name. It returns the length of the name as the worked
    // count, so "USA - CA" must give 8, which proves that the counts land on the right book.
    const auto counted = BookLists::GetSelectedBooks(session(), [](const QString& name) {
        return BookLists::Counts{qint16(name.size()), 7};
    });
    EXPECT_EQ(counted->Item(QStringLiteral("USA - CA")).WorkedCount, 8);
    EXPECT_EQ(counted->Item(QStringLiteral("USA - CA")).NeededCount, 7);
}

// A table without rows and one with nothing but left-out books both give a list object with a
// count of 0. Callers get no null pointer and no exception.
TEST_F(BookListsTest, AnEmptyOrPassedOverListGivesEmptyLists)
{
    setBookList({});
    EXPECT_EQ(BookLists::GetAllBooks(session())->Count(), 0);
    setBookList({{QStringLiteral("Special"), 1}, {QStringLiteral("DX Mobile"), 1}});
    EXPECT_EQ(BookLists::GetAllBooks(session())->Count(), 0);
    EXPECT_EQ(BookLists::GetBooks(session(), true)->Count(), 0);
}

TEST_F(BookListsTest, TheKeyedList)
{
    colBooks list;
    // The last argument is the key. It is separate from the name, and an empty one adds the book
    // without a key, which may be done more than once.
    list.Add(QStringLiteral("YL"), true, 0, 0, false, 0, QStringLiteral("YL"));
    list.Add(QStringLiteral("Unkeyed"), false, 0, 0, false, 0, QString());
    list.Add(QStringLiteral("Unkeyed Too"), false, 0, 0, false, 0, QString());
    // "yl" collides with "YL" because keys ignore case. The refused book is not added: the count
    // stays 3.
    EXPECT_THROW(list.Add(QStringLiteral("yl"), true, 0, 0, false, 0, QStringLiteral("yl")), std::invalid_argument);
    EXPECT_EQ(list.Count(), 3);
    // Positions start at 0, so 2 is the third book and 3 is already out of range.
    EXPECT_EQ(list.Item(2).BookName, QStringLiteral("Unkeyed Too"));
    EXPECT_THROW(list.Item(3), std::out_of_range);
    // The text lookup goes by key. A book with this name is in the list but has no key, so it is
    // not found.
    EXPECT_THROW(list.Item(QStringLiteral("Unkeyed")), std::out_of_range);
    // Removing reports whether the key was there, so the second try gives false. The books behind
    // it move up: "Unkeyed" goes from position 1 to 0.
    EXPECT_TRUE(list.Remove(QStringLiteral("yl")));
    EXPECT_FALSE(list.Remove(QStringLiteral("YL")));
    EXPECT_EQ(list.Item(0).BookName, QStringLiteral("Unkeyed"));
}

// Loads both session lists with a team mate whose log holds a single, untracked book. His list
// shows it all the same and the user's does not. The call and its ID must be the user's again
// afterwards, after a failure too.
TEST_F(BookListsTest, TheTeamMatesListComesFromHisLogAndTheCallIsGivenBack)
{
    giveTeamMate(QStringLiteral("W2DEF"), Ids::BobCallId);
    session().logDb(QStringLiteral("W2DEF")).exec(QStringLiteral("DELETE FROM [Book List]"));
    session().logDb(QStringLiteral("W2DEF")).exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('Only His', 0, 1)"));
    BookLists::LoadSessionBookLists(session());

    // The pointer is checked before it is used in the next line.
    ASSERT_NE(books().teamMateBooks(), nullptr);
    EXPECT_EQ(books().teamMateBooks()->names(), QStringList{QStringLiteral("Only His")});
    EXPECT_TRUE(books().userBooks()->contains(QStringLiteral("USA - CA")));
    EXPECT_FALSE(books().userBooks()->contains(QStringLiteral("Only His")));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);

    // A team mate without a log: the failure reaches the caller and the call is back.
    directory().own().setTeamMateCall(QStringLiteral("NO1LOG"));
    EXPECT_ANY_THROW(BookLists::LoadSessionBookLists(session()));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
}

} // namespace

} // namespace book_lists_test
