/*
 * Puts the Dialogs interface on two backends. QtDialogs shows Qt's modal message box and file
 * choosers over its parent widget, rewriting the old pipe-separated filter into Qt's form on the
 * way. RecordingDialogs opens nothing: it logs every request and answers from queues a test fills
 * beforehand.
 */
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace koriva {

MsgResult QtDialogs::message(const QString& text, const QString& title, MsgButtons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    // Yes is the default button; any result other than Yes, such as closing the box, is reported
    // as No.
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

QString QtDialogs::openFileName(const QString& title, const QString& filter)
{
    // An empty start directory leaves the choice of folder to Qt; a cancelled chooser gives an
    // empty string.
    return QFileDialog::getOpenFileName(parent_, title, QString(), ToQtFilter(filter));
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter)
{
    // The caller asks its own overwrite question.
    return QFileDialog::getSaveFileName(parent_, title, QString(), ToQtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::ToQtFilter(const QString& oldFilter)
{
    // The old form pairs a description with its patterns: "desc|*.a;*.b|desc2|*.*||".
    // Qt wants "desc (*.a *.b);;desc2 (*.*)"; a description that already names its
    // patterns in brackets is taken as it is.
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in description/pattern pairs, and a trailing lone description gets empty
    // patterns. E.g. "Text|*.txt;*.log|All|*.*||" splits into six parts, giving the pairs (Text,
    // *.txt;*.log), (All, *.*) and ("", ""), so the result is "Text (*.txt *.log);;All (*.*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        const QString patterns = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // Empty pairs, such as those the closing "||" leaves, add nothing.
        if (desc.isEmpty() && patterns.isEmpty())
            continue;
        if (patterns.isEmpty()) {
            out << desc;
            continue;
        }
        QString qtPatterns = patterns;
        qtPatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already holds its patterns in brackets, in semicolon or blank form,
        // is kept as it is: "Text(*.txt)" with "*.txt" stays unchanged.
        if (desc.isEmpty())
            out << QStringLiteral("(%1)").arg(qtPatterns);
        else if (desc.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                 || desc.contains(QLatin1Char('(') + qtPatterns + QLatin1Char(')')))
            out << desc;
        else
            out << QStringLiteral("%1 (%2)").arg(desc, qtPatterns);
    }
    return out.join(QStringLiteral(";;"));
}

MsgResult RecordingDialogs::message(const QString& text, const QString& title, MsgButtons buttons)
{
    // The box is logged before it is answered, so a test still sees it after the answer queue runs
    // dry.
    shown.append({text, title, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

QString RecordingDialogs::openFileName(const QString& title, const QString& filter)
{
    // Both choosers take their answers from one fileNames queue, so the answers go out in call
    // order across open and save; the filter is logged in the old form, before any conversion.
    fileTitles.append(title);
    fileFilters.append(filter);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString RecordingDialogs::saveFileName(const QString& title, const QString& filter)
{
    fileTitles.append(title);
    fileFilters.append(filter);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

} // namespace koriva
