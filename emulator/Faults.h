#pragma once
// Fault modes of the transport: how an answer is bent before it goes out. The firmware
// logic always produces the sound answer; these filters stand in for a misbehaving
// keyboard or a noisy bus.

#include <optional>
#include <string>
#include <vector>

#include "KeyboardFirmware.h"
#include "Protocol.h"

namespace kx30emu {

enum class Malformed {
    None,
    BadSlot,         // key records with level 3 / key 0 / key 88 mixed into the key answer
    TruncatedMacro,  // the key answer is the first chunk of a 2-chunk macro, then silence
    BadKind,         // slot 0's record goes out with kind 7
    CorruptKey,      // one stored code is altered in the key answer
};

// A report picked by its number, counted from 1 since the emulator started, over all
// connections: host messages for the faults on what the host sends, keyboard reports (strays
// included) for those on what the keyboard sends. `byte` is a payload byte, 0..63.
struct ReportAt {
    long index = 0;  // 0: never
    int byte = 0;
    bool at(long n) const { return index != 0 && n == index; }
};

struct FaultModes {
    bool usbPacing = false;
    long disconnectAfter = 0;  // 0: never
    bool silent = false;
    bool stray = false;
    Malformed malformed = Malformed::None;
    // One-shot faults at one report; each strikes once, the rest of the traffic is sound.
    ReportAt hangUpAt;        // host message: acted on, then its connection is closed
    ReportAt silentFrom;      // host message: from it on, its connection gets no answers
    ReportAt loseReport;      // host message: never arrives
    ReportAt corruptReport;   // host message: arrives with every bit of `byte` flipped
    ReportAt loseAnswer;      // keyboard report: never sent
    ReportAt corruptAnswer;   // keyboard report: sent with every bit of `byte` flipped
};

// What the one-shot faults do to the host message numbered `index`.
struct HostMessageFault {
    bool lost = false;
    bool corrupted = false;
    bool hangUp = false;     // after it is acted on
    bool goSilent = false;   // before it is acted on
    std::vector<std::string> events;  // "fault KIND INDEX", one per fault that struck
};
HostMessageFault hostMessageFault(const FaultModes& modes, long index, Report& report);

// What the one-shot faults do to the keyboard report numbered `index`: false when it is lost;
// it may come back corrupted. `events` gets a "fault KIND INDEX" line for a fault that struck.
bool keyboardReportFault(const FaultModes& modes, long index, Report& report, std::vector<std::string>& events);

// "N" (1 or more) or, with `withByte`, "N:BYTE" (BYTE 0..63) as a ReportAt; nullopt otherwise.
std::optional<ReportAt> reportAtFromText(const std::string& text, bool withByte);

// "bad-slot" etc.; nullopt for an unknown name.
std::optional<Malformed> malformedFromName(const std::string& name);

// An input report that is neither a key record, an end of key data, a light data nor an
// end of light data: payload 01 00 04 00, then zeros.
Report strayReport();

// Applies the malformed mode (key answers only) and then the stray mode (key and light
// answers: a stray report before each answer report). The version answer is a single
// report the host takes as it comes, so it is left alone.
std::vector<Report> applyFaults(const FaultModes& modes, Outcome::Answer kind,
                                std::vector<Report> answer);

}  // namespace kx30emu
