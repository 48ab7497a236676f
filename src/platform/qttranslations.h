#pragma once
// Qt's own texts (standard buttons, file dialogs, socket and serial port
// errors) in the language of a program.
#include "common/language.h"
#include <QStringList>

namespace koriva {

// The Chinese programs load Qt's Chinese catalogues, qtbase_zh_CN.qm and
// qtserialport_zh_CN.qm, from Qt's translations folder, by file name: they
// speak Chinese whatever the system's language is (LANG=C included). English
// needs none, Qt's texts being English. Returns the files loaded; a catalogue
// that is missing leaves those texts English. Call once the QApplication
// exists and before the window is built.
QStringList InstallQtTranslations(Language language);

} // namespace koriva
