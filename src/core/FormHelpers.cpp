// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FormHelpers.h"

#include <QStringList>

namespace FormHelpers {

namespace {
// Compares the whole name without regard to case; a name that merely contains a listed one does
// not count.
bool listed(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

// Looks the name up in three fixed lists and falls back to a child window. A new screen that needs
// a window or dialog of its own must therefore be added to a list, or it opens inside the main
// window.
ScreenKind ScreenKindOf(const QString& formName)
{
    static const QStringList topLevel = {
        QStringLiteral("frmLogEntryFixed"),          QStringLiteral("frmLogEntryMobile"),
        QStringLiteral("frmLogEntryNetControl"),     QStringLiteral("frmLogEntryZelorContest"),
        QStringLiteral("frmViewEditPrintLog"),       QStringLiteral("frmViewEditSpots"),
        QStringLiteral("frmViewEditSettings"),       QStringLiteral("frmViewEditCountyHunters"),
        QStringLiteral("frmViewEditZelor"),          QStringLiteral("frmNewCH"),
        QStringLiteral("frmImportADIF"),             QStringLiteral("frmImportKwikLog"),
    };
    static const QStringList modal = {QStringLiteral("frmADICallFixer")};
    static const QStringList fixed = {
        QStringLiteral("frmStateBookNeededCounties"), QStringLiteral("frmRecalculatedBooks"),
        QStringLiteral("frmSavedQSO"),                QStringLiteral("frmAbout"),
        QStringLiteral("frmCHMxRename"),              QStringLiteral("frmVersionNumbers"),
    };
    if (listed(topLevel, formName))
        return ScreenKind::TopLevel;
    if (listed(modal, formName))
        return ScreenKind::ModalDialog;
    if (listed(fixed, formName))
        return ScreenKind::FixedDialog;
    // The menus, sign-in, Tools, screen map, print, book, DXCC, misc lists, import problems,
    // card and latest-numbers screens, and anything not named above.
    return ScreenKind::MdiChild;
}

bool IsNeverMoved(const QString& controlName)
{
    // The list is broad on purpose: "tim" also keeps every "...Time..." control in place.
    static const QStringList fragments = {
        QStringLiteral("dlg"),    QStringLiteral("uc"),     QStringLiteral("MAPISession"), QStringLiteral("MAPIMessages"),
        QStringLiteral("Winsock"), QStringLiteral("tmr"),   QStringLiteral("img"),         QStringLiteral("mnu"),
        QStringLiteral("data"),   QStringLiteral("DBGrid"), QStringLiteral("Inet"),        QStringLiteral("tim"),
    };
    // SysInfo must match as a whole name, so "lblSysInfo" is not held in place by this test.
    if (controlName.compare(QLatin1String("SysInfo"), Qt::CaseInsensitive) == 0)
        return true;
    // A fragment counts anywhere in the name, not only as a prefix: "lblTruck" stays put because
    // it contains "uc". Check new control names against the list if the layout should move them.
    for (const QString& f : fragments)
        if (controlName.contains(f, Qt::CaseInsensitive))
            return true;
    return false;
}

QString PadRight(const QString& text, int width)
{
    // A width of zero or less returns the text as it is; "59" at width 4 gains two blanks.
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

} // namespace FormHelpers
