// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "support/Screenshots.h"
#include "shell/ContextHelp.h"
#include "shell/screens/HelpWindow.h"
#include "shell/screens/frmMain.h"
#include "support/TestSession.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace help_pages_test {

namespace {

// Checks the help pages of the source tree and the ways the program reaches them. The first tests
// compare the HTML files with the screen headers and with each other, without opening a window. A
// further test asks ContextHelp directly which page a form name gets, and the HelpMenu fixture
// drives a main window through menu items, links and F1. They share this folder, fixed at compile
// time, so an edited page is tested where it lies.
const QString HelpFolder = QStringLiteral(VURIDA_SOURCE_DIR "/help");

// A file that cannot be opened gives the same empty string as an empty file, so a caller that
// needs the page must assert that its text is not empty.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every screen of the program: each form of a screens folder, and the help window itself.
QStringList screenNames()
{
    // The list comes from the headers on disk, so a new form such as screens/frmNew.h needs a help
    // page without any change here.
    QStringList names;
    QDirIterator it(QStringLiteral(VURIDA_SOURCE_DIR "/src"), {QStringLiteral("frm*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Only the immediate parent folder counts: a frm*.h in a subfolder of screens is skipped.
        if (file.dir().dirName() == QLatin1String("screens"))
            names << file.completeBaseName();
    }
    // Added by hand because its header does not match the frm*.h pattern.
    names << QStringLiteral("HelpWindow");
    names.sort();
    return names;
}

TEST(HelpPages, EveryScreenHasItsPageAndTheContentsLinksIt)
{
    const QStringList screens = screenNames();
    // Guards the scan itself: if it found no forms, the loop below would check the help window
    // alone and still pass.
    for (const char* known : {"frmMain", "frmSplash", "frmMainMenu", "frmLogMenu", "frmPrintMenu", "frmViewEditMenu",
                              "frmMapMenu"})
        ASSERT_TRUE(screens.contains(QLatin1String(known))) << known;

    const QString contents = readAll(QDir(HelpFolder).filePath(QStringLiteral("index.html")));
    ASSERT_FALSE(contents.isEmpty());
    for (const QString& screen : screens) {
        SCOPED_TRACE(screen.toStdString());
        const QString page = readAll(QDir(HelpFolder).filePath(screen + QStringLiteral(".html")));
        ASSERT_FALSE(page.isEmpty()) << "no help page";
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))));
        EXPECT_TRUE(page.contains(QStringLiteral("<h2>Keys</h2>"))) << "the page names no keys";
        // The match is literal, so a contents link with a folder or a #fragment in it would not
        // count.
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1.html\"").arg(screen))) << "not on the contents page";
    }
}

