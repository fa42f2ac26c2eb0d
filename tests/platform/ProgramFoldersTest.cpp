// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace program_folders_test {

namespace {

// A folder tree written from a list of files ("path" or "path=content"), relative to a
// temporary folder; "@" in a content stands for that folder.
class Tree
{
public:
    explicit Tree(const QStringList& files)
    {
        for (const QString& entry : files) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString content = entry.section(QLatin1Char('='), 1).replace(QLatin1Char('@'), m_dir.path());
            const QString path = m_dir.filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (name.endsWith(QLatin1Char('/')))
                continue;
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(content.toUtf8());
        }
    }
    // A folder of the tree, or "" for none.
    QString path(const QString& relative) const
    {
        return relative.isEmpty() ? QString() : QDir::cleanPath(m_dir.filePath(relative));
    }

private:
    QTemporaryDir m_dir;
};

struct Layout
{
    const char* name;
    QStringList files;
    QString program;
    QString referenceData; // "" when none is found
    QString help;
};

const QString Marker = QString::fromLatin1(ProgramFolders::BuildTreeFileName);

const QStringList Installed{QStringLiteral("usr/bin/vurida"), QStringLiteral("usr/share/vurida/data/list-of-counties.csv"),
                            QStringLiteral("usr/share/vurida/help/index.html")};
const QStringList Checkout{QStringLiteral("checkout/data/list-of-counties.csv"), QStringLiteral("checkout/help/index.html")};

class ProgramFoldersLayout : public ::testing::TestWithParam<Layout>
{
};

TEST_P(ProgramFoldersLayout, FindsTheReferenceDataAndHelpOfTheProgramsOwnTree)
{
    const Layout& layout = GetParam();
    const Tree tree(layout.files);
    const QString program = tree.path(layout.program);
    EXPECT_EQ(ProgramFolders::referenceDataFolder(program), tree.path(layout.referenceData));
    EXPECT_EQ(ProgramFolders::helpFolder(program), tree.path(layout.help));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFoldersLayout,
    ::testing::Values(
        // An installed program finds share/vurida/ of its own prefix, wherever that lies.
        Layout{"Installed", Installed, "usr/bin", "usr/share/vurida/data", "usr/share/vurida/help"},
        // Installed into a prefix inside a build tree: the installed files still come first.
        Layout{"InstalledInsideABuildTree",
               Installed + Checkout + QStringList{QStringLiteral("usr/") + Marker + QStringLiteral("=@/checkout")},
               "usr/bin", "usr/share/vurida/data", "usr/share/vurida/help"},
        // The build tree's program (build/src) and test programs (build/tests/<floor>) find the
        // checkout named at the top of the tree, and the help pages copied beside the program.
        Layout{"BuildTreeProgram", Checkout + QStringList{QStringLiteral("build/") + Marker + QStringLiteral("=@/checkout\n"), QStringLiteral("build/src/")},
               "build/src", "checkout/data", "build/src/help"},
        Layout{"BuildTreeTestProgram", Checkout + QStringList{QStringLiteral("build/") + Marker + QStringLiteral("=@/checkout"), QStringLiteral("build/tests/core/")},
               "build/tests/core", "checkout/data", "build/tests/core/help"},
        // Farther than a build tree's programs lie, the file is not looked for.
        Layout{"TooDeepForABuildTree", Checkout + QStringList{QStringLiteral("build/") + Marker + QStringLiteral("=@/checkout"), QStringLiteral("build/a/b/c/d/")},
               "build/a/b/c/d", "", "build/a/b/c/d/help"},
        // The file names no usable checkout: nothing is guessed.
        Layout{"RelativeCheckout", Checkout + QStringList{QStringLiteral("build/") + Marker + QStringLiteral("=checkout"), QStringLiteral("build/src/")},
               "build/src", "", "build/src/help"},
        Layout{"CheckoutWithoutData", QStringList{QStringLiteral("build/") + Marker + QStringLiteral("=@/elsewhere"), QStringLiteral("elsewhere/"), QStringLiteral("build/src/")},
               "build/src", "", "build/src/help"},
        // A program with neither: no reference data; the help pages would be beside it.
        Layout{"Neither", QStringList{QStringLiteral("opt/vurida/")}, "opt/vurida", "", "opt/vurida/help"},
        // A share/vurida folder without the reference files is not an installation.
        Layout{"EmptyShareFolder", QStringList{QStringLiteral("usr/bin/vurida"), QStringLiteral("usr/share/vurida/data/")},
               "usr/bin", "", "usr/bin/help"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(ProgramFolders, TheRunningTestProgramFindsTheCheckoutsDataThroughItsBuildTree)
{
    const QString data = ProgramFolders::referenceDataFolder();
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(QFileInfo(QDir(data).filePath(QStringLiteral("list-of-counties.csv"))).isFile());
    EXPECT_EQ(QFileInfo(data).fileName(), QStringLiteral("data"));
    EXPECT_TRUE(ProgramFolders::installedShareFolder().isEmpty());
}

} // namespace

} // namespace program_folders_test
