// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class MainWindowHost;
class ReportPresenter;

// Registers how the card screen is opened: one loaded screen, shown again as it was left; loaded
// afresh after it was closed. makePresenter shows its card previews (the preview window without
// one).
void RegisterCardScreenOpener(MainWindowHost& main, std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter = {});
