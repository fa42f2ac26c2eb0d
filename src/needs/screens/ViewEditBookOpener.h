#pragma once

class MainWindowHost;

// Registers how View/Edit Book is opened from the menus: one loaded screen, activated again
// (its last book and state shown once more) whenever it comes back to the front.
void RegisterViewEditBookOpener(MainWindowHost& main);
