#include "QtTranslations.h"

#include "language/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations(QStringList folders) : folders_(std::move(folders)) {}

QtTranslations::~QtTranslations() {
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(chinese_.get());
}

QStringList QtTranslations::defaultFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool QtTranslations::loadChinese() {
    if (chinese_)
        return true;
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders_) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(kChineseFile));
        if (translator->load(file)) {
            chinese_ = std::move(translator);
            chineseFile_ = file;
            return true;
        }
    }
    return false;
}

bool QtTranslations::follow(std::string_view language) {
    const bool chinese = isChineseLanguage(language);
    if (chinese == installed_)
        return true;
    if (!chinese) {
        QCoreApplication::removeTranslator(chinese_.get());
        installed_ = false;
        return true;
    }
    // Without the file Qt's texts stay English; the program's own texts still switch.
    if (!loadChinese())
        return false;
    installed_ = QCoreApplication::installTranslator(chinese_.get());
    return installed_;
}
