#pragma once
// The program's message boxes in the skin's look: a dark framed panel with the program's name
// as caption over an orange rule, an icon (information or question), the text wrapped, and a
// row of flat dark buttons. The keyboard works as in any dialog: Enter presses the default
// button, Esc answers "none" (No or Cancel), Tab and Shift+Tab move the focus ring between
// the buttons and Space presses the focused one. Closing the box is Esc too.
//
// run() shows the box modally over `parent` (centred on its window, or on the screen when
// there is none) and survives the parent going away meanwhile: the box goes with it and the
// answer is "none".

#include <QDialog>
#include <QPushButton>
#include <QStringList>

class QLabel;

class SkinnedMessageBox : public QDialog {
    Q_OBJECT

public:
    enum class Icon { Information, Question };

    // `buttons` left to right (at least one); `defaultButton` indexes them.
    SkinnedMessageBox(QWidget* parent, Icon icon, const QString& text, const QStringList& buttons,
                      int defaultButton);

    // Shows the box modally; the index of the button pressed, -1 for Esc, closing the box or
    // the parent going away.
    static int run(QWidget* parent, Icon icon, const QString& text, const QStringList& buttons,
                   int defaultButton);

    Icon icon() const { return icon_; }
    QString text() const;
    QList<QPushButton*> buttons() const { return buttons_; }
    QPushButton* defaultButton() const { return buttons_[defaultButton_]; }
    // The index of the button pressed; -1 until one is (and for Esc or closing).
    int answer() const { return answer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Icon icon_;
    QLabel* textLabel_ = nullptr;
    QList<QPushButton*> buttons_;
    int defaultButton_ = 0;
    int answer_ = -1;
    QPoint dragOffset_;
    bool dragging_ = false;
};
