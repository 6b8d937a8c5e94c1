#pragma once
// The key assignment dialog: what the current key does on the current level. Seven pages
// (Uni/Combo, Macro, Emulate, Multimedia, Mouse, Function, Power) drawn from three skin
// pictures each and the 202-item table; OK (or Enter) stores the page shown when something was
// chosen there, Cancel, Esc and the close box discard everything. It edits copies of the three
// predefined lists and writes the list of the page shown back on OK. Edits that throw away
// what the user made (Clear, Delete, Remove, a cut to the keyboard's limit) ask first.
//
// The rules and the working state are KeyAssignmentEditor's (editor/, Qt-free); the dialog
// holds the widgets, paints, hit-tests, installs the keyboard capture, shows the messages and
// turns clicks and key strokes into the editor's calls.
//
// The work is split by job: this file and CVelaDialogKeyMapSettings.cpp hold the frame
// (opening, pages, OK, Clear, Cancel, the click dispatcher, keys), KeyMapPainting.cpp the
// painting, hover and tooltips, KeyMapLists.cpp the predefined lists, their scrolling and the
// catalogue pages, KeyMapCapture.cpp the Uniques/Combo choice, the Record buttons and the key
// strokes they record, KeyMapMacroEditing.cpp the Auto check box, the delay editor and the
// mouse-action menu of the Macro page.

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

#include "KeyCapture.h"
#include "KeyMapItemTable.h"
#include "keymap/editor/KeyAssignmentEditor.h"
#include "model/KeyEventList.h"
#include "shell/CSkinScrollBar.h"
#include "shell/SkinnedWindow.h"

class KeyboardConfiguration;
class KeyMapHookTarget;
class MessageBoxes;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class SkinResources;

class CVelaDialogKeyMapSettings : public SkinnedWindow {
    Q_OBJECT

public:
    // Control ids of the dialog's children, kept as the children's object names
    // ("valueEdit" ...) and used by the colour rule.
    static constexpr int kValueEditId = 1001;
    static constexpr int kDelayEditId = 1002;
    static constexpr int kRenameEditId = 1003;
    static constexpr int kComboTextId = 1005;
    static constexpr int kListScrollId = 1006;
    static constexpr int kRecordScrollId = 1007;

    // Where a point of the dialog leads when pressed: an item, the window's edge, or free
    // background that drags the window.
    using HitArea = ::HitArea;

    // Reads the current key's setting on the current level and the predefined lists from
    // `configuration`, and opens on the page of the key's kind. Both references must outlive
    // the dialog. Nothing is written to the configuration before OK.
    CVelaDialogKeyMapSettings(KeyboardConfiguration& configuration, SkinResources& skin,
                              QWidget* parent = nullptr);
    ~CVelaDialogKeyMapSettings() override;

    // Seams for recording keys. Each is observed, not owned, and must outlive the dialog; null
    // restores the real one (the library's capture, Qt's message boxes).
    void setKeyCapture(KeyCapture* capture);
    void setMessageBoxes(MessageBoxes* boxes);
    // Where the keys of the recording running come from; None while nothing is installed.
    CaptureSource captureSource() const { return captureSource_; }
    bool captureInstalled() const { return captureSource_ != CaptureSource::None; }
    // The note shown while keys come from the dialog's own window: which keys the desktop may
    // keep, and where to find the keys that cannot be pressed.
    QLabel* captureNote() const { return captureNote_; }
    // The key and level the dialog edits, as its title bar names them beside the caption.
    const QString& editedKeyText() const { return editedKeyText_; }
    // The mouse-action menu last opened over a record row of the Macro page, while it exists.
    QMenu* mouseActionMenu() const;
    // Runs a command of the mouse-action menu (KeyAssignmentEditor::MouseMenuCommand) on the
    // row it was opened over. Other ids are ignored.
    void runMouseActionCommand(int command);
    // A key stroke of the keyboard capture that happened at `time`, handed over on the GUI
    // thread (KeyMapHookTarget).
    void hookedKey(std::uint32_t wParam, std::uint32_t lParam, KeyEventTime time);

    // Shows page index + 1 (index 0..6); other indices are ignored.
    void showPage(int index);

    const KeyMapItemTable& items() const { return items_; }
    // The item's text as the dialog shows it now, in the dialog's language.
    QString itemText(int id) const;
    bool isSelected(int id) const { return items_.item(id).active; }
    bool isTextVisible(int id) const { return items_.item(id).visible; }

    // The rules and working state behind the widgets.
    const KeyAssignmentEditor& editor() const { return editor_; }
    // Whether the delay editor or the rename editor is open.
    bool delayEditing() const { return delayEditing_; }
    bool renaming() const { return renaming_; }

    QLineEdit* valueEdit() const { return valueEdit_; }
    QLineEdit* delayEdit() const { return delayEdit_; }
    QLineEdit* renameEdit() const { return renameEdit_; }
    QPlainTextEdit* comboText() const { return comboText_; }
    CSkinScrollBar* listScroll() const { return listScroll_; }
    CSkinScrollBar* recordScroll() const { return recordScroll_; }

    // The tooltip text for a point: the tip of the button or icon under it in the dialog's
    // language, empty over labels, list rows, free background and the selected icon.
    QString tooltipAt(QPoint point) const override;

    // The tabs, the shown page's items (blank rows and captions left out), the number fields,
    // then Clear, OK, Cancel and the close box (KeyMapFocus.cpp).
    QList<FocusItem> focusItems() const override;
    // A click on the item (the number fields take their keys themselves).
    void activateItem(int id) override;

