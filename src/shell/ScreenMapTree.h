// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// The screen map's tree, kept apart from its screen so the nodes and what a click on each does
// are checked without a window: the menus as groups, under each the screens it leads to, and
// the states under "USA Map".
namespace ScreenMapTree {

// The node images: one per menu group, the same for its screens.
enum class Image { None = 0, Print = 1, Log = 2, ViewEdit = 3, Map = 6 };

struct Node
{
    QString parentKey; // empty for the root
    QString key;
    QString text;
    Image image = Image::None;
    // A menu group, shown unfolded; the states under "USA Map" stay folded.
    bool expanded = false;
};

// Every node in the order it is added: parents before their children.
QList<Node> Nodes();

// What a click on a node does.
struct Click
{
    enum class Kind { Nothing, Open, NotAvailable };
    Kind kind = Kind::Nothing;
    QString formName;
    // The screen map closes once the screen is open.
    bool closesMap = false;
};

// The action of the node of that key, compared without regard to case; keys of screens not
// in the program yet, and unknown keys, give the not-available notice.
Click ClickOn(const QString& key);

} // namespace ScreenMapTree
