// The window as Load leaves it, and the stand-ins for the platform's controls: image, option
// group, list box and message box.

#include "platform/hscrollbar.h"
#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/mouseargs.h"
#include "platform/picturebutton.h"
#include "platform/pictureoption.h"
#include "platform/platformerror.h"
#include "platform/timercontrol.h"
#include "platform/twips.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

// A new QPixmap starts with undefined pixels, so the fill is what makes later pixel and cache-key
// comparisons meaningful.
QPixmap filled(int w, int h, QColor colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// A parent with a plain red ground, so whatever a child leaves undrawn shows red.
struct RedGround {
    // Tests create their image with new and this widget as parent, so the image is deleted when
    // the RedGround goes out of scope.
    QWidget parent;
    RedGround()
    {
        parent.resize(80, 80);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::red);
        parent.setPalette(pal);
        parent.setAutoFillBackground(true);
    }
};

// Answers the next modal box with `answer` once it is up; records what the box looked like.
struct BoxSeen {
    QString title, text;
    // Starts at a value other than the NoIcon that messageBoxCodes expects, so a box that was not
    // recorded cannot pass the icon check.
    QMessageBox::Icon icon = QMessageBox::Information;
    // Each entry is the button's standard code written in base 16, in the order the box lists its
    // buttons.
    QStringList buttons;
};

