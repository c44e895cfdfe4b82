#pragma once

// The main() of every test that needs a QApplication: Traditional Chinese Qt texts as the program
// loads them, and Qt WebEngine's sandbox off only when running as root (it refuses to start otherwise).

#include "platform/translations.h"

#include <QApplication>
#include <QtTest>
#include <unistd.h>

#define TUNEBROOK_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char *argv[])                                                                      \
    {                                                                                                     \
        if (::geteuid() == 0)                                                                             \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                  \
        QApplication app(argc, argv);                                                                     \
        installTraditionalChineseTranslations(app);                                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                          \
        TestClass tc;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                        \
        return QTest::qExec(&tc, argc, argv);                                                             \
    }
