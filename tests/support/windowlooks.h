#pragma once

// Helpers for tests that drive the window: which holder a control's look comes from, a catalogue
// of ASCII entries, and user-like mouse sequences on a control.

#include "platform/imagecontrol.h"
#include "platform/pictureoption.h"
#include "window/controltable.h"
#include "window/form1.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <utility>
#include <vector>

// The look operation shares the holder's picture, so a control's picture has the cache key of the
// holder it came from. "(none)" without a picture, "(own)" for a picture of no holder (a design one).
template <class Control>
QString lookOf(const Form1 &form, const Control *control)
{
    const QPixmap &picture = control->picture();
    if (picture.isNull())
        return QStringLiteral("(none)");
    for (const ControlPlace &place : pictureHolders()) {
        const auto *holder = form.findChild<ImageControl *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly);
        if (holder && holder->picture().cacheKey() == picture.cacheKey())
            return QLatin1String(place.name);
    }
    return QStringLiteral("(own)");
}

using Entries = std::vector<std::pair<QString, QString>>; // URL, title

// A catalogue that announces version 1.7: the first collection, then (when withSeparator) the
// collection separator and the second collection.
inline QByteArray catalogueOf(const Entries &first, const Entries &second = {}, bool withSeparator = true)
{
    QByteArray body = "1.7\r\n";
    for (const auto &[url, title] : first)
        body += (url + u'|' + title + QStringLiteral("\r\n")).toLatin1();
    if (withSeparator)
        body += "******\r\n";
    for (const auto &[url, title] : second)
        body += (url + u'|' + title + QStringLiteral("\r\n")).toLatin1();
    return body;
}

// What the window system delivers to a control for a double click: press, release, the second
// press as a double click, release.
inline void doubleClick(QWidget *control, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint())
{
    QTest::mousePress(control, button, {}, at);
    QTest::mouseRelease(control, button, {}, at);
    QTest::mouseDClick(control, button, {}, at);
    QTest::mouseRelease(control, button, {}, at);
}