// Call this before the call that opens the box: a modal box blocks its caller, and the zero timer
// then fires inside the box's own event loop. The timer's lambda keeps a reference to `seen`,
// which must outlive the box, but holds its own copy of `answer`.
void answerNextBox(BoxSeen &seen, std::function<void(QMessageBox *)> answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The cast gives null both when no modal widget is up and when the modal one is not a
        // message box. Either way the attempt is queued again, which lets the event loop run in
        // between.
        if (!box) {
            answerNextBox(seen, answer); // not up yet
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << QString::number(int(box->standardButton(b)), 16);
        // Answering comes last because it may close the box, and its title, text and buttons must
        // be read before that.
        answer(box);
    });
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class is declared in a .cpp file, so the moc output has to be
// included below it. Some tests load the whole form through FormFixture; others put a bare control
// on a plain parent.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startState()
    {
        // Two titles in the first list and one in the second, so the checks below can see that
        // both end up in one title list, in order.
        FormFixture f(catalogueOf({{"http://t/a.wav", "Alpha"}, {"http://t/b.wav", "Beta"}},
                                  {{"http://t/c.wav", "Gamma"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;

        // Pairs each image with the look expected from lookOf. The entries in parentheses stand
        // for no holder: go and nogo are expected as "(own)" even though their pixels equal those
        // of two holders, as compared further down.
        const std::pair<QString, QString> looks[] = {
            {"Image4", "open1"},         {"musicselect1", "lastbutton7s"}, {"musicselect2", "lastbutton7"},
            {"musicselect3", "lastbutton7"}, {"command1", "lastbutton8"}, {"command2", "lastbutton9"},
            {"command3", "lastbutton10"}, {"Image1", "lastbutton1"},      {"Image2", "lastbutton2"},
            {"Image3", "lastbutton3"},    {"go", "(own)"},                {"nogo", "(own)"},
            {"musicbutton1", "(none)"},   {"musicbutton2", "(none)"},     {"musicbutton3", "(none)"},
        };
        // The control's name is added to both sides so that a failed comparison says which control
        // it was.
        for (const auto &[name, holder] : looks)
            QCOMPARE(lookOf(w, w.findChild<ImageControl *>(name)) + u' ' + name, holder + u' ' + name);
        QCOMPARE(lookOf(w, w.Option1), QStringLiteral("lastbutton4s"));
        QCOMPARE(lookOf(w, w.Option2), QStringLiteral("lastbutton5"));
        QCOMPARE(lookOf(w, w.Option3), QStringLiteral("lastbutton6"));
        // go and nogo keep design pictures that look like the tick-box holders.
        QCOMPARE(w.go->picture().toImage(), w.lastbutton7s->picture().toImage());
        QCOMPARE(w.nogo->picture().toImage(), w.lastbutton7->picture().toImage());
        QCOMPARE(w.Command4->picture().size(), QSize(88, 31));

        // Exactly one option is chosen after Load, and it is the one whose look above is a holder
        // ending in "s".
        QVERIFY(w.Option1->Value() && !w.Option2->Value() && !w.Option3->Value());
        QVERIFY(w.go->isVisible() && w.nogo->isVisible());
        QVERIFY(!w.Timer1->Enabled());
        QCOMPARE(w.Timer1->Interval(), 1000);
        QCOMPARE(w.repeatflag, std::int16_t(1));
        QCOMPARE(w.thisversion, 1.7);
        QCOMPARE(w.Caption(), QStringLiteral("清泉琴韻Ver1.7"));
        // basecaption must match the caption, version number included, as it stands after Load.
        QCOMPARE(w.basecaption, w.Caption());

        // Two entries from the first list plus one from the second.
        QCOMPARE(w.List1->ListCount(), std::int16_t(3));
        QCOMPARE(w.List1->List(0) + w.List1->List(1) + w.List1->List(2), QStringLiteral("AlphaBetaGamma"));
        // List2 runs parallel to List1: index 2 is "Gamma" in one and Gamma's address in the
        // other. Code that adds to or reorders one list must do the same to the other.
        QCOMPARE(w.List2->List(2), QStringLiteral("http://t/c.wav"));
        QCOMPARE(w.List1->ListIndex(), std::int16_t(-1));

        // The slider starts at the top of its range of 0 to 100, and both arrow and page steps
        // move it by 1.
        QCOMPARE(w.HScroll1->Value(), 100);
        QCOMPARE(w.HScroll1->minimum(), 0);
        QCOMPARE(w.HScroll1->maximum(), 100);
        QCOMPARE(w.HScroll1->singleStep(), 1);
        QCOMPARE(w.HScroll1->pageStep(), 1);
        // The player was only cleared: no volume from the slider at start.
        QCOMPARE(f.player.log, QStringList{"URL="});
        // Comparing the whole list also proves that Load navigates just once.
        QCOMPARE(f.browser->navigations, QStringList{"http://home.test/msgbar.htm"});

        QCOMPARE(w.size(), QSize(939, 504));
        // Every visible control where the control table puts it; Image4 takes the size of open1.
        for (const ControlPlace &place : visibleControls()) {
            auto *control = w.findChild<QWidget *>(QLatin1String(place.name));
            // Stops the test with the control's name before the null pointer would be used below.
            QVERIFY2(control, place.name);
            // Table positions are in twips, at 15 to the pixel. Image4 keeps its position from the
            // table but not its size, because an image control shrinks or grows to its picture,
            // here 19 by 19.
            const QRect expected = QLatin1String(place.name) == QLatin1String("Image4")
                ? QRect(twipsToPixels(place.left), twipsToPixels(place.top), 19, 19)
                : twipsRect(place.left, place.top, place.width, place.height);
            QCOMPARE(control->geometry(), expected);
        }
        for (const ControlPlace &place : pictureHolders())
            QVERIFY2(!w.findChild<QWidget *>(QLatin1String(place.name))->isVisible(), place.name);
        QVERIFY(!w.List0->isVisible() && !w.List2->isVisible());
        // The hidden lists must also stay out of the Tab order, or focus could reach a list the
        // user cannot see.
        QVERIFY(w.List0->focusPolicy() == Qt::NoFocus && w.List2->focusPolicy() == Qt::NoFocus);

        // The title list has the focus when the window first shows, and no title is selected.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.List1->hasFocus());
        QCOMPARE(w.List1->ListIndex(), std::int16_t(-1));
    }

    // Where the pointer goes decides which control gets a click: the label areas have no picture
    // and still take it; Image4 takes nothing outside its picture.
    void hitAreas()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        // childAt returns the visible child that would receive the pointer at that spot, so a
        // label covered by another control would fail here.
        for (ImageControl *label : {w.musicbutton1, w.musicbutton2, w.musicbutton3})
            QCOMPARE(w.childAt(label->geometry().center()), label);
        const QPoint corner = w.Image4->geometry().topLeft();
        // With a 19 by 19 picture the last pixel is at offset 18, so (18, 18) is the far corner
        // still inside. Offset 22 is outside, once in both directions and once to the right only.
        QCOMPARE(w.childAt(corner + QPoint(18, 18)), w.Image4);
        QVERIFY(w.childAt(corner + QPoint(22, 22)) != w.Image4);
        QVERIFY(w.childAt(corner + QPoint(22, 5)) != w.Image4);
    }

    void imageTakesThePicturesSize()
    {
        RedGround g;
        auto *image = new ImageControl(&g.parent);
        // The size set here is provisional: setPicture replaces it and keeps the top left corner.
        // The 25 by 25 image becomes 19 by 19, then grows to 42 by 30.
        image->setGeometry(10, 10, 25, 25);
        image->setPicture(filled(19, 19, Qt::blue));
        QCOMPARE(image->geometry(), QRect(10, 10, 19, 19));
        image->setPicture(filled(42, 30, Qt::blue));
        QCOMPARE(image->geometry(), QRect(10, 10, 42, 30));
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
    }

    void imageWithoutPictureIsTransparentAndClickable()
    {
        RedGround g;
        auto *image = new ImageControl(&g.parent);
        image->setGeometry(10, 10, 20, 20);
        g.parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.parent));
        // Point (15, 15) of the parent is (5, 5) inside the image, so red here is the parent
        // showing through.
        QCOMPARE(g.parent.grab().toImage().pixelColor(15, 15), QColor(Qt::red));

        // Through the window, as the pointer reaches it: the empty image still takes the click.
        QSignalSpy clicks(image, &ImageControl::Click);
        // Sending the click to the window makes Qt look up the widget under the pointer. Sent to
        // the image directly, it would arrive even if the image could not be hit. The window
        // handle exists because the parent has been shown.
        QTest::mouseClick(g.parent.windowHandle(), Qt::LeftButton, {}, QPoint(15, 15));
        QCOMPARE(clicks.count(), 1);

        image->setPicture(filled(20, 20, Qt::blue));
        QCOMPARE(g.parent.grab().toImage().pixelColor(15, 15), QColor(Qt::blue));
    }

    // Button codes are 1 for left and 2 for right. Shift codes add up: 1 for Shift, 2 for Ctrl and
    // 4 for Alt, so Alt with Shift gives 5.
    void imageMouseArguments_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("buttonCode");
        QTest::addColumn<int>("shiftCode");
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0;
        QTest::newRow("right clicks too") << Qt::RightButton << Qt::KeyboardModifiers() << 2 << 0;
        QTest::newRow("left+shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
        QTest::newRow("right+ctrl") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 2;
        QTest::newRow("left+alt+shift") << Qt::LeftButton << (Qt::AltModifier | Qt::ShiftModifier) << 1 << 5;
    }

    void imageMouseArguments()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, buttonCode);
        QFETCH(int, shiftCode);

        RedGround g;
        auto *image = new ImageControl(&g.parent);
        image->setGeometry(10, 10, 20, 20);
        g.parent.show();
        QSignalSpy down(image, &ImageControl::MouseDown);
        QSignalSpy up(image, &ImageControl::MouseUp);
        QSignalSpy click(image, &ImageControl::Click);

        QTest::mousePress(image, button, modifiers, QPoint(3, 4));
        QCOMPARE(down.count(), 1);
        // The position arrives in twips relative to the image, at 15 to the pixel: (3, 4) becomes
        // 45 and 60. The release at (7, 2) below becomes 105 and 30.
        QCOMPARE(down[0], (QVariantList{buttonCode, shiftCode, 45.0, 60.0}));
        // Click belongs to the release: the press alone must not raise it, and after the release
        // it has come once, for the right button as well as the left.
        QCOMPARE(click.count(), 0);
        QTest::mouseRelease(image, button, modifiers, QPoint(7, 2));
        QCOMPARE(up.count(), 1);
        QCOMPARE(up[0], (QVariantList{buttonCode, shiftCode, 105.0, 30.0}));
        QCOMPARE(click.count(), 1);
    }

    void middleButtonPressAndRelease()
    {
        RedGround g;
        auto *image = new ImageControl(&g.parent);
        image->setGeometry(10, 10, 20, 20);
        QSignalSpy down(image, &ImageControl::MouseDown);
        QSignalSpy up(image, &ImageControl::MouseUp);
        QTest::mouseClick(image, Qt::MiddleButton, {}, QPoint(1, 1));
        QCOMPARE(down.count(), 1);
        // The first signal argument is the button code, the one value this test compares.
        QCOMPARE(down[0][0].toInt(), vb::vbMiddleButton);
        QCOMPARE(up.count(), 1);
        QCOMPARE(up[0][0].toInt(), vb::vbMiddleButton);
    }

    void secondPressOfADoubleClickIsNoPress()
    {
        RedGround g;
        auto *image = new ImageControl(&g.parent);
        image->setGeometry(10, 10, 20, 20);
        QSignalSpy down(image, &ImageControl::MouseDown);
        QSignalSpy up(image, &ImageControl::MouseUp);
        QSignalSpy click(image, &ImageControl::Click);
        QSignalSpy dbl(image, &ImageControl::DblClick);
        doubleClick(image);
        // Qt delivers the second press as a double-click event, which raises DblClick in place of
        // MouseDown. Both releases raise MouseUp, but the second one adds no Click, giving 1, 2, 1
        // and 1.
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 2);
        QCOMPARE(click.count(), 1);
        QCOMPARE(dbl.count(), 1);
        // The click after it is an ordinary one again.
        QTest::mouseClick(image, Qt::LeftButton);
        // One more press and one more Click, so nothing from the double click may be left over to
        // swallow them.
        QCOMPARE(down.count(), 2);
        QCOMPARE(click.count(), 2);
    }

    void pressReleasedOutsideStillReachesTheImage()
    {
        RedGround g;
        auto *image = new ImageControl(&g.parent);
        image->setGeometry(10, 10, 20, 20);
        QSignalSpy up(image, &ImageControl::MouseUp);
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
        // The point is 4 pixels left of the image and below its 20 pixel height. Coordinates are
        // not clamped: -4 gives -60 twips and 30 gives 450.
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(-4, 30));
        QCOMPARE(up.count(), 1);
        QCOMPARE(up[0], (QVariantList{1, 0, -60.0, 450.0}));
    }

    void optionGroupHasExactlyOneChosen()
    {
        QWidget parent;
        // The three options form one group through their shared parent. They are declared after
        // it, so they are destroyed first and the parent does not try to delete objects on the
        // stack.
        PictureOption a(&parent), b(&parent), c(&parent);
        a.setGeometry(0, 0, 90, 31);
        b.setGeometry(0, 31, 90, 31);
        c.setGeometry(0, 62, 90, 31);
        // The spies are attached before the first setChecked, so a Click raised by that call would
        // be counted.
        QSignalSpy clickA(&a, &PictureOption::Click), clickB(&b, &PictureOption::Click), clickC(&c, &PictureOption::Click);
        a.setChecked(true); // as at design: no Click
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Gives one digit per option in the order a, b, c; "010" means that b alone is chosen.
        auto chosen = [&] { return QString::number(a.Value()) + QString::number(b.Value()) + QString::number(c.Value()); };
        QCOMPARE(chosen(), QStringLiteral("100"));
        QCOMPARE(clickA.count() + clickB.count() + clickC.count(), 0);

        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(chosen(), QStringLiteral("010"));
        QCOMPARE(clickB.count(), 1);
        QCOMPARE(clickA.count() + clickC.count(), 0);

        QTest::mouseClick(&b, Qt::LeftButton); // the chosen one stays chosen
        QCOMPARE(chosen(), QStringLiteral("010"));
        QTest::mouseClick(&c, Qt::LeftButton);
        QCOMPARE(chosen(), QStringLiteral("001"));
        QCOMPARE(clickC.count(), 1);

        // The total is taken just before the program's own choice, so a Click from any of the
        // three would show as a difference.
        const qsizetype clicksBefore = clickA.count() + clickB.count() + clickC.count();
        b.setChecked(true); // chosen by the program: no Click
        QCOMPARE(chosen(), QStringLiteral("010"));
        QCOMPARE(clickA.count() + clickB.count() + clickC.count(), clicksBefore);

        // From the chosen option the arrow keys move the choice, as a user's choice.
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        b.setFocus();
        QTRY_VERIFY(b.hasFocus());
        const qsizetype aClicks = clickA.count();
        // Up from b must choose a, raise exactly one Click on it and carry the focus along.
        QTest::keyClick(&b, Qt::Key_Up);
        QCOMPARE(chosen(), QStringLiteral("100"));
        QCOMPARE(clickA.count(), aClicks + 1);
        QVERIFY(a.hasFocus());

        // The face picture does not change with the state.
        const QPixmap face = filled(90, 28, Qt::darkGreen);
        c.setPicture(face);
        QTest::mouseClick(&c, Qt::LeftButton);
        // Equal cache keys mean the option still holds the very pixmap it was given, not a redrawn
        // copy that looks the same.
        QCOMPARE(c.picture().cacheKey(), face.cacheKey());
        QCOMPARE(chosen(), QStringLiteral("001"));
    }

    // Tab enters the option group at its chosen option, from either side, before any option has
    // had the focus and after the choice changed.
    void tabEntersTheOptionGroupAtTheChosenOption()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Backwards from the slider, before any option has had the focus.
        w.HScroll1->setFocus();
        QTRY_VERIFY(w.HScroll1->hasFocus());
        QTest::keyClick(w.HScroll1, Qt::Key_Backtab);
        // The web panel may or may not take a Tab stop between the slider and the group, so one
        // more step back is allowed. Landing on Option3 is not stepped over, so entering the group
        // at its end instead of at the chosen option fails the next check.
        if (QApplication::focusWidget() != w.Option1 && QApplication::focusWidget() != w.Option3)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); // past the web panel
        // The cast gives both sides of the comparison the same pointer type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.Option1));
        QTest::keyClick(w.Option1, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.List1)); // out of the group at once

        // Forwards, after the choice changed.
        QTest::mouseClick(w.Option3, Qt::LeftButton);
        // Focus is put back on the title list so that the following Tab enters the group from
        // outside, with Option3 now chosen.
        w.List1->setFocus();
        QTRY_VERIFY(w.List1->hasFocus());
        QTest::keyClick(w.List1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.Option3));
    }

    void listBoxIndexAndTexts()
    {
        QWidget parent;
        auto *list = new ListBox(&parent);
        list->setGeometry(0, 0, 200, 200);
        QCOMPARE(list->ListIndex(), std::int16_t(-1));
        // Index -1 stands for "nothing selected" and gives an empty string instead of raising,
        // even while the list is empty.
        QCOMPARE(list->List(-1), QString());
        for (const char *t : {"b", "a", "", "c"})
            list->AddItem(QString::fromLatin1(t));
        // The empty title counts as a row like the others; in the joined text below it shows as
        // the two slashes between "a" and "c".
        QCOMPARE(list->ListCount(), std::int16_t(4));
        QCOMPARE(list->List(0) + u'/' + list->List(1) + u'/' + list->List(2) + u'/' + list->List(3),
                 QStringLiteral("b/a//c")); // appended, never sorted
        QCOMPARE(list->List(-1), QString());

        // The list may have a current item (from the focus) without any title being selected.
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        list->setFocus();
        // Lets the focus change be handled before checking that it selected nothing.
        QApplication::processEvents();
        QCOMPARE(list->ListIndex(), std::int16_t(-1));

        // The user picks a title.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->ListIndex(), std::int16_t(1));
        // A chosen title stays chosen: the user has no way back to "nothing selected".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->ListIndex(), std::int16_t(1));
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(list->ListIndex(), std::int16_t(1));
        list->setListIndex(3);
        QCOMPARE(list->ListIndex(), std::int16_t(3));
        // The program, unlike the user, can return to no selection by setting -1.
        list->setListIndex(-1);
        QCOMPARE(list->ListIndex(), std::int16_t(-1));
        // A row is selected first so that the -1 after Clear shows that Clear itself dropped the
        // selection.
        list->setListIndex(2);
        list->Clear();
        QCOMPARE(list->ListCount(), std::int16_t(0));
        QCOMPARE(list->ListIndex(), std::int16_t(-1));
        list->AddItem(QStringLiteral("x"));
        QCOMPARE(list->ListIndex(), std::int16_t(-1));
    }

    void listBoxDrawsLongTitlesQuickly_data()
    {
        QTest::addColumn<int>("longRow");
        // With uniform item sizes the first row's size stands for every row.
        QTest::newRow("first row") << 0;
        // The test always clicks row 2, so here the long title is the one that becomes selected.
        QTest::newRow("the row clicked") << 2;
        QTest::newRow("a row not clicked") << 3;
    }

    // A catalogue may hold a title of millions of characters. Drawing the list, clicking a title and
    // searching by keyboard take the same time as with short titles, and the title stays whole.
    void listBoxDrawsLongTitlesQuickly()
    {
        QFETCH(int, longRow);
        // Characters of two code units throughout, so a cut that split one would show.
        QString longTitle = QStringLiteral("清");
        // The title starts with one code unit and each pass adds a pair of two, so the length runs
        // 1, 3, 5 up to 2,999,999, and the closing "x" makes it 3,000,000. The pairs start at odd
        // offsets, so a cut at any even length such as 100 would split one.
        while (longTitle.size() < 3'000'000 - 1)
            longTitle += QStringLiteral("\U0001F3B5");
        longTitle += QLatin1Char('x');
        QCOMPARE(longTitle.size(), 3'000'000);
        QWidget parent;
        auto *list = new ListBox(&parent);
        list->setGeometry(0, 0, 225, 266); // the title list's size
        for (int i = 0; i < 6; ++i)
            list->AddItem(i == longRow ? longTitle : QStringLiteral("title %1").arg(i));

        QElapsedTimer clock;
        clock.start();
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // repaint draws at once, where update would queue the work and leave it out of the
        // measured time.
        list->viewport()->repaint();
        // restart returns the time so far and sets the clock to zero, so each of the three figures
        // covers its own step.
        const qint64 firstPaint = clock.restart();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        list->viewport()->repaint();
        const qint64 click = clock.restart();
        // The search text matches the last row, so the search has to get past the long title
        // wherever it stands. It also moves the selection from row 2 to row 5, as checked below.
        list->keyboardSearch(QStringLiteral("title 5"));
        list->viewport()->repaint();
        const qint64 search = clock.elapsed();
        QVERIFY2(firstPaint < 500 && click < 500 && search < 500,
                 qPrintable(QStringLiteral("paint %1 ms, click %2 ms, search %3 ms").arg(firstPaint).arg(click).arg(search)));

        QCOMPARE(list->ListIndex(), std::int16_t(5));
        QVERIFY(list->List(longRow) == longTitle);
        // The row is as tall as a short title's; the long one shows what fits, not a wider row.
        QCOMPARE(list->visualItemRect(list->item(longRow)).height(), list->visualItemRect(list->item(1)).height());
        QVERIFY(list->visualItemRect(list->item(longRow)).width() <= list->viewport()->width());
        // A screen reader is offered the start of the title, in whole characters, not millions of them.
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(list)->child(longRow);
        QVERIFY(cell);
        const QString spoken = cell->text(QAccessible::Name);
        // The lower bound keeps the spoken name useful; the upper one keeps it far below the
        // title's three million units.
        QVERIFY2(spoken.size() >= 100 && spoken.size() <= 4096, qPrintable(QString::number(spoken.size())));
        QVERIFY(longTitle.startsWith(spoken));
        QVERIFY(!spoken.back().isHighSurrogate());
    }

    // The list under test holds two rows, so -1, 0 and 1 are valid. The rows try the first index
    // past the end, one well past it and the first below -1.
    void listBoxIndexOutOfRangeRaises_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("count") << 2;
        QTest::newRow("past count") << 7;
        QTest::newRow("below -1") << -2;
    }

    void listBoxIndexOutOfRangeRaises()
    {
        QFETCH(int, index);
        ListBox list;
        list.AddItem(QStringLiteral("a"));
        list.AddItem(QStringLiteral("b"));
        // Selects a valid row first, so the last check can tell an untouched selection from one
        // that was reset.
        list.setListIndex(1);
        try {
            list.List(index);
            // Reached if no exception came. QFAIL records the failure and leaves the test, so the
            // second half runs only when List() has raised.
            QFAIL("List() at an index the list does not hold must raise");
        } catch (const PlatformError &e) {
            QCOMPARE(e.number(), errnum::invalidPropertyValue);
        }
        try {
            list.setListIndex(index);
            QFAIL("selecting an index the list does not hold must raise");
        } catch (const PlatformError &e) {
            QCOMPARE(e.number(), errnum::invalidPropertyValue);
        }
        QCOMPARE(list.ListIndex(), std::int16_t(1)); // the failed selection changed nothing
    }

    void messageBoxCodes_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("answer"); // the button pressed, or a key
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("shownButtons");
        // Written in the same base 16 form that answerNextBox records, so the lists can be
        // compared as text.
        const QStringList ok{QString::number(int(QMessageBox::Ok), 16)};
        const QStringList yesNo{QString::number(int(QMessageBox::Yes), 16), QString::number(int(QMessageBox::No), 16)};
        QTest::newRow("OK") << vb::vbOKOnly << "Ok" << vb::vbOK << ok;
        // With OK as the sole button, closing the box by Escape must still return the OK code.
        QTest::newRow("OK by Escape") << vb::vbOKOnly << "Escape" << vb::vbOK << ok;
        QTest::newRow("OK by Enter") << vb::vbOKOnly << "Enter" << vb::vbOK << ok;
        QTest::newRow("Yes") << vb::vbYesNo << "Yes" << vb::vbYes << yesNo;
        QTest::newRow("No") << vb::vbYesNo << "No" << vb::vbNo << yesNo;
        QTest::newRow("Enter is Yes") << vb::vbYesNo << "Enter" << vb::vbYes << yesNo;
    }

    void messageBoxCodes()
    {
        QFETCH(int, buttons);
        QFETCH(QString, answer);
        QFETCH(int, code);
        QFETCH(QStringList, shownButtons);

        QtMessageBoxes boxes;
        BoxSeen seen;
        // Queued before MsgBox because that call returns only after the box is answered. The
        // lambda copies `answer`, since it may be passed on through several attempts.
        answerNextBox(seen, [answer](QMessageBox *box) {
            if (answer == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(answer == QLatin1String("Ok") ? QMessageBox::Ok
                            : answer == QLatin1String("Yes") ? QMessageBox::Yes
                                                            : QMessageBox::No)
                    ->click();
        });
        QCOMPARE(boxes.MsgBox(QStringLiteral("尚未點選任何曲目"), buttons, QStringLiteral("錯誤")), code);
        QCOMPARE(seen.title, QStringLiteral("錯誤"));
        QCOMPARE(seen.text, QStringLiteral("尚未點選任何曲目"));
        // The box carries no icon, whichever button set is asked for.
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        // Sorting both sides makes the comparison independent of the order in which the box lists
        // its buttons. shownButtons is this test's own copy of the row's value, so sorting it
        // leaves the test data as it was.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        std::sort(shownButtons.begin(), shownButtons.end());
        QCOMPARE(seen.buttons, shownButtons);
    }
};

TUNEBROOK_TEST_MAIN(TestWindow)
#include "test_window.moc"
