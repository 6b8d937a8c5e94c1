#include "MonkeyActions.h"

#include <cstdio>

namespace monkey {

namespace {

// How often each kind comes, out of the sum: mostly clicks and keys, as a user's day goes;
// the keyboard changes seldom enough that most actions meet a working one.
struct Weight {
    ActionKind kind;
    unsigned weight;
};
constexpr Weight kWeights[] = {
    {ActionKind::ClickItem, 34}, {ActionKind::ClickPoint, 7}, {ActionKind::RightClick, 4},
    {ActionKind::DoubleClick, 3}, {ActionKind::Drag, 4},      {ActionKind::Key, 16},
    {ActionKind::Type, 4},       {ActionKind::Record, 7},     {ActionKind::Transfer, 10},
    {ActionKind::Emulator, 4},   {ActionKind::Wait, 3},
};

constexpr unsigned totalWeight() {
    unsigned sum = 0;
    for (const Weight& w : kWeights)
        sum += w.weight;
    return sum;
}

}  // namespace

const char* kindName(ActionKind kind) {
    switch (kind) {
    case ActionKind::ClickItem: return "ClickItem";
    case ActionKind::ClickPoint: return "ClickPoint";
    case ActionKind::RightClick: return "RightClick";
    case ActionKind::DoubleClick: return "DoubleClick";
    case ActionKind::Drag: return "Drag";
    case ActionKind::Key: return "Key";
    case ActionKind::Type: return "Type";
    case ActionKind::Record: return "Record";
    case ActionKind::Transfer: return "Transfer";
    case ActionKind::Emulator: return "Emulator";
    case ActionKind::Wait: return "Wait";
    }
    return "?";
}

std::string describe(const Action& action) {
    char text[96];
    std::snprintf(text, sizeof text, "#%llu %s a=%u b=%u c=%u", static_cast<unsigned long long>(action.index),
                  kindName(action.kind), action.a, action.b, action.c);
    return text;
}

std::uint64_t ActionSource::draw() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Action ActionSource::next() {
    Action action;
    action.index = index_++;
    unsigned roll = static_cast<unsigned>(draw() % totalWeight());
    for (const Weight& w : kWeights) {
        if (roll < w.weight) {
            action.kind = w.kind;
            break;
        }
        roll -= w.weight;
    }
    action.a = static_cast<std::uint32_t>(draw());
    action.b = static_cast<std::uint32_t>(draw());
    action.c = static_cast<std::uint32_t>(draw());
    return action;
}

}  // namespace monkey
