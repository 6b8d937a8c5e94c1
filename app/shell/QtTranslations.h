#pragma once
// Qt's own texts in the window's language: the titles, labels and buttons of Qt's file and
// colour dialogs, the stock buttons of its button boxes and the context menus of edit fields.
// Qt's Chinese translation (qtbase_zh_CN.qm) is installed into the application while the
// language is Chinese and removed for English; Qt then tells every open widget to retranslate
// itself, so an open Qt dialog switches too.
//
// Qt 6.4's translation lacks the file dialog's type names ("Folder", "%1 File"); a small table
// of our own fills them in. While Chinese is in, Qt's default locale is Chinese too (file types
// by their Chinese names). The dates in the file list follow the desktop's regional settings
// (Qt reads the system locale for them), as they do in every other program there.
//
// The program shows Qt's own (non-native) file and colour dialogs everywhere, so they always
// follow this setting. A native dialog of the desktop (which the program does not use) would
// follow the desktop's own language instead and ignore this translation.

#include "ShellServices.h"

#include <QLocale>
#include <QStringList>

#include <memory>

class QTranslator;

class QtTranslations final : public QtTexts {
public:
    // The file holding Qt's Chinese texts.
    static constexpr const char* kChineseFile = "qtbase_zh_CN.qm";

    // Looks for Qt's translation files in `folders`, first match wins.
    explicit QtTranslations(QStringList folders = defaultFolders());
    ~QtTranslations() override;

    // "translations" beside the program (where the Windows build and installer put them),
    // then Qt's own translations folder (Debian's qt6-translations-l10n). Needs a
    // QCoreApplication.
    static QStringList defaultFolders();

    bool follow(std::string_view language) override;
    // The file the Chinese texts came from; empty until they were loaded.
    QString chineseFile() const { return chineseFile_; }

private:
    bool loadChinese();

    QStringList folders_;
    std::unique_ptr<QTranslator> chinese_;
    std::unique_ptr<QTranslator> gaps_;  // the few texts Qt's translation lacks
    QString chineseFile_;
    QLocale englishLocale_;  // the default locale before Chinese came in
    bool installed_ = false;
};
