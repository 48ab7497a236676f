// Qt's own texts in the program's language: the catalogues each language
// loads, and the real message boxes and file dialog speaking Chinese.
#include "platform/dialogs.h"
#include "platform/qttranslations.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

using namespace koriva;

namespace {

struct QtCatalogues : ::testing::Test {
    // Each test starts and ends with Qt's texts in English.
    void SetUp() override { removeCatalogues(); }
    void TearDown() override { removeCatalogues(); }
    // Deleting a QTranslator removes it from the application, so this relies on installed
    // catalogues being children of qApp.
    static void removeCatalogues() { qDeleteAll(qApp->findChildren<QTranslator*>()); }
};

// Runs `answer` on the first visible top-level widget of type T once
// the modal loop of `show` is running, then returns what `show` returned.
template <typename T, typename R>
R AnswerModal(const std::function<R()>& show, const std::function<void(T*)>& answer)
{
    // A zero-interval timer keeps firing inside the nested event loop that `show` runs, so the
    // dialog is found once it is up.
    QTimer poll;
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The `answered` guard keeps a tick already queued from answering a second time.
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible() && !answered) {
                answered = true;
                // Stopped before `answer`, because answering closes the dialog and lets `show`
                // return.
                poll.stop();
                answer(dialog);
                return;
            }
        }
    });
    poll.start(0);
    const R result = show();
    // Fails if `show` returned without a matching dialog ever becoming visible.
    EXPECT_TRUE(answered);
    return result;
}

QString Shown(const QAbstractButton* button)
{
    // Drops the `&` mnemonic markers so texts compare as shown; a null button gives "(none)", so a
    // missing button fails the comparison readably instead of crashing.
    return button ? QString(button->text()).remove(QLatin1Char('&')) : QStringLiteral("(none)");
}

} // namespace

TEST_F(QtCatalogues, ChineseLoadsQtsChineseFilesAndEnglishNone)
{
    // English installs no file, and Qt's own "OK" stays untranslated.
    EXPECT_TRUE(InstallQtTranslations(Language::English).isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));

    QStringList names;
    for (const QString& file : InstallQtTranslations(Language::Chinese))
        names << QFileInfo(file).fileName();
    // Compared by file name only, in this order, so the directory they came from does not matter.
    EXPECT_EQ(names, QStringList({QStringLiteral("qtbase_zh_CN.qm"), QStringLiteral("qtserialport_zh_CN.qm")}));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
}

TEST_F(QtCatalogues, RealMessageBoxesAndFileDialogSpeakTheLanguage)
{
    const struct {
        Language language;
        QString ok, yes, no, cancel;
    } cases[] = {
        {Language::English, QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
        {Language::Chinese, QStringLiteral("确定"), QStringLiteral("是(Y)"), QStringLiteral("否(N)"), QStringLiteral("取消")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok.toStdString());
        // Clears the previous case's catalogues, so each language is tested on its own.
        removeCatalogues();
        InstallQtTranslations(c.language);
        // With no parent the box is a top-level widget, which is where `AnswerModal` looks for it.
        QtDialogs dialogs(nullptr);

        QString ok;
        const MsgResult okResult = AnswerModal<QMessageBox, MsgResult>(
            [&] { return dialogs.message(QStringLiteral("text"), QStringLiteral("title"), MsgButtons::Ok); },
            [&](QMessageBox* box) {
                ok = Shown(box->button(QMessageBox::Ok));
                EXPECT_EQ(box->buttons().size(), 1);
                box->button(QMessageBox::Ok)->click();
            });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(okResult, MsgResult::Ok);

        QString yes, no;
        const MsgResult yesNoResult = AnswerModal<QMessageBox, MsgResult>(
            [&] { return dialogs.message(QStringLiteral("text"), QStringLiteral("title"), MsgButtons::YesNo); },
            [&](QMessageBox* box) {
                yes = Shown(box->button(QMessageBox::Yes));
                no = Shown(box->button(QMessageBox::No));
                EXPECT_EQ(box->buttons().size(), 2);
                // Clicking No must come back as MsgResult::No, not merely close the box.
                box->button(QMessageBox::No)->click();
            });
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(yesNoResult, MsgResult::No);

        QString cancel;
        const QString chosen = AnswerModal<QFileDialog, QString>(
            [&] { return dialogs.openFileName(QStringLiteral("title"), QStringLiteral("txt|*.txt||")); },
            [&](QFileDialog* dialog) {
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                // A dialog without a QDialogButtonBox yields "(none)" and fails the check below.
                cancel = Shown(buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr);
                dialog->reject();
            });
        EXPECT_EQ(cancel, c.cancel);
        // A rejected dialog returns an empty file name.
        EXPECT_TRUE(chosen.isEmpty());
    }
}
