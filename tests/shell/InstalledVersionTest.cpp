// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "shell/InstalledVersion.h"

#include <gtest/gtest.h>

namespace installed_version_test {

namespace {

// A Debian package version and the upstream part expected from it. The Debian form is
// epoch:upstream-revision, with the epoch and the revision both optional.
struct VersionCase
{
    const char* name;
    const char* debian;
    const char* upstream;
};

class InstalledVersionUpstream : public ::testing::TestWithParam<VersionCase>
{
};

// Only what follows the last dash is the revision, so 1.2-rc1-3 keeps its inner dash and gives
// 1.2-rc1. From 2:1.2.3-4 both the 2 and the 4 are dropped. Surrounding spaces and line ends go as
// well.
TEST_P(InstalledVersionUpstream, DropsTheEpochAndTheDebianRevision)
{
    EXPECT_EQ(InstalledVersion::upstreamOf(QString::fromLatin1(GetParam().debian)), QString::fromLatin1(GetParam().upstream));
}

INSTANTIATE_TEST_SUITE_P(Versions, InstalledVersionUpstream,
                         ::testing::Values(VersionCase{"Plain", "0.999.5170", "0.999.5170"},
                                           VersionCase{"Revision", "0.999.5170-1", "0.999.5170"},
                                           VersionCase{"EpochAndRevision", "2:1.2.3-4", "1.2.3"},
                                           VersionCase{"DashInUpstream", "1.2-rc1-3", "1.2-rc1"},
                                           VersionCase{"Spaces", " 1.2.3\n", "1.2.3"}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// The path of the running program as the tests pass it; an answer must list exactly this path to
// count.
const QString Program = QStringLiteral("/usr/bin/vurida");

// The answer has the status on its first line, the version on the second, and then one file to a
// line, each indented by a space.
struct QueryCase
{
    const char* name;
    const char* answer;
    const char* version; // "" when the running program is not the package's
};

class InstalledVersionQuery : public ::testing::TestWithParam<QueryCase>
{
};

// Three things must hold: the status is exactly "installed", a version is there, and the running
// program is among the files. Whole paths are compared, so vurida-old does not match. The version
// found is cut to its upstream part: 1:0.999.5171-2 gives 0.999.5171.
TEST_P(InstalledVersionQuery, IsThePackagesOnlyWhenItIsInstalledAndHoldsTheRunningProgram)
{
    EXPECT_EQ(InstalledVersion::fromQuery(QString::fromLatin1(GetParam().answer), Program), QString::fromLatin1(GetParam().version));
}

// The second answer ends without a line break, so the last file must be recognised without one.
INSTANTIATE_TEST_SUITE_P(
    Answers, InstalledVersionQuery,
    ::testing::Values(
        QueryCase{"Installed", "installed\n0.999.5171\n /.\n /usr\n /usr/bin\n /usr/bin/vurida\n /usr/share/vurida\n", "0.999.5171"},
        QueryCase{"InstalledWithRevision", "installed\n1:0.999.5171-2\n /usr/bin/vurida", "0.999.5171"},
        // Another copy of the program (installed by hand elsewhere) is not the package's.
        QueryCase{"OtherProgram", "installed\n0.999.5171\n /usr/bin\n /usr/bin/vurida-old\n", ""},
        // Removed with its settings kept, or half installed: no version to compare.
        QueryCase{"ConfigFilesOnly", "config-files\n0.999.5171\n /usr/bin/vurida\n", ""},
        QueryCase{"HalfInstalled", "half-installed\n0.999.5171\n /usr/bin/vurida\n", ""},
        QueryCase{"Empty", "", ""},
        QueryCase{"NoFiles", "installed\n0.999.5171", ""}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// The test program is not a file of the installed package, so current() has to fall back on the
// version compiled into it.
TEST(InstalledVersion, ARunFromTheBuildTreeComparesTheVersionItWasBuiltAs)
{
    EXPECT_EQ(InstalledVersion::current(), AppVersion::text());
}

} // namespace

} // namespace installed_version_test
