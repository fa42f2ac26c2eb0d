// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Where the program finds what it ships with: its reference data and its help pages.
//
// An installed program (bin/vurida) finds them under share/vurida/ of its own prefix, wherever
// that prefix lies. A program run from its build tree finds the checkout's data/ through the
// file the build leaves at the top of the build tree, and the help pages the build copies beside
// it. No folder of the machine that built the program is compiled into it.
namespace ProgramFolders {

// The file at the top of a build tree naming the checkout it was configured from.
inline constexpr const char* BuildTreeFileName = "vurida-build-tree.txt";
// How many folders above the program's own the build tree's file is looked for (the program
// lies in src/, the test programs in tests/<floor>/).
inline constexpr int BuildTreeDepth = 3;

// The folder of the running program.
QString programFolder();

// The installed program's shared folder (prefix/share/vurida) when it holds the reference data
// or the help pages, else an empty text.
QString installedShareFolder(const QString& programFolder = ProgramFolders::programFolder());

// The checkout named by a build tree holding the program, or an empty text.
QString buildTreeCheckout(const QString& programFolder = ProgramFolders::programFolder());

// The folder holding list-of-counties.csv and the other reference files: the installed one,
// else the checkout's data/ when running from the build tree; empty when there is neither.
QString referenceDataFolder(const QString& programFolder = ProgramFolders::programFolder());

// The folder of the help pages: the installed one, else help/ beside the program.
QString helpFolder(const QString& programFolder = ProgramFolders::programFolder());

} // namespace ProgramFolders
