#pragma once

class QCoreApplication;

// Loads Qt's own Traditional Chinese texts, so standard buttons read 確定, 是 and 否.
void installTraditionalChineseTranslations(QCoreApplication &app);
