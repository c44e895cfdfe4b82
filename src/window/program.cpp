/*
 * Loads the window before showing it; an ended form's non-zero exit code outranks the loop's
 * status.
 */
#include "window/program.h"

#include "window/form1.h"

#include <QApplication>

int runProgram(Form1 &form)
{
    if (!form.Form_Load())
        return form.exitCode();
    form.showAfterLoad();
    const int status = QApplication::exec();
    return form.ended() ? (form.exitCode() != 0 ? form.exitCode() : status) : status;
}
