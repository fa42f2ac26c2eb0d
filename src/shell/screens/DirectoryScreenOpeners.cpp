// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screens/DirectoryScreenOpeners.h"
#include "books/AwardBookState.h"
#include "books/AwardBooks.h"
#include "books/BookLists.h"
#include "books/colBooks.h"
#include "core/Session.h"
#include "directory/screens/frmViewEditCountyHunterMisc.h"
#include "directory/screens/frmViewEditZelor.h"
#include "platform/screens/DesktopUrlOpener.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/LoadedScreen.h"
#include "widgets/ScreenSwitching.h"

void RegisterCountyHunterMiscOpener(frmMain& main)
{
    // The opener runs long after this function has returned, so it holds its own copy of the name.
    // It holds main by reference, which therefore has to outlive the opener.
    const QString formName = QLatin1String(frmViewEditCountyHunterMisc::FormName);
    main.setScreenOpener(formName, [&main, formName](const QString&) {
        frmViewEditCountyHunterMisc* screen = loadedScreen<frmViewEditCountyHunterMisc>(main, formName);
        if (!screen) {
            frmViewEditCountyHunterMisc::Services services;
            services.showScreen = screenShower(main);
            services.setHelpCaption = [&main](const QString& caption) { main.setHelpCaption(caption); };
            services.showHelp = [&main] { main.showScreenHelp(); };
            // A new award of the user's own calls for its book and the next of its series.
            services.createAwardBooks = [&main] {
                Session& session = main.session();
                // The books are created before the list is read again, so that the user's books
                // kept in AwardBookState include the new ones.
                CreateAwardBooks(session);
                AwardBookState::of(session).setUserBooks(BookLists::GetAllBooks(session));
            };
            screen = new frmViewEditCountyHunterMisc(main.session(), std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        // Reached by new and already loaded screens alike: Form_Load runs once per loaded screen,
        // while showing and Form_Activate run at every opening.
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}

void RegisterClubScreenOpener(frmMain& main, std::shared_ptr<UrlOpener> urlOpener)
{
    // Settled once at registration; the lambda's shared pointer then keeps this opener alive and
    // hands the same one to each screen it creates.
    if (!urlOpener)
        urlOpener = std::make_shared<DesktopUrlOpener>();
    const QString formName = QLatin1String(frmViewEditZelor::FormName);
    main.setScreenOpener(formName, [&main, formName, urlOpener](const QString&) {
        frmViewEditZelor* screen = loadedScreen<frmViewEditZelor>(main, formName);
        if (!screen) {
            // The service lambdas below are called after this block has ended. Capturing this
            // reference binds them to the Session itself, not to the local name, so the session
            // must outlive the screen.
            Session& session = main.session();
            frmViewEditZelor::Services services;
            services.showScreen = screenShower(main);
            services.setHelpCaption = [&main](const QString& caption) { main.setHelpCaption(caption); };
            services.urlOpener = urlOpener;
            // The modes, sub-modes and books are handed over as functions, not as lists, so each
            // call reads the session's state at that moment and not as it was when the screen was
            // created.
            services.modes = [&session] { return ModeLists::of(session).modes.colModes().listItems(); };
            services.subModes = [&session] { return ModeLists::of(session).subModes.colSubModes().listItems(); };
            services.books = [&session] {
                QList<BookListItem> books;
                // Holding the shared pointer keeps the collection alive while its items, counted
                // from 0, are copied into plain list entries.
                const std::shared_ptr<colBooks> all = BookLists::GetAllBooks(session);
                for (int i = 0; i < all->Count(); ++i)
                    books << BookListItem{all->Item(i).BookName, all->Item(i).isTracked()};
                return books;
            };
            screen = new frmViewEditZelor(session, std::move(services));
            main.addChildScreen(screen);
            screen->Form_Load();
        }
        ShowScreen(main.session(), main.mdiArea(), screen);
        screen->Form_Activate();
    });
}
