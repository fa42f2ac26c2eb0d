// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "core/ComboTypeAhead.h"
#include "core/FormHelpers.h"
#include "core/TestTrace.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace form_helpers_test {

namespace {
// Checks the helpers behind the forms: finding a combo entry while typing, sorting screens and
// controls into kinds, padding text, and the trace file of the test mode. The typing tests send
// one key at a time through press() and carry the chosen index on to the next key, since the
// result depends on the letters typed before. They search this list, whose order fixes the
// expected index numbers. The trace test reads the file back after its writes to see when it is
// started anew.
const QStringList States = {QStringLiteral("ALABAMA"),       QStringLiteral("NEBRASKA"),   QStringLiteral("NEVADA"),
                            QStringLiteral("NEW HAMPSHIRE"), QStringLiteral("NEW JERSEY"), QStringLiteral("OHIO")};
const int Keep = ComboTypeAhead::KeepIndex;

// A file that cannot be opened gives "<missing>", which a test can tell from an empty file. Text
// mode turns CR LF into LF, so the expected texts are the same on each platform.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}
} // namespace

TEST(ComboTypeAheadTest, NarrowsRefusesAndSwallowsKeyByKey)
{
    ComboTypeAhead t;
    // Only its address is used: press() tells one combo from another by the pointer it is given.
    const int combo = 0;
    struct Step {
        int key;
        // With the whole text selected, the next letter replaces it, so the typed letters start
        // over.
        bool wholeSelected;
        int index;      // expected entry (Keep: unchanged)
        bool swallowed;
        bool selected;
        // After a match, the number of letters typed so far, so that the guessed rest lies behind
        // the caret; -1 where the key leaves the caret alone.
        int caret;
        const char* refused;
        const char* typedAfter;
    };
    // "n" and "ne" both stop at the first match, NEBRASKA (1). "nex" fits nothing, so the x is
    // dropped and "ne" stays. "new" passes NEVADA and reaches NEW HAMPSHIRE (3), and "new j"
    // reaches NEW JERSEY (4). Backspace returns to "new " and so to 3.
    const Step steps[] = {
        {'n', true, 1, true, true, 1, "", "n"},             // starts anew: NEBRASKA
        {'e', false, 1, true, true, 2, "", "ne"},           // still NEBRASKA
        {'x', false, Keep, true, false, 2, "nex", "ne"},    // refused, the letter is dropped
        {',', false, Keep, true, false, -1, "", "ne"},      // punctuation: swallowed, not typed
        {'w', false, 3, true, true, 3, "", "new"},          // NEW HAMPSHIRE
        {' ', false, 3, true, true, 4, "", "new "},
        {'j', false, 4, true, true, 5, "", "new j"},        // NEW JERSEY
        {ComboTypeAhead::Backspace, false, 3, true, true, 4, "", "new "},
        {ComboTypeAhead::Tab, false, Keep, false, false, -1, "", "new "},
    };
    int currentIndex = 0;
    for (const Step& s : steps) {
        const ComboTypeAhead::Result r = t.press(&combo, States, currentIndex, s.wholeSelected, s.key);
        // The steps share one loop, so a failure has to name the key it happened on.
        SCOPED_TRACE(QString(QChar(s.key)).toStdString());
        EXPECT_EQ(r.index, s.index);
        EXPECT_EQ(r.swallowed, s.swallowed);
        EXPECT_EQ(r.selected, s.selected);
        EXPECT_EQ(r.caret, s.caret);
        EXPECT_EQ(r.refused, QLatin1String(s.refused));
        EXPECT_EQ(t.typed(), QLatin1String(s.typedAfter));
        // KeepIndex is no list position. It must not be passed on as the current index of the next
        // key.
        if (r.index != Keep)
            currentIndex = r.index;
    }
    EXPECT_EQ(ComboTypeAhead::InvalidEntryMessage(QStringLiteral("nex")), QStringLiteral("'nex' is an invalid entry!"));
}

// With no letters left there is nothing to search for, so the selection goes to -1 and the key is
// passed on to the combo. With letters left, as in the test above, Backspace is swallowed.
TEST(ComboTypeAheadTest, BackspaceOnOneLetterClearsTheSelection)
{
    ComboTypeAhead t;
    const int combo = 0;
    t.press(&combo, States, -1, false, 'o');
    const ComboTypeAhead::Result r = t.press(&combo, States, 5, false, ComboTypeAhead::Backspace);
    EXPECT_EQ(r.index, -1);
    EXPECT_FALSE(r.swallowed);
    EXPECT_TRUE(t.typed().isEmpty());
}

