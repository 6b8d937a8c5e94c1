#include "Monkey.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <thread>

#include "backlight/BacklightItems.h"
#include "keymap/KeyMapItems.h"
#include "mainwindow/MainWindowItems.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HexFixtures.h"
#include "tests/support/XDesktop.h"
#include "transfer/FirmwareItems.h"
#include "transfer/ProgressItems.h"

namespace monkey {

using namespace std::chrono_literals;

namespace {

// What the sanitizers print when they report (ASan, LSan, UBSan), and what a crash prints.
constexpr std::string_view kReportMarkers[] = {
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "AddressSanitizer:DEADLYSIGNAL",
    "SUMMARY: UndefinedBehaviorSanitizer", "ERROR: UndefinedBehaviorSanitizer",
};

void pause(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The clickable items of a skinned window's table; empty for the windows that have none.
std::vector<SkinItem> clickableItems(WindowClass c) {
    std::vector<SkinItem> items;
    auto take = [&items](const auto& table) {
        for (const SkinItem& item : table)
            if (item.id > 0 && !item.textOnly)
                items.push_back(item);
    };
    switch (c) {
    case WindowClass::Main: take(kMainWindowItems); break;
    case WindowClass::KeyMap: take(kKeyMapItems); break;
    case WindowClass::Backlight: take(kBacklightItems); break;
    case WindowClass::Firmware: take(kFirmwareItems); break;
    case WindowClass::Progress: take(kProgressItems); break;
    default: break;
    }
    return items;
}

// Which item `pick` chooses. On the windows whose keys or page items outnumber the buttons that
// lead elsewhere, half of the picks go to those buttons (the key dialog's tabs, OK, Cancel,
// Clear and close box; the other windows' buttons besides their keys), or a user would hardly
// ever leave the window.
const SkinItem* pickItem(const std::vector<SkinItem>& items, std::uint32_t pick, WindowClass c) {
    if (items.empty())
        return nullptr;
    std::vector<const SkinItem*> buttons;
    for (const SkinItem& item : items)
        if (c == WindowClass::KeyMap ? keyMapPageOf(item.id) == 0 : item.keyNumber < 0)
            buttons.push_back(&item);
    if (buttons.size() < items.size() && (pick & 1))
        return buttons[(pick >> 1) % buttons.size()];
    return &items[(pick >> 1) % items.size()];
}

// Keys a user presses in the windows: the dialogs' own (Escape, Return, Tab), editing and
// moving keys, letters, digits and a few chords.
constexpr const char* kKeys[] = {
    "Escape", "Escape", "Return", "Return", "KP_Enter", "Tab", "shift+Tab", "space", "BackSpace", "Delete",
    "Up",     "Down",   "Left",   "Right",  "Home",     "End", "Page_Down", "a",     "z",         "5",
    "F1",     "F4",     "shift+a", "ctrl+a", "ctrl+c",  "ctrl+v", "alt+F4", "Menu", "shift+F10", "minus",
};

// Keys typed while a Record button records: plain keys, modifiers, keys of the extended set.
constexpr const char* kRecordKeys[] = {
    "a", "s", "d", "1", "F5", "Shift_L", "Control_L", "Alt_L", "Return", "space", "Left", "Home",
    "KP_1", "Insert", "Escape", "Tab", "Caps_Lock", "Super_L", "Print", "Pause", "Num_Lock", "b",
};

// The keyboard after an Emulator action: its command-line options, or unplugged.
struct KeyboardMode {
    const char* name;
    std::vector<std::string> args;
    bool plugged;
};
const KeyboardMode kKeyboardModes[] = {
    {"plugged", {}, true},
    {"unplugged", {}, false},
    {"killed", {}, false},  // no clean-up: its socket file stays
    {"silent", {"--silent"}, true},
    {"malformed bad-slot", {"--malformed", "bad-slot"}, true},
    {"malformed truncated-macro", {"--malformed", "truncated-macro"}, true},
    {"malformed bad-kind", {"--malformed", "bad-kind"}, true},
    {"malformed corrupt-key", {"--malformed", "corrupt-key"}, true},
    {"disconnecting", {"--disconnect-after"}, true},  // the count is added from the action
    {"stray reports", {"--stray"}, true},
    {"usb-paced", {"--usb-pacing"}, true},
    {"plugged", {}, true},
};

std::string mergeOptions(const char* existing, const std::vector<std::string>& defaults) {
    std::string merged = existing ? existing : "";
    for (const std::string& option : defaults) {
        const std::string key = option.substr(0, option.find('=') + 1);
        if (merged.find(key) == 0 || merged.find(":" + key) != std::string::npos)
            continue;  // set by the environment: kept
        merged += (merged.empty() ? "" : ":") + option;
    }
    return merged;
}

}  // namespace

void setSanitizerDefaults(const std::string& leakSuppressions) {
    // halt_on_error: the first report ends the program; exitcode: an end the monkey tells from
    // a normal exit even when abort_on_error is not set.
    ::setenv("ASAN_OPTIONS",
             mergeOptions(std::getenv("ASAN_OPTIONS"), {"halt_on_error=1", "detect_leaks=1", "exitcode=66"}).c_str(),
             1);
    ::setenv("UBSAN_OPTIONS",
             mergeOptions(std::getenv("UBSAN_OPTIONS"), {"print_stacktrace=1", "halt_on_error=1"}).c_str(), 1);
    std::vector<std::string> lsan = {"exitcode=66"};
    if (!leakSuppressions.empty() && std::filesystem::exists(leakSuppressions))
        lsan.push_back("suppressions=" + leakSuppressions);
    ::setenv("LSAN_OPTIONS", mergeOptions(std::getenv("LSAN_OPTIONS"), lsan).c_str(), 1);
}

Monkey::Monkey(Settings settings, std::uint64_t seed) : settings_(std::move(settings)), seed_(seed) {}

Monkey::~Monkey() { tearDown(); }

void Monkey::tearDown() {
    program_.kill();
    emulator_.stop(1s);
}

void Monkey::writeFixtures() {
    const std::filesystem::path dir = workDir_;
    std::ofstream(dir / "firmware.hex", std::ios::binary) << kx30test::smallFirmwareImage();
    std::ofstream(dir / "bad.hex", std::ios::binary) << ":10000000ZZ\r\n:00000001FF\r\n";
    std::ofstream(dir / "garbage.pro", std::ios::binary) << "<KelvaneX30><KEY ID=\"999\" Level=\"7\"";
    std::filesystem::create_directories(dir / "folder.pro");
}

bool Monkey::setUp() {
    std::string error;
    if (!x_.open(error)) {
        std::cout << "monkey: " << error << " (run it under scripts/with-xvfb)\n";
        return false;
    }
    workDir_ = kx30test::makeTempDir("kx30-monkey-", error);
    if (workDir_.empty()) {
        std::cout << "monkey: " << error << "\n";
        return false;
    }
    writeFixtures();
    // The file dialogs open where the program runs: in the work folder, not in the tree.
    if (::chdir(workDir_.c_str()) != 0)
        return false;
    if (!emulator_.start({.args = {}, .useStateFile = true})) {
        std::cout << "monkey: the emulator did not start: " << emulator_.error() << "\n";
        return false;
    }
    return startProgram();
}

void Monkey::noteOutputLines() {
    std::size_t from = 0;
    for (std::size_t nl; (nl = output_.find('\n', from)) != std::string::npos; from = nl + 1)
        if (outputLines_.size() < 40)
            outputLines_.insert(output_.substr(from, std::min<std::size_t>(nl - from, 200)));
}

bool Monkey::startProgram() {
    noteOutputLines();
    ++programStarts_;
    outputPath_ = workDir_ + "/program-" + std::to_string(programStarts_) + ".log";
    outputRead_ = 0;
    output_.clear();
    mainWasShown_ = false;
    everMapped_.clear();
    orphan_.reset();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    programStarted_ = Clock::now();
    if (!program_.start({settings_.program}, outputPath_)) {
        std::cout << "monkey: cannot start " << settings_.program << "\n";
        return false;
    }
    return true;
}

std::vector<TopWindow> Monkey::windows() {
    const pid_t pid = program_.pid();
    if (pid <= 0)
        return {};
    std::vector<TopWindow> found = x_.topLevels(static_cast<std::uint32_t>(pid));
    for (const TopWindow& w : found) {
        if (!w.mapped)
            continue;
        everMapped_.insert(w.id);
        if (classify(w) == WindowClass::Main)
            mainWasShown_ = true;
    }
    return found;
}

std::optional<TopWindow> Monkey::top() { return topWindow(windows()); }

std::optional<TopWindow> Monkey::waitForTop(WindowClass c, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    do {
        if (auto w = top(); w && classify(*w) == c)
            return w;
        pause(100ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

void Monkey::clickAt(int x, int y, int button) {
    e2e::runQuiet("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    pause(120ms);
    e2e::runQuiet("xdotool click " + std::to_string(button));
    pause(150ms);
}

void Monkey::clickItemOf(const TopWindow& w, int id) {
    for (const SkinItem& item : clickableItems(classify(w)))
        if (item.id == id) {
            clickAt(w.x + (item.rect.left + item.rect.right) / 2, w.y + (item.rect.top + item.rect.bottom) / 2);
            return;
        }
}

std::string Monkey::clickPoint(const TopWindow& top, std::uint32_t a, std::uint32_t b, int button) {
    const int x = static_cast<int>(a % static_cast<std::uint32_t>(top.width));
    const int y = static_cast<int>(b % static_cast<std::uint32_t>(top.height));
    clickAt(top.x + x, top.y + y, button);
    return "button " + std::to_string(button) + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string Monkey::pressButton(const TopWindow& top, std::uint32_t pick) {
    // Qt's boxes and dialogs have no item table: their buttons are reached as a user without a
    // mouse reaches them, by Tab, and pressed with space.
    const int tabs = static_cast<int>(pick % 4);
    e2e::runQuiet("xdotool windowfocus --sync " + std::to_string(top.id));
    pause(100ms);
    // A third of the time the user answers with the keyboard's own Return or Escape (the colour
    // dialog's many controls would otherwise keep a run inside it).
    if ((pick >> 2) % 3 == 0) {
        const char* key = (pick >> 4) & 1 ? "Return" : "Escape";
        e2e::runQuiet(std::string("xdotool key ") + key);
        pause(250ms);
        return std::string(key) + " pressed";
    }
    for (int i = 0; i < tabs; ++i)
        e2e::runQuiet("xdotool key Tab");
    e2e::runQuiet("xdotool key space");
    pause(250ms);
    return "button after " + std::to_string(tabs) + " Tab(s) pressed";
}

std::string Monkey::clickItem(const TopWindow& top, const Action& action, int button, bool twice) {
    if (button == 1 && (classify(top) == WindowClass::MessageBox || classify(top) == WindowClass::ColourDialog))
        return pressButton(top, action.a);
    const std::vector<SkinItem> items = clickableItems(classify(top));
    const SkinItem* item = pickItem(items, action.a, classify(top));
    if (!item)
        return clickPoint(top, action.b, action.c, button);
    const int x = item->rect.left + static_cast<int>(action.b % static_cast<std::uint32_t>(item->rect.width()));
    const int y = item->rect.top + static_cast<int>(action.c % static_cast<std::uint32_t>(item->rect.height()));
    e2e::runQuiet("xdotool mousemove " + std::to_string(top.x + x) + " " + std::to_string(top.y + y));
    pause(120ms);
    e2e::runQuiet("xdotool click " + std::string(twice ? "--repeat 2 --delay 60 " : "") + std::to_string(button));
    pause(150ms);
    return "item " + std::to_string(item->id) + " at " + std::to_string(x) + "," + std::to_string(y) +
           (button == 3 ? " (right)" : "") + (twice ? " (double)" : "");
}

std::string Monkey::drag(const TopWindow& top, const Action& action) {
    const int x = top.x + static_cast<int>(action.a % static_cast<std::uint32_t>(top.width));
    const int y = top.y + static_cast<int>(action.b % static_cast<std::uint32_t>(top.height));
    const int dx = static_cast<int>((action.c & 0xFFFF) % 241) - 120;
    const int dy = static_cast<int>((action.c >> 16) % 241) - 120;
    e2e::runQuiet("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    pause(100ms);
    e2e::runQuiet("xdotool mousedown 1");
    pause(100ms);
    e2e::runQuiet("xdotool mousemove " + std::to_string(x + dx / 2) + " " + std::to_string(y + dy / 2));
    pause(60ms);
    e2e::runQuiet("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy));
    pause(100ms);
    e2e::runQuiet("xdotool mouseup 1");
    pause(150ms);
    return "from " + std::to_string(x - top.x) + "," + std::to_string(y - top.y) + " by " + std::to_string(dx) + "," +
           std::to_string(dy);
}

std::string Monkey::pressKey(const TopWindow& top, std::uint32_t pick) {
    const char* key = kKeys[pick % std::size(kKeys)];
    // No window manager gives the focus here: the user's click would.
    e2e::runQuiet("xdotool windowfocus " + std::to_string(top.id));
    pause(60ms);
    e2e::runQuiet(std::string("xdotool key ") + key);
    pause(200ms);
    return std::string("key ") + key;
}

std::string Monkey::typeText(const TopWindow& top, std::uint32_t a, std::uint32_t b) {
    constexpr std::string_view kChars = "abcxyz0189 .-_/";
    std::string text;
    for (std::uint32_t n = 1 + a % 10, bits = b; n > 0; --n, bits = bits * 2654435761u + 1)
        text += kChars[(bits >> 7) % kChars.size()];
    e2e::runQuiet("xdotool windowfocus " + std::to_string(top.id));
    pause(60ms);
    e2e::runQuiet("xdotool type --delay 15 " + shellQuote(text));
    pause(150ms);
    return "typed \"" + text + "\"";
}

std::string Monkey::answerFileDialog(const TopWindow& top, std::uint32_t pick) {
    // Paths in the work folder only: a good firmware file, a bad one, profiles that exist or
    // not (the monkey's own saves among them), a folder, a folder that does not exist.
    const std::string paths[] = {
        workDir_ + "/firmware.hex", workDir_ + "/bad.hex",        workDir_ + "/monkey.pro",
        workDir_ + "/monkey.pro",   workDir_ + "/garbage.pro",    workDir_ + "/missing.pro",
        workDir_ + "/folder.pro",   workDir_ + "/no/such/dir.pro", workDir_ + "/other",
    };
    e2e::runQuiet("xdotool windowfocus --sync " + std::to_string(top.id));
    pause(150ms);
    const std::size_t choice = pick % (std::size(paths) + 2);
    if (choice >= std::size(paths)) {
        e2e::runQuiet("xdotool key Escape");
        pause(300ms);
        return "file dialog cancelled";
    }
    e2e::runQuiet("xdotool type --delay 5 " + shellQuote(paths[choice]));
    pause(100ms);
    e2e::runQuiet("xdotool key Return");
    pause(400ms);
    return "file dialog answered " + paths[choice].substr(workDir_.size() + 1);
}

std::string Monkey::record(const Action& action) {
    std::optional<TopWindow> dialog = top();
    std::string done;
    if (dialog && classify(*dialog) == WindowClass::Main) {
        const int key = 1 + static_cast<int>(action.a % 87);
        clickItemOf(*dialog, kMainKeyIdBase + key);
        done = "key " + std::to_string(key) + " opened; ";
        dialog = waitForTop(WindowClass::KeyMap, 8s);
    }
    if (!dialog || classify(*dialog) != WindowClass::KeyMap)
        return done + (dialog && done.empty() ? "no key dialog: " + clickItem(*dialog, action, 1, false) : "no key dialog on top");
    struct Steps {
        const char* page;
        int tab, mode, newEntry, button;
    };
    constexpr Steps kSteps[] = {{"single", kKeyMapFirstTab, kKeyMapUniques, 0, kKeyMapSingleRecord},
                                {"combo", kKeyMapFirstTab, kKeyMapCombo, kKeyMapComboNew, kKeyMapComboRecord},
                                {"macro", kKeyMapFirstTab + 1, 0, kKeyMapMacroNew, kKeyMapMacroRecord},
                                {"emulation", kKeyMapFirstTab + 2, 0, kKeyMapEmuNew, kKeyMapEmuRecord}};
    const Steps& s = kSteps[action.b % std::size(kSteps)];
    clickItemOf(*dialog, s.tab);
    if (s.mode)
        clickItemOf(*dialog, s.mode);
    if (s.newEntry && (action.c & 1))
        clickItemOf(*dialog, s.newEntry);
    clickItemOf(*dialog, s.button);
    if (action.c & 2)
        clickItemOf(*dialog, s.button);  // after New the first click names the entry
    const int keys = 1 + static_cast<int>((action.c >> 4) % 6);
    std::string typed;
    for (int i = 0; i < keys; ++i) {
        const std::uint32_t bits = (action.a >> (i * 5)) ^ (action.b >> (i * 3 + 2));
        const char* key = kRecordKeys[bits % std::size(kRecordKeys)];
        if (bits & 0x40) {
            // Held for a while, as a macro's pauses are recorded.
            e2e::runQuiet(std::string("xdotool keydown ") + key);
            pause(std::chrono::milliseconds(40 + (bits >> 8) % 300));
            e2e::runQuiet(std::string("xdotool keyup ") + key);
        } else {
            e2e::runQuiet(std::string("xdotool key ") + key);
        }
        typed += std::string(typed.empty() ? "" : " ") + key;
        pause(80ms);
    }
    const char* how = "";
    switch ((action.c >> 28) % 4) {
    case 0: clickItemOf(*dialog, s.button); how = "its button"; break;
    case 1: clickItemOf(*dialog, kKeyMapOk); how = "OK"; break;
    case 2: clickPoint(*dialog, action.a >> 3, action.b >> 3, 1); how = "a click"; break;
    default: e2e::runQuiet("xdotool key Escape"); how = "Escape"; break;
    }
    pause(200ms);
    return done + "recorded " + s.page + ": " + typed + "; stopped by " + how;
}

std::string Monkey::transfer(const Action& action) {
    const std::optional<TopWindow> main = top();
    if (!main || classify(*main) != WindowClass::Main)
        return main ? "not at the main window: " + clickItem(*main, action, 1, false) : "no window";
    const auto cancelAfter = std::chrono::milliseconds(action.b % 4000);
    const bool cancel = action.c % 3 != 0;
    const auto cancelProgress = [&](const char* what) {
        pause(cancelAfter);
        if (!cancel)
            return std::string(what) + ", left to run";
        if (auto p = top(); p && classify(*p) == WindowClass::Progress) {
            clickItemOf(*p, (action.c & 8) ? kProgressClose : kProgressCancel);
            return std::string(what) + ", cancelled after " + std::to_string(cancelAfter.count()) + " ms";
        }
        return std::string(what) + ", no progress window to cancel";
    };
    switch (action.a % 5) {
    case 0: clickItemOf(*main, kMainWriteKeys); return cancelProgress("WriteKeys");
    case 1: clickItemOf(*main, kMainReadAll); return cancelProgress("ReadAll");
    case 2: {
        clickItemOf(*main, kMainLightSet);
        const auto lights = waitForTop(WindowClass::Backlight, 8s);
        if (!lights)
            return "LightSet: no backlight window on top";
        clickItemOf(*lights, kBacklightProgram);
        return cancelProgress("Program lights");
    }
    default: break;
    }
    writeFixtures();
    clickItemOf(*main, kMainUpdate);
    const auto fw = waitForTop(WindowClass::Firmware, 8s);
    if (!fw)
        return "Update: no firmware window on top";
    if (action.a % 5 == 3) {
        clickItemOf(*fw, kFirmwareGetVersion);
        return "firmware version asked";
    }
    clickItemOf(*fw, kFirmwareOpen);
    const auto files = waitForTop(WindowClass::FileDialog, 8s);
    if (!files)
        return "firmware: no file dialog on top";
    const std::string file = workDir_ + ((action.c & 16) ? "/bad.hex" : "/firmware.hex");
    e2e::runQuiet("xdotool windowfocus --sync " + std::to_string(files->id));
    pause(150ms);
    e2e::runQuiet("xdotool type --delay 5 " + shellQuote(file));
    e2e::runQuiet("xdotool key Return");
    pause(500ms);
    const auto again = waitForTop(WindowClass::Firmware, 5s);
    if (!again)
        return "firmware: file chosen, the firmware window is not on top";
    clickItemOf(*again, kFirmwareUpdate);
    pause(300ms);
    std::string what = std::string("firmware download of ") + ((action.c & 16) ? "bad.hex" : "firmware.hex");
    if (auto question = top(); question && classify(*question) == WindowClass::MessageBox) {
        e2e::runQuiet("xdotool windowfocus --sync " + std::to_string(question->id));
        if (action.c & 1) {
            // Cancel is the question's default; Download is the other button.
            e2e::runQuiet("xdotool key Tab");
            pause(100ms);
            e2e::runQuiet("xdotool key space");
            what += ", confirmed";
        } else {
            e2e::runQuiet("xdotool key Return");
            what += ", declined";
        }
    }
    pause(cancelAfter);
    if (cancel) {
        if (auto w = top(); w && classify(*w) == WindowClass::Firmware) {
            clickItemOf(*w, (action.c & 8) ? kFirmwareClose : kFirmwareCancel);
            what += ", cancelled after " + std::to_string(cancelAfter.count()) + " ms";
        }
    }
    return what;
}

std::string Monkey::changeKeyboard(const Action& action) {
    const KeyboardMode& mode = kKeyboardModes[action.a % std::size(kKeyboardModes)];
    if (std::string_view(mode.name) == "killed")
        emulator_.kill();
    else
        emulator_.stop(1s);
    std::string name = mode.name;
    if (mode.plugged) {
        std::vector<std::string> args = mode.args;
        if (!args.empty() && args.front() == "--disconnect-after") {
            args.push_back(std::to_string(1 + action.b % 600));
            name += " after " + args.back() + " reports";
        }
        if (!emulator_.start({.args = args, .useStateFile = true}))
            return "keyboard: the emulator did not start (" + emulator_.error() + ")";
    }
    keyboardState_ = name;
    return "keyboard " + name;
}

std::string Monkey::perform(const Action& action) {
    const std::optional<TopWindow> t = top();
    if (action.kind == ActionKind::Emulator)
        return changeKeyboard(action);
    if (action.kind == ActionKind::Wait) {
        const auto ms = std::chrono::milliseconds(200 + action.a % 2800);
        pause(ms);
        return "waited " + std::to_string(ms.count()) + " ms";
    }
    if (!t) {
        pause(300ms);
        return "no window to act on";
    }
    ++reached_[className(classify(*t))];
    const std::string on = std::string("[") + className(classify(*t)) + "] ";
    // A file dialog is answered whatever the action: a path typed (in the work folder) or
    // cancelled, never a walk through the file system.
    if (classify(*t) == WindowClass::FileDialog)
        return on + answerFileDialog(*t, action.a);
    switch (action.kind) {
    case ActionKind::ClickItem: return on + clickItem(*t, action, 1, false);
    case ActionKind::RightClick: return on + clickItem(*t, action, 3, false);
    case ActionKind::DoubleClick: return on + clickItem(*t, action, 1, true);
    case ActionKind::ClickPoint: return on + clickPoint(*t, action.a, action.b, 1);
    case ActionKind::Drag: return on + drag(*t, action);
    case ActionKind::Key: return on + pressKey(*t, action.a);
    case ActionKind::Type: return on + typeText(*t, action.a, action.b);
    case ActionKind::Record: return on + record(action);
    case ActionKind::Transfer: return on + transfer(action);
    default: return on + "nothing";
    }
}

std::optional<std::string> Monkey::scanOutput(bool final) {
    if (std::ifstream in{outputPath_, std::ios::binary}) {
        in.seekg(static_cast<std::streamoff>(outputRead_));
        char buffer[8192];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            output_.append(buffer, static_cast<std::size_t>(in.gcount()));
            outputRead_ += static_cast<std::size_t>(in.gcount());
        }
    }
    for (std::string_view marker : kReportMarkers)
        if (output_.find(marker) != std::string::npos) {
            if (!final) {
                // Let the report be written to its end (the program ends after it).
                program_.waitForExit(15s);
                return scanOutput(true);
            }
            return "sanitizer report (" + std::string(marker) + ")";
        }
    return std::nullopt;
}

std::optional<std::string> Monkey::check() {
    if (auto found = scanOutput(false))
        return found;
    if (!program_.running()) {
        const auto code = program_.waitForExit(0ms);
        if (auto found = scanOutput(true))
            return found;
        if (code != 0)
            return "the program ended abnormally (status " + std::to_string(code.value_or(-1)) + ")";
        // An action closed it: start it again and go on.
        history_.push_back("   (the program ended normally; started again)");
        if (!startProgram())
            return "the program could not be started again";
        return std::nullopt;
    }
    const std::vector<TopWindow> now = windows();
    const std::optional<Orphan> orphan =
        findOrphan(now, mainWasShown_, everMapped_, [this](std::uint32_t id) { return x_.exists(id); });
    if (!orphan) {
        orphan_.reset();
    } else if (!orphan_ || orphan_->window != orphan->window) {
        orphan_ = orphan;
        orphanSince_ = Clock::now();
    } else if (Clock::now() - orphanSince_ >= settings_.orphanGrace) {
        return "orphaned window: " + orphan->why;
    }
    // The event loop's liveness: the main window answers the ping, else any window that says
    // it answers one.
    std::optional<TopWindow> target;
    for (const TopWindow& w : now)
        if (w.mapped && w.advertisesPing && (!target || classify(w) == WindowClass::Main))
            target = w;
    if (!target) {
        if (Clock::now() - programStarted_ > settings_.startBound && !mainWasShown_)
            return "the program showed no window within " + std::to_string(settings_.startBound.count()) + " s";
        return std::nullopt;
    }
    if (!x_.ping(target->id, settings_.hangBound)) {
        if (!program_.running())
            return check();  // it ended meanwhile
        return "hang: the event loop did not answer _NET_WM_PING on \"" + target->name + "\" within " +
               std::to_string(settings_.hangBound.count()) + " s";
    }
    return std::nullopt;
}

void Monkey::report(const Action& action, const std::string& finding) {
    std::cout << "\n=== FINDING at action " << action.index << " of seed " << seed_ << ": " << finding << "\n";
    std::cout << "--- the program's output (" << outputPath_ << "), last part:\n";
    const std::size_t from = output_.size() > 30000 ? output_.size() - 30000 : 0;
    std::cout << output_.substr(from) << "\n";
    std::cout << "--- the last " << history_.size() << " actions (keyboard now: " << keyboardState_ << "):\n";
    for (const std::string& line : history_)
        std::cout << line << "\n";
    std::cout << "--- replay: scripts/with-xvfb -- " << settings_.self << " --seed " << seed_ << " --actions "
              << action.index + 1 << "\n";
    if (settings_.injectSignal == 0)
        std::cout << "--- files of the run kept in " << workDir_ << "\n";
}

Outcome Monkey::run() {
    std::cout << "monkey: seed " << seed_ << ", program " << settings_.program << std::endl;
    if (!setUp())
        return Outcome::SetupFailed;
    ActionSource source(seed_);
    const auto start = Clock::now();
    long long count = 0;
    for (;; ++count) {
        if (settings_.maxActions >= 0 && count >= settings_.maxActions)
            break;
        if (settings_.duration.count() > 0 && Clock::now() - start >= settings_.duration)
            break;
        const Action action = source.next();
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const std::string done = perform(action);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.1f s ", static_cast<double>(at) / 1000.0);
        history_.push_back(stamp + describe(action) + ": " + done);
        while (history_.size() > settings_.history)
            history_.pop_front();
        if (settings_.verbose)
            std::cout << history_.back() << std::endl;
        // (Only once the main window is up, so the signal meets the program, not its exit.)
        if (settings_.injectAfter >= 0 && count >= settings_.injectAfter && mainWasShown_ && program_.running()) {
            settings_.injectAfter = -1;
            ::kill(program_.pid(), settings_.injectSignal);
            history_.push_back("   (signal " + std::to_string(settings_.injectSignal) + " sent to the program)");
        }
        if (const auto finding = check()) {
            report(action, *finding);
            tearDown();
            if (settings_.injectSignal != 0) {
                // The monkey's own check: nothing of the program to look at later.
                std::error_code ec;
                std::filesystem::remove_all(workDir_, ec);
            }
            return Outcome::Finding;
        }
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    std::cout << "monkey: seed " << seed_ << ": " << count << " actions in " << seconds << " s, "
              << programStarts_ << " program start(s), nothing found" << std::endl;
    std::cout << "monkey: actions by the window on top:";
    for (const auto& [window, n] : reached_)
        std::cout << " " << window << " " << n << ";";
    std::cout << std::endl;
    // What the program said on the way (Qt's warnings among it), not a finding by itself.
    noteOutputLines();
    for (const std::string& line : outputLines_)
        std::cout << "monkey: the program printed: " << line << "\n";
    tearDown();
    std::error_code ec;
    std::filesystem::remove_all(workDir_, ec);
    return Outcome::Clean;
}

}  // namespace monkey
