#include "WindowRules.h"

#include "mainwindow/MainWindowItems.h"

namespace monkey {

const char* className(WindowClass c) {
    switch (c) {
    case WindowClass::Main: return "main";
    case WindowClass::KeyMap: return "key dialog";
    case WindowClass::Backlight: return "backlight";
    case WindowClass::Progress: return "progress";
    case WindowClass::Firmware: return "firmware";
    case WindowClass::FileDialog: return "file dialog";
    case WindowClass::ColourDialog: return "colour dialog";
    case WindowClass::Menu: return "menu";
    case WindowClass::MessageBox: return "message box";
    case WindowClass::Other: return "other";
    }
    return "?";
}

WindowClass classify(const TopWindow& w) {
    if (w.type == "POPUP_MENU" || w.type == "DROPDOWN_MENU" || w.type == "COMBO")
        return WindowClass::Menu;
    // The main window and the message boxes carry the program's name. The main window is the
    // one normal window among them (the boxes are dialogs); its size tells it only until the
    // user resizes it by an edge.
    if (w.name == "KelvaneX30") {
        if (!w.type.empty())
            return w.type == "NORMAL" ? WindowClass::Main : WindowClass::MessageBox;
        return w.width == kMainWindowSkinSize.width && w.height == kMainWindowSkinSize.height ? WindowClass::Main
                                                                                             : WindowClass::MessageBox;
    }
    if (w.name == "Key Settings")
        return WindowClass::KeyMap;
    if (w.name == "BackLight Settings")
        return WindowClass::Backlight;
    if (w.name == "Progress")
        return WindowClass::Progress;
    if (w.name == "Firmware Update")
        return WindowClass::Firmware;
    // Qt's dialogs are titled in the window's language. The file dialogs' own questions (replace
    // a file?) carry the dialog's name but are small.
    const bool fileDialogName = w.name == "Open" || w.name == "Save As" || w.name == "打开" || w.name == "另存为";
    if (fileDialogName && w.width >= 350 && w.height >= 250)
        return WindowClass::FileDialog;
    if (w.name.find("Colo") != std::string::npos || w.name == "选择颜色")
        return WindowClass::ColourDialog;
    if (fileDialogName)
        return WindowClass::MessageBox;
    return WindowClass::Other;
}

bool isActionable(const TopWindow& w) {
    return w.mapped && w.width >= 30 && w.height >= 16 && w.type != "TOOLTIP";
}

std::optional<TopWindow> topWindow(const std::vector<TopWindow>& windows) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (isActionable(*it))
            return *it;
    return std::nullopt;
}

std::optional<Orphan> findOrphan(const std::vector<TopWindow>& windows, bool mainWasShown,
                                 const std::set<std::uint32_t>& everMapped,
                                 const std::function<bool(std::uint32_t)>& exists) {
    bool mainShown = false;
    for (const TopWindow& w : windows)
        mainShown = mainShown || (w.mapped && classify(w) == WindowClass::Main);
    for (const TopWindow& w : windows) {
        if (!isActionable(w) || w.overrideRedirect || classify(w) == WindowClass::Main)
            continue;
        if (mainWasShown && !mainShown)
            return Orphan{w.id, "\"" + w.name + "\" is shown while the main window has gone"};
        if (w.transientFor == 0)
            continue;
        const TopWindow* parent = nullptr;
        for (const TopWindow& p : windows)
            if (p.id == w.transientFor)
                parent = &p;
        if (parent ? (!parent->mapped && everMapped.count(parent->id)) : !exists(w.transientFor))
            return Orphan{w.id, "\"" + w.name + "\" is shown while its parent window has gone"};
    }
    return std::nullopt;
}

}  // namespace monkey
