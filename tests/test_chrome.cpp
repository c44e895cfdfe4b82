// The link buttons, the external-site button and the narrow/wide toggle.

#include "platform/hscrollbar.h"
#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/picturebutton.h"
#include "platform/platformerror.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

namespace {

// Loading the window already navigates here, so every navigation list the tests expect starts with
// this address before a click adds anything.
const QString announcements = QStringLiteral("http://home.test/msgbar.htm");
const QString discussionBoard = QStringLiteral("http://guestbook.test/");
// Compared with the box's prompt as a whole. It must match character for character, including the
// full-width commas.
const QString disclaimer =
    QStringLiteral("本程式提供的音樂，已經過澄岳影藝同意試聽，故請放心使用本程式，但請勿將此程式於商業用途使用");

// One row per link button: name is the object name passed to findChild, while pressed and released
// are the picture names lookOf reports. All are plain ASCII, since the tests convert them with
// fromLatin1.
struct LinkButton {
    const char *name;
    const char *pressed;
    const char *released;
};
const LinkButton linkButtons[] = {
    {"command1", "lastbutton8s", "lastbutton8"},
    {"command2", "lastbutton9s", "lastbutton9"},
    {"command3", "lastbutton10s", "lastbutton10"},
};

// Every control's place; the toggle changes the window's width alone.
QList<QRect> controlPlaces(const Form1 &w)
{
    // geometry() is relative to the parent widget, so moving or resizing the window leaves these
    // rectangles unchanged unless a control itself is moved. The list follows the order of
    // visibleControls(), which makes two calls comparable entry by entry. Each name there must
    // belong to a child widget, because the result of findChild is dereferenced without a check.
    QList<QRect> places;
    for (const ControlPlace &place : visibleControls())
        places << w.findChild<QWidget *>(QLatin1String(place.name))->geometry();
    return places;
}

} // namespace