    // Writes the renamed entry's name from renameEdit into its list and closes the editor.
    void commitRename();
    // Refreshes the page's run-time texts and selections from the working state (as every
    // repaint does first).
    void refreshDynamicItems();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A clickable item of the shown page holds the point.
    bool overItem(QPoint point) const override;
    // Hover looks and the catalogue icons' tooltips.
    void pointerMoved(QPoint point) override;
    // The click: dispatched to the item under the release.
    void releasedAt(QPoint point) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel over a list's rows scrolls that list (KeyMapLists.cpp).
    void wheelEvent(QWheelEvent* event) override;

public:
    // Every way the dialog closes (OK, Cancel, the close box, Return, Esc, closing the window)
    // releases the keyboard capture first.
    void done(int result) override;

private:
    // Frame (CVelaDialogKeyMapSettings.cpp).
    void createControls();
    void dispatchClick(QPoint point);
    // A click on item `index` (-1 for none) with id `id`: ends what the click ends first.
    void handleClick(int index, int id);
    void dispatchId(int index, int id);
    void ok();
    void clearPage();
    void cancel();

    // Up or Down past the first or last row shown of a list of entries chooses the entry
    // beyond, as the list's bar does, and the ring goes to the top row that then shows it;
    // whether the key was used so (KeyMapFocus.cpp).
    bool scrollByArrow(int arrowKey);

    // Painting and hover (KeyMapPainting.cpp).
    void paintItems(class QPainter& painter);
    void paintEditedKey(class QPainter& painter) const;
    // The shown page's pictures at the scale of the window's screen.
    void takePagePictures();
    void showTooltip(QPoint localPos, QPoint globalPos);

    // Lists and catalogues (KeyMapLists.cpp).
    void clickListRow(int id);
    void clickRecordRow(int id);
    void newEntry();
    void deleteEntry();
    void catalogueChoice(int index);
    void openRenameEditor(int rowId, const QString& text);
    void onListScrolled(ScrollCode code, int position);
    void onRecordScrolled(ScrollCode code, int position);
    void onValueEdited(const QString& text);
    void adjustScrollRange(CSkinScrollBar* bar, int delta);
    void setScrollRange(CSkinScrollBar* bar, int maximum, int page, int position);
    void setUpRecordScroll();
    void invalidateItems(int firstId, int lastId = -1);
    int pageListFirstRow() const;
    // The shown scroll bar of the list whose rows (or bar) hold `point`; null elsewhere.
    CSkinScrollBar* scrollBarAt(QPoint point) const;
    // The page shown as the item table numbers it (1..7).
    int pageNumber() const { return static_cast<int>(editor_.page()); }
    // The page shows a record list with its own scroll bar (Macro, Emulation).
    bool hasRecordScroll() const {
        return editor_.page() == KeyMapPage::Macro || editor_.page() == KeyMapPage::Emulation;
    }

    // Choice and Record buttons (KeyMapCapture.cpp).
    void toggleSingleMode();
    void startRecording(Recording kind);
    void stopRecording();
    void setRecordLook(const RecordControls& controls, bool recording);
    bool installCapture();
    void uninstallCapture();
    void releaseCapture();
    // Shows or hides the note on the window's own keys (and the tip it covers).
    void showCaptureNote(bool shown);
    // A key event of the window while keys come from it, handed to the capture.
    void feedWindowKey(const QKeyEvent& key);
    // Takes the window's key events while keys come from it; true for an event taken.
    bool filterWindowKey(QObject* watched, QEvent* event);
    KeyCapture& capture() const;
    MessageBoxes& messageBoxes() const;
    void showMessage(const QString& text);
    // Asks `question` when there is one, the safe answer the default; true when the edit may
    // go ahead (no question, or the user said yes).
    bool confirmed(const std::optional<Confirmation>& question);

    // The Macro page's editing (KeyMapMacroEditing.cpp).
    void toggleAutoInterval();
    void clickDelayButton();
    void showMouseActionMenu(QPoint point);

    KeyAssignmentEditor editor_;
    std::string language_;
    KeyMapItemTable items_;

    QPixmap background_, hover_, selected_;

    bool delayEditing_ = false;
    bool renaming_ = false;

    QLineEdit* valueEdit_ = nullptr;
    QLineEdit* delayEdit_ = nullptr;
    QLineEdit* renameEdit_ = nullptr;
    QPlainTextEdit* comboText_ = nullptr;
    QLabel* captureNote_ = nullptr;
    CSkinScrollBar* listScroll_ = nullptr;
    CSkinScrollBar* recordScroll_ = nullptr;

    bool refreshing_ = false;     // the dialog itself is writing the edits' texts
    QString tipText_;             // the tooltip of the icon under the pointer
    QString editedKeyText_;       // the key and level edited, in the window's language
    QTimer tipTimer_;             // shows tipText_ after the pointer rested on the icon

    // Recording keys.
    std::unique_ptr<KeyCapture> libraryCapture_;
    KeyCapture* capture_ = nullptr;
    std::unique_ptr<MessageBoxes> qtMessages_;
    MessageBoxes* messages_ = nullptr;
    std::unique_ptr<KeyMapHookTarget> hookTarget_;
    CaptureSource captureSource_ = CaptureSource::None;
    int menuTargetItem_ = -1;                    // item index of the right-clicked record row
    QPointer<QMenu> mouseMenu_;
};
