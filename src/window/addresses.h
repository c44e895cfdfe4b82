#pragma once

#include <QString>

// The web addresses the program has built in; tests give the window others.
struct Addresses {
    QString homeSite;      // catalogue "/file", announcements "/msgbar.htm", update "/tunebrook.rar"
    QString guestbookSite; // discussion board at its root "/"
    QString externalSite;  // external web site "/fable/"

    static Addresses builtIn();

    QString catalogue() const { return homeSite + QStringLiteral("/file"); }
    QString announcements() const { return homeSite + QStringLiteral("/msgbar.htm"); }
    QString updateArchive() const { return homeSite + QStringLiteral("/tunebrook.rar"); }
    QString discussionBoard() const { return guestbookSite + QStringLiteral("/"); }
    QString externalWebSite() const { return externalSite + QStringLiteral("/fable/"); }
};