// Drives the window through simulated mouse and key events, then checks the pictures shown, the
// window width and what the fake services recorded. Each test builds its own FormFixture, so the
// recorded navigations, boxes, shell calls and errors belong to that test alone. load() has to
// succeed before the form is used, and it leaves one navigation behind. Qt Test pairs a slot with
// the one of the same name ending in _data and runs it once per row, so a column's name and type
// must match its QFETCH.
class TestChrome : public QObject {
    Q_OBJECT

private slots:
    void linkButtonLooks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("released");
        QTest::addColumn<Qt::MouseButton>("button");
        for (const LinkButton &b : linkButtons) {
            // Three link buttons times three mouse buttons give nine rows, named like "command1,
            // left". The look must follow any mouse button.
            for (const auto &[mouse, name] : {std::pair{Qt::LeftButton, "left"}, std::pair{Qt::RightButton, "right"},
                                             std::pair{Qt::MiddleButton, "middle"}})
                QTest::addRow("%s, %s", b.name, name)
                    << QString::fromLatin1(b.name) << QString::fromLatin1(b.pressed) << QString::fromLatin1(b.released)
                    << mouse;
        }
    }

    void linkButtonLooks()
    {
        QFETCH(QString, control);
        QFETCH(QString, pressed);
        QFETCH(QString, released);
        QFETCH(Qt::MouseButton, button);
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        auto *image = w.findChild<ImageControl *>(control);
        // Shift is held for this first pair and not for the later ones: a modifier must not change
        // the look.
        QTest::mousePress(image, button, Qt::ShiftModifier, QPoint(3, 3));
        QCOMPARE(lookOf(w, image), pressed);
        QTest::mouseRelease(image, button, Qt::ShiftModifier, QPoint(3, 3));
        QCOMPARE(lookOf(w, image), released);

        // Dragged off and released elsewhere.
        QTest::mousePress(image, button, {}, QPoint(3, 3));
        // The release goes to the image although the point lies outside it, as it does for a
        // widget that holds the mouse after a press.
        QTest::mouseRelease(image, button, {}, QPoint(-40, 200));
        QCOMPARE(lookOf(w, image), released);

        // Two buttons held: the first release already shows the released look.
        const Qt::MouseButton other = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        // The second button must differ from the row's own: a left row adds the right button,
        // while right and middle rows add the left one.
        QTest::mousePress(image, button);
        QTest::mousePress(image, other);
        QCOMPARE(lookOf(w, image), pressed);
        QTest::mouseRelease(image, other);
        QCOMPARE(lookOf(w, image), released);
        // The release of the button still held must not bring the pressed look back.
        QTest::mouseRelease(image, button);
        QCOMPARE(lookOf(w, image), released);
    }

    void linkButtonClicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("navigation"); // empty: the disclaimer box instead
        // Two mouse buttons times three link buttons give six rows; the right button must act just
        // like the left.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            const char *name = button == Qt::LeftButton ? "left" : "right";
            QTest::addRow("announcements, %s", name) << "command1" << button << announcements;
            QTest::addRow("discussion board, %s", name) << "command2" << button << discussionBoard;
            QTest::addRow("disclaimer, %s", name) << "command3" << button << QString();
        }
    }

    void linkButtonClicks()
    {
        QFETCH(QString, control);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, navigation);
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        auto *image = w.findChild<ImageControl *>(control);
        QString lookWhileOpen;
        // Must be set before the click, because the box opens and closes inside mouseClick. It
        // notes the look at that moment, which could not be told apart afterwards. The lambda
        // refers to locals of this test, so it must not run once they are gone.
        f.boxes.whileOpen = [&] { lookWhileOpen = lookOf(w, image); };

        QTest::mouseClick(image, button);

        if (navigation.isEmpty()) {
            // The single entry comes from loading the window; the disclaimer click adds no
            // navigation.
            QCOMPARE(f.browser->navigations, QStringList{announcements});
            QCOMPARE(f.boxes.shown.size(), std::size_t(1));
            QCOMPARE(f.boxes.shown[0].prompt, disclaimer);
            // Checks the wording independently of the constant: an edit that changed the program
            // and the constant alike would still fail here if the length moved. size() counts
            // UTF-16 units, one for each character in this text.
            QCOMPARE(f.boxes.shown[0].prompt.size(), 45);
            QCOMPARE(f.boxes.shown[0].title, QStringLiteral("免責聲明"));
            QCOMPARE(f.boxes.shown[0].buttons, vb::vbOKOnly);
            // The released picture is back before the box opens, so the button does not look stuck
            // while the box waits.
            QCOMPARE(lookWhileOpen, QStringLiteral("lastbutton10"));
        } else {
            // Comparing the whole list also catches a second navigation, for instance one on the
            // press and another on the release.
            QCOMPARE(f.browser->navigations, (QStringList{announcements, navigation}));
            QCOMPARE(f.boxes.shown.size(), std::size_t(0));
        }
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
    }

    // A double click runs the click action once; its second press shows no pressed look.
    void doubleClickOnALinkButton()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QTest::mousePress(w.command2, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.command2), QStringLiteral("lastbutton9s"));
        QTest::mouseRelease(w.command2, Qt::LeftButton);
        // On a widget this delivers the double-click event in place of a second press, so the
        // releases before and after it are sent separately.
        QTest::mouseDClick(w.command2, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.command2), QStringLiteral("lastbutton9"));
        QTest::mouseRelease(w.command2, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.command2), QStringLiteral("lastbutton9"));
        QCOMPARE(f.browser->navigations, (QStringList{announcements, discussionBoard}));

        // Each further click asks again, also for the page already shown.
        QTest::mouseClick(w.command1, Qt::LeftButton);
        QTest::mouseClick(w.command1, Qt::LeftButton);
        QCOMPARE(f.browser->navigations, (QStringList{announcements, discussionBoard, announcements, announcements}));
    }

    void externalSiteButton()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        w.Command4->setFocus();
        // Two of the three inputs count: the left click and the space key each call the shell, the
        // right click does not.
        QTest::keyClick(w.Command4, Qt::Key_Space);
        QTest::mouseClick(w.Command4, Qt::RightButton); // a push button clicks with the left button only
        QCOMPARE(f.shell.calls.size(), std::size_t(2));
        for (const FakeShell::Call &call : f.shell.calls) {
            QCOMPARE(call.address, QStringLiteral("http://external.test/fable/"));
            QCOMPARE(call.windowStyle, 2);
        }
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
    }

    // A browser that cannot be started is reported, and the program goes on: the window stays and
    // every handler still runs.
    void shellFailureIsReportedAndTheProgramGoesOn()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        f.shell.fail = true;
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QCOMPARE(f.errors.reports.size(), std::size_t(1));
        QCOMPARE(f.errors.reports[0].number, errnum::shellFailed);
        QVERIFY(!w.ended());
        QVERIFY(w.isVisible());

        // Another handler runs between two failures, which shows that the first one left the
        // window working.
        QTest::mouseClick(w.command2, Qt::LeftButton);
        QCOMPARE(f.browser->navigations.last(), discussionBoard);
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QCOMPARE(f.errors.reports.size(), std::size_t(2));
        f.shell.fail = false;
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        // The fake records failed calls too: two failing clicks and one that succeeds make three
        // calls, while the reports stay at two.
        QCOMPARE(f.shell.calls.size(), std::size_t(3));
        QCOMPARE(f.errors.reports.size(), std::size_t(2));
        QVERIFY(!w.ended());
    }

    // Outer widths are in twips, client widths in pixels, and the frame takes 6 pixels. For
    // example 14175 / 15 = 945 outer pixels and 945 - 6 = 939 inside; 4410 / 15 = 294, which
    // leaves 288.
    void toggleWidths_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("client"); // pixels that the outer width leaves inside the designed frame
        QTest::addColumn<int>("after");
        // Widths are whole pixels here (15 twips each): one pixel either side of wide is not wide.
        QTest::newRow("wide narrows") << 14175 << 939 << 4410;
        // Only an outer width of exactly 14175 narrows. 14160 is 944 pixels and 14190 is 946, and
        // both go to 14175, as does every other width in the table.
        QTest::newRow("a pixel less than wide") << 14160 << 938 << 14175;
        QTest::newRow("a pixel more than wide") << 14190 << 940 << 14175;
        QTest::newRow("narrow widens") << 4410 << 288 << 14175;
        QTest::newRow("anything else widens") << 9000 << 594 << 14175;
    }

    void toggleWidths()
    {
        QFETCH(int, before);
        QFETCH(int, client);
        QFETCH(int, after);
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.setOuterWidth(before);
        // Confirms the starting width before the toggle, so a failure further down is the toggle's
        // and not the setter's.
        QCOMPARE(w.outerWidth(), double(before));
        QCOMPARE(w.width(), client);
        // Taken after the width is set, so the later comparison covers only what the toggle did to
        // position and height.
        const QRect frame = w.frameGeometry();
        QTest::mousePress(w.Image4, Qt::LeftButton);
        QTest::mouseRelease(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), double(after));
        // Wide holds exactly the whole client area, narrow exactly the player part.
        QCOMPARE(w.width(), after == 4410 ? 288 : 939);
        // The width alone changes.
        QCOMPARE(w.frameGeometry().topLeft(), frame.topLeft());
        QCOMPARE(w.frameGeometry().height(), frame.height());
    }

    // The start width is the wide width whatever frame the platform draws (none offscreen), so the
    // first release narrows.
    void toggleFromTheStartWidth()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QCOMPARE(w.outerWidth(), 14175.0);
        QList<double> widths;
        QList<int> clients;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(w.Image4, Qt::LeftButton);
            widths << w.outerWidth();
            clients << w.width();
        }
        // Three clicks from the wide start: narrow, wide, narrow. The client widths alternate in
        // step, so no pixel is lost or gained over a round trip.
        QCOMPARE(widths, (QList<double>{4410, 14175, 4410}));
        QCOMPARE(clients, (QList<int>{288, 939, 288}));
    }

    void toggleLooks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void toggleLooks()
    {
        QFETCH(Qt::MouseButton, button);
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        // Fixes the start at wide, so the first release must narrow to 4410 and the second must
        // widen again.
        w.setOuterWidth(14175);
        QTest::mousePress(w.Image4, button, Qt::ControlModifier);
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("opens"));
        QCOMPARE(w.outerWidth(), 14175.0); // the press does not toggle
        QTest::mouseRelease(w.Image4, button, Qt::ControlModifier);
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("open1"));
        QCOMPARE(w.outerWidth(), 4410.0);
        // Dragged off and released elsewhere it still toggles.
        QTest::mousePress(w.Image4, button);
        // The release point is outside the image, yet the window goes from 4410 back to 14175 and
        // the released picture returns.
        QTest::mouseRelease(w.Image4, button, {}, QPoint(200, -100));
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("open1"));
        QCOMPARE(w.outerWidth(), 14175.0);
    }

    // A double click toggles twice; only its first press shows the pressed look.
    void doubleClickTogglesTwice()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.setOuterWidth(14175);
        QTest::mousePress(w.Image4, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("opens"));
        QTest::mouseRelease(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), 4410.0);
        // The window is narrow here. The double-click event leaves the released picture in place,
        // and the release after it widens the window again.
        QTest::mouseDClick(w.Image4, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("open1"));
        QTest::mouseRelease(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), 14175.0);
        QCOMPARE(lookOf(w, w.Image4), QStringLiteral("open1"));
    }

    // Narrowed, the player part stays whole and usable; what is cut off keeps its state.
    void narrowWindowKeepsEveryState()
    {
        // The first collection needs two tracks, because index 1 selected below is the second row
        // of a list counted from 0.
        FormFixture f(catalogueOf({{"http://t/a.wav", "A"}, {"http://t/b.wav", "B"}}, {{"http://t/c.wav", "C"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.setOuterWidth(14175);
        w.HScroll1->setValue(30);
        w.List1->setListIndex(1);
        QTest::mousePress(w.command2, Qt::LeftButton); // held while the window narrows
        // The reference for both comparisons below, taken once everything is set up and while the
        // window is still wide.
        const QList<QRect> places = controlPlaces(w);
        const QStringList navigations = f.browser->navigations;

        QTest::mouseClick(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), 4410.0);
        QCOMPARE(controlPlaces(w), places);
        // right() is the last pixel column inside a control, so being less than the client width
        // of 288 means that nothing is cut off. isVisible() is checked as well because it tells
        // only whether a control is shown, not whether it fits.
        for (QWidget *left : std::initializer_list<QWidget *>{w.musicselect1, w.musicselect2, w.musicselect3,
                                                               w.musicbutton1, w.musicbutton2, w.musicbutton3,
                                                               w.List1, w.Option1, w.Option2, w.Option3, w.go,
                                                               w.nogo, w.Image1, w.Image2, w.Image3, w.Image4})
            QVERIFY2(left->geometry().right() < w.width() && left->isVisible(), qPrintable(left->objectName()));
        QCOMPARE(w.HScroll1->Value(), 30);
        QCOMPARE(w.List1->ListIndex(), std::int16_t(1));

        QTest::mouseClick(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), 14175.0);
        QCOMPARE(controlPlaces(w), places);
        QCOMPARE(w.HScroll1->Value(), 30);
        QCOMPARE(w.List1->ListIndex(), std::int16_t(1));
        // The button was never released, so it still shows the pressed picture after both toggles,
        // and its click action has not run either.
        QCOMPARE(lookOf(w, w.command2), QStringLiteral("lastbutton9s"));
        QCOMPARE(f.browser->navigations, navigations);
        // The value of HScroll1 reached the player as its volume, and neither toggle reset it.
        QCOMPARE(f.player.volume, 30);
    }

    // The collection switch through the narrowed window, at the label area's place.
    void switchInTheNarrowWindow()
    {
        FormFixture f(catalogueOf({{"http://t/a.wav", "A"}}, {{"http://t/c.wav", "C"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.setOuterWidth(14175);
        QTest::mouseClick(w.Image4, Qt::LeftButton);
        QCOMPARE(w.outerWidth(), 4410.0);
        // Sent to the window rather than to a widget, so Qt picks whatever control lies at that
        // point, as with a real click. The centre is in the coordinates of musicbutton3's parent,
        // which match the window's only while it sits directly in the form.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.musicbutton3->geometry().center());
        QCOMPARE(w.List1->ListCount(), std::int16_t(1));
        // The count alone would prove nothing, since both collections hold one track; the text "C"
        // shows that the second one is listed.
        QCOMPARE(w.List1->List(0), QStringLiteral("C"));
        QCOMPARE(lookOf(w, w.musicselect3), QStringLiteral("lastbutton7s"));
    }
};

TUNEBROOK_TEST_MAIN(TestChrome)
#include "test_chrome.moc"
