/*
 * Fixes the default locale to Taiwan and installs Qt's base translation for it.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTraditionalChineseTranslations(QCoreApplication &app)
{
    // The program's texts are Traditional Chinese whatever the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    auto *translator = new QTranslator(&app);
    // A failed load is no error: the translator is deleted and Qt's texts stay as they were.
    if (translator->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
