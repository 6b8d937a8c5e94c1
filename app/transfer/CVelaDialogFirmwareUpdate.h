#pragma once
// The firmware update window: Get Version reads the keyboard's version text, Open chooses a
// HEX file, Update downloads it; both run on the worker thread, the download with the bar
// showing its progress, and a failure or the outcome arrives as a message box. Update first
// reads and checks the whole file: one that cannot be read, or is not a good image (named
// with its first bad line and why), is refused with nothing sent; a good one is downloaded
// only once the user has confirmed it, warned not to unplug the keyboard meanwhile. The
// window stays open after a download; it ends only by its close box or cancel button
// (Rejected).
//
// One thing uses the keyboard at a time: Get Version and a second Update are refused while a
// download runs, and closing the window during a download tells the user to wait and closes
// it once the download has ended (a download is never abandoned half-way).

#include <array>
#include <memory>

#include "FirmwareItems.h"
#include "TransferRunner.h"
#include "shell/SkinnedDialog.h"

class KeyboardConfiguration;
class QLineEdit;
struct FirmwareFile;
struct ShellServices;

class CVelaDialogFirmwareUpdate : public SkinnedDialog, private TransferReceiver {
    Q_OBJECT

public:
    // The references must outlive the window.
    CVelaDialogFirmwareUpdate(KeyboardConfiguration& configuration, SkinResources& skin, ShellServices& services,
                              TransferRunner& runner, QWidget* parent = nullptr);
    ~CVelaDialogFirmwareUpdate() override;

    // The file chosen with Open; empty before.
    const QString& filePath() const { return filePath_; }
    QLineEdit* versionField() const { return versionField_; }
    QLineEdit* fileField() const { return fileField_; }
    // The bar's fill, 0..100.
    int percent() const { return percent_; }
    // True from Update until the download's outcome has arrived.
    bool downloading() const { return downloading_; }
    // True after a close was asked for during a download: the window closes when it ends.
    bool closePending() const { return closePending_; }
    // True from Get Version until the keyboard's answer, or its failure, has arrived.
    bool versionPending() const { return versionQuery_ != nullptr; }

    // The commands of the buttons, as a click runs them. startUpdate asks before it downloads.
    // A download or another transfer runs: says so and is true, and the command does nothing.
    bool refusedWhileBusy();
    void getVersion();
    void openFile();
    void startUpdate();
    // The close box and cancel button; Escape too.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void itemClicked(int index) override;
    std::string_view shownLanguage() const override;

private:
    void onTransferProgress(int wParam) override;
    void onTransferFinished(int wParam) override;
    // For a good `file`, the question to ask before its download; otherwise says why it is
    // refused and returns an empty text.
    QString updateQuestion(const FirmwareFile& file);
    void showText(const char* text);
    void showMessage(const QString& text);

    KeyboardConfiguration& configuration_;
    ShellServices& services_;
    TransferRunner& runner_;
    std::array<SkinItem, kFirmwareItemCount> items_ = kFirmwareItems;
    QLineEdit* versionField_ = nullptr;
    QLineEdit* fileField_ = nullptr;
    QString filePath_;
    int percent_ = 0;
    bool downloading_ = false;
    bool closePending_ = false;
    // The version query on the worker: filled there, read here once its end has arrived.
    struct VersionQuery {
        bool ok = false;
        std::array<wchar_t, 64> text{};  // 62 characters and a terminating zero
    };
    std::shared_ptr<VersionQuery> versionQuery_;
};
