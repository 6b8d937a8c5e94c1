#include "SkinTooltip.h"

#include <QPalette>
#include <QPoint>
#include <QToolTip>

QString skinItemTip(const SkinItem& item, std::string_view language) {
    const char* tip = item.tip.forLanguage(language);
    return tip ? QString::fromUtf8(tip) : QString();
}

void showSkinTooltip(QWidget& window, const QPoint& globalPos, const QString& tip) {
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    static const bool coloured = [] {
        QPalette palette = QToolTip::palette();
        palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));
        palette.setColor(QPalette::ToolTipText, QColor(0, 0, 255));
        palette.setColor(QPalette::Window, QColor(255, 255, 0));
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        QToolTip::setPalette(palette);
        return true;
    }();
    (void)coloured;
    QToolTip::showText(globalPos, tip, &window);
}
