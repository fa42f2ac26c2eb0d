// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CountyHunterScreen.h"

#include <QString>

class QComboBox;
class QWidget;
class Session;

// The widget side of a county-hunter screen, shared by the screens that implement
// CountyHunterScreen: its fields found on the form by their names, and the state and home-county
// combos filled as the directory keeps them.
namespace CountyHunterFields {

using Field = CountyHunterScreen::Field;

// A line edit's, label's or text box's text; "1" or "0" for a check box.
QString text(const QWidget* form, Field field);
void setText(QWidget* form, Field field, const QString& text);
void setVisible(QWidget* form, Field field, bool visible);
void setChecked(QWidget* form, Field field, bool checked);
void setBackColour(QWidget* form, Field field, quint32 colour);
void setTag(QWidget* form, Field field, const QString& tag);

// The states a station can live in (no mobile "XX", no "ALL", "DX" included), the one given
// selected (none when it is not listed). The combo's signals stay quiet.
void fillStates(Session& session, QComboBox* combo, const QString& selected);
// The plain names of the state's counties (the directory keeps a home county by its name), the
// one given selected. The combo's signals stay quiet.
void fillCounties(Session& session, QComboBox* combo, const QString& state, const QString& selected);

} // namespace CountyHunterFields
