// The image list and the download list: opening, saving, emptying, and the
// three converters from the one to the other.
#include "common/textfile.h"
#include "fwupdate/frmmain.h"
#include "platform/dialogs.h"
#include "protocol/bootloader/bootreply.h"
#include "protocol/bootloader/downloadlist.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace koriva::fwupdate {

using namespace koriva::boot;

namespace {

const QString kOpenTitle = QStringLiteral("Open file...");
const QString kSaveTitle = QStringLiteral("Save file...");
const QString kImageOpenFilter = QStringLiteral("HEX file(*.HEX)|*.HEX|txt file(*.txt)|*.txt|all file(*.*)|*.*||");
const QString kListOpenFilter = QStringLiteral(
    "QFU file(*.QFU)|*.QFU|QPU file(*.QPU)|*.QPU|HEX file(*.HEX)|*.HEX|txt file(*.txt)|*.txt|all file(*.*)|*.*||");
const QString kImageSaveFilter = QStringLiteral("HEX file(*.HEX)|*.HEX|TXT file(*.TXT)|*.TXT|all file(*.*)|*.*||");
const QString kListSaveFilter = QStringLiteral("file(*.HEX)|*.HEX|TXT file(*.TXT)|*.TXT|all file(*.*)|*.*||");

} // namespace

// Returns nullopt both when the dialog is cancelled and when the file is missing or unreadable;
// only the second case shows a message. On success the chosen name is kept in openedName_, which
// Command10 later shows in Label3.
std::optional<QStringList> FrmMain::openLines(const QString& filter)
{
    const QString name = dialogs_->openFileName(kOpenTitle, filter);
    if (name.isEmpty())
        return std::nullopt;
    std::optional<QByteArray> bytes;
    // A file that does not exist leaves bytes empty, so it gets the same invalid-name message as a
    // failed read.
    if (FileExists(name))
        bytes = ReadFileBytes(name);
    if (!bytes) {
        message(QString::fromLatin1(text::kInvalidFileName));
        return std::nullopt;
    }
    // openedName_ is updated only after the bytes are read, so a refused file leaves the previous
    // name in place.
    openedName_ = name;
    return FirmwareFileLines(*bytes);
}

void FrmMain::Command54_Click()
{
    const std::optional<QStringList> lines = openLines(kImageOpenFilter);
    if (!lines)
        return;
    List1->clear();
    List1->addItems(*lines);
}

void FrmMain::Command10_Click()
{
    const std::optional<QStringList> lines = openLines(kListOpenFilter);
    if (!lines)
        return;
    QString problem;
    // A parse failure fills `problem`, which is appended to the message shown to the user.
    const std::optional<QStringList> list = DownloadListFromFile(*lines, &problem);
    if (!list) {
        // Nothing of the file is taken, and no other list stays ready to be
        // sent in its place.
        List2->clear();
        Label3->setText(QStringLiteral("File:"));
        message(QStringLiteral("The download list was not opened.\n") + problem);
        return;
    }
    // Loading a list also empties the image pane, and Label3 shows the absolute path of the file
    // the list came from.
    List1->clear();
    List2->clear();
    List2->addItems(*list);
    Label3->setText(QStringLiteral("File:") + QFileInfo(openedName_).absoluteFilePath());
}

void FrmMain::Command55_Click()
{
    saveList(List1, kImageSaveFilter);
}

void FrmMain::Command3_Click()
{
    saveList(List2, kListSaveFilter);
}

// A cancelled dialog saves nothing; a failed write shows the target name and leaves the existing
// file as it was.
void FrmMain::saveList(const QListWidget* list, const QString& filter)
{
    const QString name = dialogs_->saveFileName(kSaveTitle, filter);
    if (name.isEmpty())
        return;
    const QString title = QString::fromLatin1(text::kSaveFileTitle);
    // An existing file is overwritten only on an explicit Yes; any other answer returns without
    // writing.
    if (FileExists(name) && dialogs_->message(QString::fromLatin1(text::kOverwrite), title, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // Written whole into a new file that replaces the old one at once.
    if (!WriteTextLinesFile(name, ListLines(list)))
        message(QStringLiteral("Save file failure! The file was not changed:\n") + name, title);
}

void FrmMain::Command7_Click()
{
    List1->clear();
}

void FrmMain::Command6_Click()
{
    List2->clear();
}

void FrmMain::Command14_Click()
{
    convert(ListFormat::W);
}

void FrmMain::Command2_Click()
{
    convert(ListFormat::O);
}

void FrmMain::Command16_Click()
{
    convert(ListFormat::ScrambledW);
}

void FrmMain::convert(ListFormat format)
{
    // The old list goes first: a refused image leaves no list of another
    // image behind, ready to be sent.
    List2->clear();
    // The scrambled format needs scrambler settings; without them the message names the
    // environment variable and adds any problem recorded while reading it, and List2 stays empty.
    if (format == ListFormat::ScrambledW && !scrambler_) {
        QString text = QStringLiteral(
            "Fmt_PW_data needs the scrambler settings of the boot loader.\n"
            "Set the environment variable %1 to \"window,reset,lower,upper\" (see README).")
                           .arg(QLatin1String(kScramblerVariable));
        if (!scramblerProblem_.isEmpty())
            text += QLatin1Char('\n') + scramblerProblem_;
        message(text);
        return;
    }
    // Formats other than ScrambledW get a null scrambler pointer when no settings are loaded.
    const ListConversion result = ConvertImage(ListLines(List1), format, scrambler_ ? &*scrambler_ : nullptr);
    if (!result.ok()) {
        message(QStringLiteral("The image was not converted.\n") + result.error);
        return;
    }
    // Lines are added only after a successful conversion, so List2 holds either a complete
    // converted list or nothing.
    List2->addItems(result.lines);
}

} // namespace koriva::fwupdate
