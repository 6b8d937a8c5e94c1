#include "SkinnedMessageBox.h"

#include "FocusRing.h"
#include "SkinQt.h"

#include "ShellServices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The skin's palette (SKIN.md): panel, frame, accent, label text, buttons.
const QColor kPanelTop(28, 30, 34);
const QColor kPanelBottom(20, 20, 20);
const QColor kFrame(45, 48, 54);
const QColor kFrameTopEdge(72, 76, 84);
const QColor kAccent = toQColor(kSkinEditText);  // the orange of the information box
const QColor kLabelText = toQColor(kSkinLabelColour);
const QColor kButton(38, 41, 46);
const QColor kButtonHover(52, 56, 62);
const QColor kButtonPressed(30, 32, 36);
const QColor kButtonOutline(70, 74, 82);
const QColor kHoverOutline(120, 200, 255);

constexpr int kFrameWidth = 2;
constexpr int kMargin = 18;
constexpr int kCaptionHeight = 30;
constexpr int kIconSize = 32;
constexpr int kTextWidth = 380;  // the text wraps at this width
constexpr int kButtonHeight = 30;
constexpr int kButtonMinWidth = 88;
constexpr int kFontPixels = 13;

QFont boxFont(bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(kFontPixels);
    font.setBold(bold);
    return font;
}

// A flat dark button with a 1 px outline: lighter with a cool outline under the pointer, the
// orange outline on the default button, the focus ring while it has the keyboard focus.
class SkinButton final : public QPushButton {
public:
    SkinButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFont(boxFont());
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setAutoDefault(false);  // Enter presses the box's default button, wherever the focus is
        setCursor(Qt::PointingHandCursor);
        const int textWidth = fontMetrics().horizontalAdvance(text) + 28;
        setFixedSize(std::max(kButtonMinWidth, textWidth), kButtonHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = rect();
        const bool hovered = underMouse();
        painter.fillRect(r, isDown() ? kButtonPressed : hovered ? kButtonHover : kButton);
        painter.setPen(isDefault() ? kAccent : hovered ? kHoverOutline : kButtonOutline);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(kLabelText);
        painter.setFont(font());
        painter.drawText(r, Qt::AlignCenter, text());
        if (hasFocus())
            drawFocusRing(painter, r.adjusted(3, 3, -3, -3));
    }
};

// The box's icon, drawn at the screen's resolution: an orange ring with "i" or "?".
class BoxIcon final : public QWidget {
public:
    BoxIcon(SkinnedMessageBox::Icon icon, QWidget* parent) : QWidget(parent), icon_(icon) {
        setFixedSize(kIconSize, kIconSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(kAccent, 3));
        painter.setBrush(QColor(40, 26, 16));
        painter.drawEllipse(circle);
        QFont font = boxFont(true);
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(kAccent);
        painter.drawText(rect(), Qt::AlignCenter,
                         icon_ == SkinnedMessageBox::Icon::Question ? QStringLiteral("?") : QStringLiteral("i"));
    }

private:
    SkinnedMessageBox::Icon icon_;
};

}  // namespace

SkinnedMessageBox::SkinnedMessageBox(QWidget* parent, Icon icon, const QString& text, const QStringList& buttons,
                                     int defaultButton)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), icon_(icon) {
    const QString caption = QString::fromLatin1(kApplicationName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setAccessibleDescription(text);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kCaptionHeight + 14, kMargin, kMargin);
    outer->setSpacing(16);

    auto* body = new QHBoxLayout();
    body->setSpacing(14);
    body->addWidget(new BoxIcon(icon, this), 0, Qt::AlignTop);
    textLabel_ = new QLabel(text, this);
    textLabel_->setObjectName(QStringLiteral("messageText"));
    textLabel_->setTextFormat(Qt::PlainText);
    textLabel_->setWordWrap(true);
    textLabel_->setFont(boxFont());
    QPalette palette = textLabel_->palette();
    palette.setColor(QPalette::WindowText, kLabelText);
    textLabel_->setPalette(palette);
    // As wide as the text needs, up to kTextWidth; longer texts wrap.
    const int natural = textLabel_->fontMetrics().boundingRect(QRect(0, 0, kTextWidth, 10000),
                                                               Qt::TextWordWrap, text).width();
    textLabel_->setFixedWidth(std::clamp(natural + 2, 160, kTextWidth));
    textLabel_->setMinimumHeight(kIconSize);
    body->addWidget(textLabel_, 0, Qt::AlignVCenter);
    body->addStretch(1);  // icon and text stay together on the left of a box widened by its buttons
    outer->addLayout(body);

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addStretch(1);
    const QStringList labels = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    defaultButton_ = std::clamp(defaultButton, 0, int(labels.size()) - 1);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new SkinButton(labels[i], this);
        connect(button, &QPushButton::clicked, this, [this, i] {
            answer_ = i;
            accept();
        });
        row->addWidget(button);
        buttons_.append(button);
    }
    row->addStretch(1);
    outer->addLayout(row);
    buttons_[defaultButton_]->setDefault(true);
    buttons_[defaultButton_]->setFocus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString SkinnedMessageBox::text() const {
    return textLabel_->text();
}

int SkinnedMessageBox::run(QWidget* parent, Icon icon, const QString& text, const QStringList& buttons,
                           int defaultButton) {
    // On the heap and watched: a parent that goes away while the box is open takes the box
    // with it, and the box must not be deleted a second time here.
    QPointer<SkinnedMessageBox> box = new SkinnedMessageBox(parent, icon, text, buttons, defaultButton);
    box->exec();
    SkinnedMessageBox* const left = box.data();
    if (left == nullptr)
        return -1;
    const int answer = left->answer();
    delete left;
    return answer;
}

void SkinnedMessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Over the middle of the calling window, or of the screen without one.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over && over->isVisible() ? over->frameGeometry()
                                                 : (screen() ? screen()->availableGeometry() : QRect());
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
    buttons_[defaultButton_]->setFocus();
}

void SkinnedMessageBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    // Frame, then the panel inside it with a soft vertical gradient.
    painter.fillRect(r, kFrame);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kFrameTopEdge);
    const QRect panel = r.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
    gradient.setColorAt(0, kPanelTop);
    gradient.setColorAt(1, kPanelBottom);
    painter.fillRect(panel, gradient);
    // The caption: the program's name over an orange rule.
    const QRect caption(panel.left() + kMargin - kFrameWidth, panel.top(), panel.width() - 2 * kMargin,
                        kCaptionHeight);
    painter.setFont(boxFont(true));
    painter.setPen(kLabelText);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    painter.fillRect(QRect(panel.left(), panel.top() + kCaptionHeight, panel.width(), 2), kAccent);
}

void SkinnedMessageBox::mousePressEvent(QMouseEvent* event) {
    // The box has no title bar of the desktop: it is dragged by its panel.
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void SkinnedMessageBox::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void SkinnedMessageBox::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}
