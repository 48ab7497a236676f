/*
 * Installs Qt's base and serial port catalogues for Chinese and returns each path that both loaded
 * and installed; any other language gets an empty list.
 */
#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace koriva {

QStringList InstallQtTranslations(Language language)
{
    QStringList loaded;
    if (language != Language::Chinese)
        return loaded;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_zh_CN.qm", "qtserialport_zh_CN.qm"}) {
        // Owned by the application: the texts stay translated while it runs.
        auto* catalogue = new QTranslator(QCoreApplication::instance());
        const QString file = QDir(folder).filePath(QLatin1String(name));
        // A file that fails either step is deleted and left out of the list.
        if (catalogue->load(file) && QCoreApplication::installTranslator(catalogue))
            loaded << file;
        else
            delete catalogue;
    }
    return loaded;
}

} // namespace koriva
