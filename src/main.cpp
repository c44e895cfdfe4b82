/*
 * Builds the platform services, hands them to the form as plain pointers and runs the program. The
 * services are locals of main() declared before the form, so they outlive it. The form in turn
 * becomes the parent of the message and error boxes, which is why those two are completed only
 * after it exists.
 */
#include "platform/errorreport.h"
#include "platform/gstmediaplayer.h"
#include "platform/messagebox.h"
#include "platform/qtinet.h"
#include "platform/randomness.h"
#include "platform/shell.h"
#include "platform/translations.h"
#include "platform/webenginebrowser.h"
#include "window/form1.h"
#include "window/program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Qt needs the application object before any widget is created.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tunebrook"));
    // No display name: Qt would append it to every caption the program writes.
    QGuiApplication::setDesktopFileName(QStringLiteral("tunebrook"));
    installTraditionalChineseTranslations(app);

    GstMediaPlayer player;
    QtInet inet;
    DesktopShell shell;
    QtMessageBoxes boxes;
    QtErrorReport errors;
    ClockRandomness random;

    Form1Services services;
    services.player = &player;
    services.inet = &inet;
    services.shell = &shell;
    services.boxes = &boxes;
    services.errors = &errors;
    services.random = &random;
    // A factory rather than an object, because the browser widget needs a parent that does not
    // exist yet.
    services.makeWebBrowser = [](QWidget *parent) { return std::make_unique<WebEngineBrowser>(parent); };
    services.addresses = Addresses::builtIn();

    auto form = std::make_unique<Form1>(services);
    boxes.setParent(form.get());
    errors.setParent(form.get());
    // An opener can fail after Explorer() has returned, when no caller is left to catch an
    // exception.
    shell.reportLateFailuresTo(&errors);
    const int status = runProgram(*form);
    form.reset();
    return status;
}
