/*
 * Writes the error to stderr and flushes it before opening the modal box, so the message is out
 * even while exec() waits for the listener.
 */
#include "platform/errorreport.h"

#include "platform/messagebox.h"
#include "platform/programname.h"

#include <cstdio>

void QtErrorReport::show(int number, const QString &description)
{
    const QString text = QStringLiteral("執行階段錯誤 '%1':\n\n%2").arg(number).arg(description);
    std::fprintf(stderr, "tunebrook: run-time error %d: %s\n", number, qPrintable(description));
    std::fflush(stderr);
    OwnedMessageBox box(QMessageBox::Critical, programName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}
