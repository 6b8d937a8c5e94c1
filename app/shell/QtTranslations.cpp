#include "QtTranslations.h"

#include "language/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The Chinese texts Qt's own translation file does not have, by Qt's context and source text.
class ChineseGaps final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        struct Gap {
            const char* context;
            const char* source;
            const char* chinese;
        };
        static constexpr Gap kGaps[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "File Folder", "文件夹"},
            {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
        };
        for (const Gap& gap : kGaps) {
            if (qstrcmp(context, gap.context) == 0 && qstrcmp(sourceText, gap.source) == 0)
                return QString::fromUtf8(gap.chinese);
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

QtTranslations::QtTranslations(QStringList folders) : folders_(std::move(folders)) {}

QtTranslations::~QtTranslations() {
    if (installed_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(gaps_.get());
        QCoreApplication::removeTranslator(chinese_.get());
    }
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
            gaps_ = std::make_unique<ChineseGaps>();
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
        QCoreApplication::removeTranslator(gaps_.get());
        QCoreApplication::removeTranslator(chinese_.get());
        QLocale::setDefault(englishLocale_);
        installed_ = false;
        return true;
    }
    // Without the file Qt's texts stay English; the program's own texts still switch.
    if (!loadChinese())
        return false;
    // The gaps go in last, so they are asked first; what they lack comes from Qt's file.
    installed_ = QCoreApplication::installTranslator(chinese_.get());
    if (installed_) {
        QCoreApplication::installTranslator(gaps_.get());
        // Qt's texts that come from the locale (the file types' names, dates in the file
        // list) follow as well; English gives back the locale the program started with.
        englishLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
    return installed_;
}