TEST(HelpPages, EveryLinkLeadsToAPageThatIsThere)
{
    // The capture stops at a quote or a #, so href="frmMain.html#keys" yields frmMain.html and the
    // fragment is not checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)"));
    const QDir folder(HelpFolder);
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    // With no pages listed, the loop would have nothing to fail on.
    ASSERT_GE(pages.size(), 8);
    for (const QString& page : pages) {
        auto it = link.globalMatch(readAll(folder.filePath(page)));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target.contains(QLatin1Char(':')))
                continue; // a web address
            EXPECT_TRUE(QFileInfo(folder.filePath(target)).isFile()) << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST(ContextHelpTest, ScreenPageThenContentsThenOneMessage)
{
    TestSession ts;
    ContextHelp help(ts.prompt());
    help.setHelpFolder(HelpFolder);
    const QString contents = QDir(HelpFolder).filePath(QStringLiteral("index.html"));
    // Form names are given without an extension: frmLogMenu finds its own page, while
    // frmLogMenu.html falls back to the contents, as do an empty name and a form with no page.
    const struct {
        const char* form;
        QString page;
    } cases[] = {
        {"frmLogMenu", QDir(HelpFolder).filePath(QStringLiteral("frmLogMenu.html"))},
        {"frmNotYetWritten", contents},
        {"", contents},
        {"../help/index", contents},
        {"frmLogMenu.html", contents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(help.PageFor(QLatin1String(c.form), QStringLiteral("Vurida - K1ABC")), std::optional<QString>(c.page));
    }

    // Pages not installed: the user is told once, nothing opens.
    help.setHelpFolder(ts.filePath(QStringLiteral("no help here")));
    ts.prompt().expectTell(QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
    EXPECT_EQ(help.PageFor(QStringLiteral("frmLogMenu"), QStringLiteral("Vurida - K1ABC")), std::nullopt);
    ts.prompt().verify();
}

class HelpMenu : public ::testing::Test
{
protected:
    // Declared before main so that it is destroyed after it: the window is built on this session.
    TestSession ts;
    std::unique_ptr<frmMain> main;

    HelpMenu()
    {
        setLastUserFolder(ts, QStringLiteral("None"));
        main = std::make_unique<frmMain>(ts.session());
        main->contextHelp().setHelpFolder(HelpFolder);
        ts.session().setCurrentCall(QStringLiteral("K1ABC"));
        main->show();
        // Makes main the active window as far as Qt is concerned, without waiting for the window
        // system.
        QApplication::setActiveWindow(main.get());
    }

    // Gives an empty string when the help window is missing or hidden, so a comparison with a page
    // name fails instead of reading a null pointer. The folder is dropped from the result.
    QString shownPage() const
    {
        HelpWindow* window = main->helpWindow();
        if (!window || !window->isVisible())
            return {};
        return QFileInfo(window->currentPage()).fileName();
    }

    // Fires the action directly, without opening its menu. The item must be the object name of an
    // action below main.
    void trigger(const char* item) { main->findChild<QAction*>(QLatin1String(item))->trigger(); }
};

TEST_F(HelpMenu, ScreenItemOpensThePageOfTheScreenInFrontWithoutAnyMessage)
{
    // The sign-in screen is in front when the program starts.
    trigger("mnuHelpScreen");
    EXPECT_EQ(shownPage(), QStringLiteral("frmSplash.html"));

    for (const char* form : {"frmMainMenu", "frmLogMenu", "frmPrintMenu", "frmViewEditMenu", "frmMapMenu"}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(main->openScreen(QLatin1String(form)));
        flushDeferredDeletes();
        // The help window shown by the previous pass may have become the active one, so main is
        // put in front again before the item asks for a page.
        QApplication::setActiveWindow(main.get());
        trigger("mnuHelpScreen");
        EXPECT_EQ(shownPage(), QLatin1String(form) + QStringLiteral(".html"));
    }
    // One help window serves every screen.
    EXPECT_EQ(main->findChildren<HelpWindow*>().size(), 1);

    trigger("mnuHelpContents");
    EXPECT_EQ(shownPage(), QStringLiteral("index.html"));
    ts.prompt().verify();
}

TEST_F(HelpMenu, HelpWindowFollowsLinksAndGoesBack)
{
    trigger("mnuHelpContents");
    HelpWindow* window = main->helpWindow();
    ASSERT_NE(window, nullptr);
    auto* back = window->findChild<QPushButton*>(QStringLiteral("cmdBack"));
    // The contents are the first page shown, so there is nothing to go back to yet.
    EXPECT_FALSE(back->isEnabled());

    // The first link of the contents, followed from the keyboard.
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("brwHelpPage"));
    browser->setFocus();
    // Tab moves the browser's focus to the first link and Return follows it, so the page and title
    // expected below change if another link is put first in index.html.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(shownPage(), QStringLiteral("frmMain.html"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vurida Help - Main window"));
    EXPECT_TRUE(back->isEnabled());
    // Taken before Back is pressed, so the picture shows the linked page and not the contents.
    window->grab().save(ScreenshotPath(QStringLiteral("HelpWindow")));

    back->click();
    EXPECT_EQ(shownPage(), QStringLiteral("index.html"));
    window->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HelpMenu, F1OpensThePageOfTheScreenInFront)
{
    ASSERT_TRUE(main->openScreen(QStringLiteral("frmPrintMenu")));
    flushDeferredDeletes();
    // Qt matches a window's shortcuts only while that window is active, so the key is held back
    // until main really is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F1);
    EXPECT_EQ(shownPage(), QStringLiteral("frmPrintMenu.html"));
}

} // namespace

} // namespace help_pages_test