TEST(ComboTypeAheadTest, AnotherComboOrNoSelectionStartsAfresh)
{
    ComboTypeAhead t;
    const int first = 0, second = 0;
    t.press(&first, States, -1, false, 'n');
    // Had the "n" of the first combo been kept, "no" would match no entry. Only a fresh "o" finds
    // OHIO at 5.
    EXPECT_EQ(t.press(&second, States, 1, false, 'o').index, 5);
    EXPECT_EQ(t.typed(), QStringLiteral("o"));
    // Same combo, but index -1 says nothing is selected, so the "o" is forgotten although the
    // whole text was not marked as selected.
    t.press(&second, States, -1, false, 'a');
    EXPECT_EQ(t.typed(), QStringLiteral("a"));
}

TEST(FormHelpersTest, ScreenKindsFollowTheScreenList)
{
    using FormHelpers::ScreenKind;
    // The upper-case name shows that case does not matter, and the last one that a screen not on
    // the list becomes an MDI child.
    const std::pair<const char*, ScreenKind> cases[] = {
        {"frmMainMenu", ScreenKind::MdiChild},       {"frmTools", ScreenKind::MdiChild},
        {"frmPrintBook", ScreenKind::MdiChild},      {"frmLogEntryDXCC", ScreenKind::MdiChild},
        {"frmViewLastNumbers", ScreenKind::MdiChild}, {"frmLogEntryFixed", ScreenKind::TopLevel},
        {"FRMLOGENTRYMOBILE", ScreenKind::TopLevel}, {"frmViewEditSettings", ScreenKind::TopLevel},
        {"frmImportADIF", ScreenKind::TopLevel},     {"frmNewCH", ScreenKind::TopLevel},
        {"frmADICallFixer", ScreenKind::ModalDialog}, {"frmSavedQSO", ScreenKind::FixedDialog},
        {"frmAbout", ScreenKind::FixedDialog},       {"frmSomethingNew", ScreenKind::MdiChild},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(FormHelpers::ScreenKindOf(QLatin1String(name)), kind) << name;
}

TEST(FormHelpersTest, NeverMovedControlsAndPadding)
{
    // A prefix alone does not decide: txtTime and lblInstructions stay put, while txtCalls and
    // lblCall in the second list may be moved.
    for (const char* name : {"txtTime", "tmrPoll", "ucThinking", "lblInstructions", "Winsock1", "SysInfo", "adoDataLog", "mnuFile"})
        EXPECT_TRUE(FormHelpers::IsNeverMoved(QLatin1String(name))) << name;
    for (const char* name : {"txtCalls", "fraOptions", "cmdButtons_0", "lblCall"})
        EXPECT_FALSE(FormHelpers::IsNeverMoved(QLatin1String(name))) << name;

    // "USA - CW" has 8 characters and gets 4 blanks to reach 12. A text longer than the width
    // comes back whole and is not cut.
    EXPECT_EQ(FormHelpers::PadRight(QStringLiteral("USA - CW"), 12), QStringLiteral("USA - CW    "));
    EXPECT_EQ(FormHelpers::PadRight(QStringLiteral("Longer text"), 4), QStringLiteral("Longer text"));
}

TEST(TestTraceTest, WritesOnlyInTestModeAndStartsAnewOnAFirstCall)
{
    TestSession ts;
    ts.session().setCurrentCall(QStringLiteral("K1ABC"));
    TestTrace trace(ts.session());
    const QString path = ts.filePath(QStringLiteral("Test File - K1ABC.txt"));
    EXPECT_EQ(trace.path(), path);

    // Outside test mode not even a first call may create the file.
    trace.WriteTestTrace(true, QStringLiteral("Refresh"), QStringLiteral("not written"));
    EXPECT_FALSE(QFile::exists(path));

    ts.session().setTestMode(true);
    // Not started yet: the first write starts the file as a first call would.
    trace.WriteTestTrace(false, QString(), QStringLiteral("one"));
    // A module name adds its own "In:" line before the text; the empty name of the write before
    // adds none.
    trace.WriteTestTrace(false, QStringLiteral("Parse"), QStringLiteral("two"));
    const QString header = QStringLiteral("\nVersion ") + AppVersion::text() + QLatin1Char('\n');
    EXPECT_EQ(readAll(path), header + QStringLiteral("one\nIn: Parse\ntwo\n"));

    // A first call throws away what was there and writes the version header again, so "one" and
    // "two" are gone.
    trace.WriteTestTrace(true, QString(), QStringLiteral("three"));
    EXPECT_EQ(readAll(path), header + QStringLiteral("three\n"));
}

} // namespace form_helpers_test
