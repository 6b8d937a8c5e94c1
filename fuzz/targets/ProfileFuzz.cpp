// Arbitrary bytes as a profile file: a load either refuses (the configuration stays as it
// was) or takes it; what it took, saved, loaded and saved again gives the same bytes.
//
// Every input starts from the same configuration, so a finding reproduces on its own (a
// configuration left over from the previous input would make the outcome depend on the
// order of the inputs), and the save of that starting point is made once.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "model/KeyboardConfiguration.h"
#include "model/Profile.h"

namespace {

// Cleared, plus a few settings a cleared profile does not have, so that a refused load that
// still changed something shows in the save after it. Clearing keeps the view size of each
// key's list (it belongs to the editor), so that is reset here as well.
void startingPoint(KeyboardConfiguration& c) {
    c.clearConfiguration();
    for (int key = 0; key < kKeyRows; ++key)
        for (int level = 0; level < kLevels; ++level) c.events[key][level].setSizeOfView(0);
    c.kind[23][0] = static_cast<int>(KeyFunctionKind::Single);
    c.code[23][0] = 4;
    c.predefinedCombos.append("Ctrl+A", KeyEventList{});
    c.backlight[5] = 17;
}

KeyboardConfiguration& configuration(int which) {
    static KeyboardConfiguration configurations[2];
    static const bool built = [] {
        for (auto& c : configurations) c.buildKeyCatalogue();
        return true;
    }();
    (void)built;
    return configurations[which];
}

const std::string& startingSave() {
    static const std::string text = [] {
        KeyboardConfiguration& a = configuration(0);
        startingPoint(a);
        const auto file = kx30fuzz::scratchFile("start.pro");
        FUZZ_CHECK(saveProfile(a, file).ok);
        return kx30fuzz::readBytes(file);
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = kx30fuzz::scratchFile("in.pro");
    const auto first = kx30fuzz::scratchFile("first.pro");
    const auto second = kx30fuzz::scratchFile("second.pro");
    kx30fuzz::writeBytes(in, data, size);

    const std::string& before = startingSave();
    KeyboardConfiguration& a = configuration(0);
    KeyboardConfiguration& b = configuration(1);
    startingPoint(a);
    startingPoint(b);
    if (!loadProfile(a, in).ok) {
        // A refused load leaves the configuration exactly as it was.
        FUZZ_CHECK(saveProfile(a, first).ok);
        FUZZ_CHECK(kx30fuzz::readBytes(first) == before);
        return 0;
    }
    FUZZ_CHECK(saveProfile(a, first).ok);
    FUZZ_CHECK(loadProfile(b, first).ok);
    FUZZ_CHECK(saveProfile(b, second).ok);
    FUZZ_CHECK(kx30fuzz::readBytes(first) == kx30fuzz::readBytes(second));
    return 0;
}
