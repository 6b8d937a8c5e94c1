// A hostile keyboard answers the key request with arbitrary reports. The read must end
// (true or false) without reading or writing outside its buffers, and whatever it stored
// must be a configuration the store takes again and that survives a write and a read back.
#include "fuzz/KeyStoreChecks.h"
#include "fuzz/ScriptedKeyboard.h"
#include "hwi/CVelaHWI.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CVelaHWI hwi;
    auto* keyboard = new kx30fuzz::ScriptedKeyboard;
    keyboard->queueBytes(data, size);
    hwi.attachTransport(std::unique_ptr<CKeyboardUtil>(keyboard));
    hwi.setReadTimeout(1);
    hwi.prepare();
    const bool ended = hwi.readKeyDefinationFromDev(nullptr);
    // Exactly the request went out, and no report was read past the answers.
    FUZZ_CHECK(keyboard->written.size() == 1 && keyboard->written[0][2] == 0xF2);
    FUZZ_CHECK(keyboard->next <= keyboard->answers.size());
    (void)ended;  // either is sound: a cut macro ends the read early
    kx30fuzz::checkWriteReadsBack(kx30fuzz::snapshot(hwi));
    return 0;
}
