#include "shell/FileFilter.h"
#include "shell/QtShellServices.h"
#include "tests/support/FakeShellServices.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "shell/SkinnedMessageBox.h"


namespace {

struct FilterCase {
    const char* pairs;
    const char* expected;
};

class QtFileFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFileFilter, ConvertsDescriptionPatternPairs) {
    EXPECT_EQ(qtFileFilter(QString::fromUtf8(GetParam().pairs)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtFileFilter,
    ::testing::Values(FilterCase{"pro(*.pro)|*.pro|All Files(*.*)|*.*||", "pro (*.pro);;All Files (*)"},
                      FilterCase{"Profiles|*.pro;*.xml||", "Profiles (*.pro *.xml)"},
                      FilterCase{"HEX (*.hex)|*.hex", "HEX (*.hex)"},
                      FilterCase{"|*.hex||", "*.hex (*.hex)"},
                      FilterCase{"Nothing||Hex|*.hex||", "Hex (*.hex)"},
                      FilterCase{"Dangling", ""},
                      FilterCase{"", ""}));

TEST(FakeFileDialogs, AnswersInOrderAndCancelsWhenOutOfAnswers) {
    FakeFileDialogs dialogs;
    dialogs.queueAnswer(QStringLiteral("/tmp/a.pro"));
    dialogs.queueAnswer(std::nullopt);
    EXPECT_EQ(dialogs.saveFile(nullptr, QStringLiteral("pro (*.pro)"), QStringLiteral("pro")),
              QStringLiteral("/tmp/a.pro"));
    EXPECT_EQ(dialogs.openFile(nullptr, QString(), QString()), std::nullopt);
    EXPECT_EQ(dialogs.openFile(nullptr, QString(), QString()), std::nullopt);
    ASSERT_EQ(dialogs.requests().size(), 3u);
    EXPECT_TRUE(dialogs.requests()[0].save);
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("pro (*.pro)"));
    EXPECT_EQ(dialogs.requests()[0].defaultSuffix, QStringLiteral("pro"));
    EXPECT_FALSE(dialogs.requests()[1].save);
}

TEST(FakeShellServices, EveryFakeAnswersThroughTheSeams) {
    FakeShellServices fakes = makeFakeShellServices(false);
    ShellServices& seams = fakes.services;

    seams.messageBoxes->show(nullptr, QStringLiteral("OK!"));
    EXPECT_EQ(fakes.messageBoxes->texts(), std::vector<QString>{QStringLiteral("OK!")});

    fakes.colourDialog->queueAnswer(QColor(1, 2, 3));
    EXPECT_EQ(seams.colourDialog->choose(nullptr, Qt::red), QColor(1, 2, 3));
    EXPECT_EQ(seams.colourDialog->choose(nullptr, Qt::green), std::nullopt);
    EXPECT_EQ(fakes.colourDialog->initialColours(), (std::vector<QColor>{Qt::red, Qt::green}));

    EXPECT_FALSE(seams.trayIcon->isAvailable());
    seams.trayIcon->setToolTip(QString::fromLatin1(kApplicationName));
    seams.trayIcon->show();
    EXPECT_TRUE(seams.trayIcon->isVisible());
    QSignalSpy spy(seams.trayIcon.get(), &TrayIcon::activated);
    fakes.trayIcon->activate(TrayIcon::Activation::Context);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<TrayIcon::Activation>(), TrayIcon::Activation::Context);
    seams.trayIcon->hide();
    EXPECT_FALSE(seams.trayIcon->isVisible());

    const QUrl help = helpPageUrl(QStringLiteral("/opt/kx30"), QStringLiteral("KelvaneX30.html"));
    EXPECT_EQ(help, QUrl(QStringLiteral("file:///opt/kx30/KelvaneX30.html")));
    EXPECT_TRUE(seams.helpViewer->open(help));
    EXPECT_EQ(fakes.helpViewer->opened(), std::vector<QUrl>{help});
}

TEST(QtFileDialogs, SaveDialogAddsTheDefaultSuffix) {
    QTemporaryDir dir;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("profile"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto path = QtFileDialogs().saveFile(nullptr, qtFileFilter(QStringLiteral("pro(*.pro)|*.pro||")),
                                               QStringLiteral("pro"));
    EXPECT_FALSE(driver.timedOut());
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("profile.pro")));
}

// Saving over an existing file asks first, in the program's box: No goes back to the dialog,
// Yes takes the file.
TEST(QtFileDialogs, ReplacingAFileAsksInTheProgramsBox) {
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).filePath(QStringLiteral("profile.pro"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    int dialogs = 0;
    QStringList questions;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++dialogs;
            dialog->setDirectory(dir.path());
            dialog->selectFile(QStringLiteral("profile.pro"));
            static_cast<QDialog*>(dialog)->accept();
        } else if (auto* box = qobject_cast<SkinnedMessageBox*>(modal)) {
            questions << box->text();
            // The first time No (the default), then Yes.
            (questions.size() == 1 ? box->defaultButton() : box->buttons().first())->click();
        }
    });
    poll.start(10);
    ModalDriver watchdog([](QWidget*) {}, 10000);
    const auto path = QtFileDialogs().saveFile(nullptr, qtFileFilter(QStringLiteral("pro(*.pro)|*.pro||")),
                                               QStringLiteral("pro"));
    EXPECT_EQ(path, existing);
    EXPECT_EQ(dialogs, 2) << "No goes back to the file dialog";
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("profile.pro"))) << questions[0].toStdString();
}

TEST(QtFileDialogs, CancelGivesNothing) {
    ModalDriver driver([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(QtFileDialogs().openFile(nullptr, QString(), QString()), std::nullopt);
    EXPECT_TRUE(driver.acted());
}

}  // namespace
