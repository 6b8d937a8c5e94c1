// Qt's own texts follow the window's language: Qt's Chinese translation goes in for Chinese and
// out for English, open Qt dialogs switch with it, and in Chinese Qt's file and colour dialogs
// show no English word of their own.
#include "shell/QtTranslations.h"

#include "language/Language.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString qtOpen() { return QCoreApplication::translate("QFileDialog", "Open"); }

// Every text a user reads in `dialog`: its title, labels, buttons, combo entries, tips.
QStringList shownTexts(QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog))
            texts << label->text();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog))
            continue;
        texts << button->text() << button->toolTip();
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&dialog))
            continue;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    return texts;
}

// The English words among `texts` (two or more Latin letters in a row), leaving out paths,
// the file pattern and the name of the colour notation that reads the same in Chinese.
QStringList englishWords(const QStringList& texts) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QStringList kept{QStringLiteral("HTML"), QStringLiteral("pro")};
    QStringList found;
    for (const QString& text : texts) {
        if (QFileInfo::exists(text))
            continue;  // a folder's path is the user's, not Qt's text
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            if (!kept.contains(w))
                found << w;
        }
    }
    return found;
}

class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!translations.follow(kLanguageChinese))
            GTEST_FAIL() << "Qt's Chinese translation is missing (install qt6-translations-l10n); looked in "
                         << QtTranslations::defaultFolders().join(QStringLiteral(", ")).toStdString();
    }
    void TearDown() override { translations.follow(kLanguageEnglish); }

    QtTranslations translations;
};

TEST_F(QtTranslationsTest, ChineseGoesInAndEnglishTakesItOut) {
    EXPECT_FALSE(translations.chineseFile().isEmpty());
    EXPECT_NE(qtOpen(), QStringLiteral("Open"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_TRUE(translations.follow(kLanguageChinese)) << "a second switch to Chinese";
    EXPECT_TRUE(translations.follow(kLanguageEnglish));
    EXPECT_EQ(qtOpen(), QStringLiteral("Open"));
    EXPECT_NE(QLocale().language(), QLocale::Chinese);
    EXPECT_TRUE(translations.follow(kLanguageChinese));
    EXPECT_NE(qtOpen(), QStringLiteral("Open"));
}

TEST_F(QtTranslationsTest, AnOpenDialogSwitchesWithTheLanguage) {
    QColorDialog dialog(Qt::red);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.show();
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QAbstractButton* ok = box->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    const QString chinese = ok->text();
    translations.follow(kLanguageEnglish);
    QApplication::processEvents();
    EXPECT_EQ(ok->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
    translations.follow(kLanguageChinese);
    QApplication::processEvents();
    EXPECT_EQ(ok->text(), chinese);
    EXPECT_TRUE(englishWords({chinese}).isEmpty()) << chinese.toStdString();
}

TEST_F(QtTranslationsTest, QtDialogsShowNoEnglishWordInChinese) {
    QTemporaryDir dir;
    QFileDialog open(nullptr, QString(), dir.path(), QStringLiteral("pro (*.pro)"));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    QFileDialog save(nullptr, QString(), dir.path(), QStringLiteral("pro (*.pro)"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    QColorDialog colour(Qt::red);
    colour.setOption(QColorDialog::DontUseNativeDialog);
    for (QDialog* dialog : {static_cast<QDialog*>(&open), static_cast<QDialog*>(&save), static_cast<QDialog*>(&colour)}) {
        dialog->show();
        QApplication::processEvents();
        const QStringList words = englishWords(shownTexts(*dialog));
        EXPECT_TRUE(words.isEmpty()) << dialog->metaObject()->className() << ": "
                                     << words.join(QStringLiteral(", ")).toStdString();
        dialog->hide();
    }
    // The type column of the file list: the few texts Qt's own file lacks.
    QAbstractFileIconProvider types;
    QFile profile(QDir(dir.path()).filePath(QStringLiteral("a.pro")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.close();
    const QStringList typeNames{types.type(QFileInfo(dir.path())), types.type(QFileInfo(profile.fileName()))};
    EXPECT_TRUE(englishWords(typeNames).isEmpty()) << typeNames.join(QStringLiteral(", ")).toStdString();
}

TEST(QtTranslations, WithoutTheFileQtStaysEnglish) {
    QTemporaryDir empty;
    QtTranslations translations({empty.path()});
    EXPECT_FALSE(translations.follow(kLanguageChinese));
    EXPECT_EQ(qtOpen(), QStringLiteral("Open"));
    EXPECT_TRUE(translations.follow(kLanguageEnglish));
}

}  // namespace
