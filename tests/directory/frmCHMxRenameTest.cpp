// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "directory/screens/frmCHMxRename.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace frm_ch_mx_rename_test {

namespace {

// Exercises the rename form in two ways: filled and shown without waiting, to read its fields and
// measure its widgets, and run through confirm() with a click queued beforehand, to read the
// answer. Both start from the same state, in which only the download is present. Widgets are found
// by object name, so a widget renamed in the form must be renamed here too.
MasterFileCheckState downloadOnly()
{
    MasterFileCheckState state;
    state.downloadExists = true;
    state.downloadExistsText = QStringLiteral("YES");
    // Single-digit parts prove the zero padding, and a month unlike the day proves their order: 9
    // March 2024, 7:05:03 must read 03/09/24 07:05:03.
    state.downloadDate = QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3));
    state.noticeHeading = {QStringLiteral("Only The File 'CountyHuntersMaster.x' Was Found In Your Data Folder")};
    state.noticeAction = {QStringLiteral("'CountyHuntersMaster.x' Will Be Renamed 'CountyHuntersMaster.mdb'"), QStringLiteral("After 'OK' (Recommended)."),
                          QString(), QStringLiteral("If OK'd, The Rest Of Step 3 Should Complete Normally.")};
    return state;
}

template <typename T>
T* child(QWidget& form, const char* name)
{
    // A wrong name and a wrong type T both give null.
    T* found = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(frmCHMxRenameTest, ShowsWhatTheCheckFoundWithNothingCutOff)
{
    TestSession t;
    frmCHMxRename form(t.session());
    form.fill(downloadOnly());
    form.show();
    form.grab().save(ScreenshotPath(QStringLiteral("frmCHMxRename")));

    EXPECT_EQ(child<QLineEdit>(form, "txtCountyHuntersMasterxName")->text(), QStringLiteral("YES"));
    EXPECT_EQ(child<QLineEdit>(form, "txtCountyHuntersMastermdbName")->text(), QStringLiteral("NO"));
    EXPECT_EQ(child<QLineEdit>(form, "txtCountyHuntersMasterxDateTime")->text(), QStringLiteral("03/09/24 07:05:03"));
    EXPECT_EQ(child<QLineEdit>(form, "txtCountyHuntersMastermdbDateTime")->text(), QStringLiteral("N/A"));
    EXPECT_TRUE(child<QPlainTextEdit>(form, "txtCountyHuntersMasterAction")->toPlainText().startsWith(QStringLiteral("'CountyHuntersMaster.x' Will")));
    QLabel* heading = child<QLabel>(form, "lblCountyHuntersMasterRename1");
    // The size hint is the width the text asks for, so a narrower label would cut it off.
    EXPECT_GE(heading->width(), heading->sizeHint().width());
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->text().isEmpty());
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
    EXPECT_TRUE(child<QPushButton>(form, "cmdButtons_20")->isDefault());
}

struct AnswerCase
{
    const char* button;
    bool proceed;
};

class frmCHMxRenameAnswer : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(frmCHMxRenameAnswer, ButtonSetsTheProceedFlag)
{
    TestSession t;
    frmCHMxRename form(t.session());
    // Queued before confirm(), because a zero-delay timer fires only once events are processed,
    // which puts the click inside that call.
    QTimer::singleShot(0, &form, [&form] { form.findChild<QPushButton*>(QLatin1String(GetParam().button))->click(); });
    EXPECT_EQ(form.confirm(downloadOnly()), GetParam().proceed);
    EXPECT_FALSE(form.isVisible());
}

// The suffix comes from proceed alone, so a third case would repeat "Ok" or "Cancel", and test
// names must be unique.
INSTANTIATE_TEST_SUITE_P(Buttons, frmCHMxRenameAnswer,
                         ::testing::Values(AnswerCase{"cmdButtons_20", true}, AnswerCase{"cmdButtons_21", false}),
                         [](const auto& info) { return std::string(info.param.proceed ? "Ok" : "Cancel"); });

} // namespace frm_ch_mx_rename_test
