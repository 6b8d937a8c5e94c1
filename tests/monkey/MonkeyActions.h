#pragma once
// The monkey's actions: what a user does next, drawn from a seed alone. An action names its
// kind and three random numbers; which window it lands on, and so which item, path or key
// the numbers pick, is decided when it runs. The list of actions depends only on the seed,
// so `--seed S` replays the same list.
#include <cstdint>
#include <string>

namespace monkey {

enum class ActionKind {
    ClickItem,     // a clickable item of the window on top (a point inside it)
    ClickPoint,    // anywhere in the window on top
    RightClick,    // right button on an item (the macro list's mouse actions)
    DoubleClick,   // two fast clicks on an item
    Drag,          // press, move, release: moves a window by its picture, or drags over items
    Key,           // one key or chord: Escape, Return, Tab, arrows, letters ...
    Type,          // a short text, typed key by key
    Record,        // the key dialog: a Record button, keys typed while it records, a click
    Transfer,      // WriteKeys, ReadAll, the lights' Program, a firmware download: started, maybe cancelled
    Emulator,      // the keyboard: re-plugged, unplugged, silent, malformed, disconnecting, slow
    Wait,          // the user looks for a while
};

struct Action {
    std::uint64_t index = 0;  // 0, 1, 2 ... in the seed's list
    ActionKind kind = ActionKind::Wait;
    std::uint32_t a = 0, b = 0, c = 0;
};

const char* kindName(ActionKind kind);
// "#12 Key a=... b=... c=..." for the log.
std::string describe(const Action& action);

// The seed's actions, one after another. A splitmix64 sequence: the same on every platform
// and standard library (the standard distributions are not).
class ActionSource {
public:
    explicit ActionSource(std::uint64_t seed) : state_(seed) {}
    Action next();

private:
    std::uint64_t draw();
    std::uint64_t state_;
    std::uint64_t index_ = 0;
};

}  // namespace monkey
