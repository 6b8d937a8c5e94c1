#include "Options.h"

#include <cstdlib>

#include "Net.h"

namespace kx30emu {

std::string defaultSocketPath() {
    if (const char* p = std::getenv("KELVANE_X30_EMULATOR"); p && *p) return p;
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d)
        return std::string(d) + "/kelvane-x30-emulator.sock";
    return "/tmp/kelvane-x30-emulator.sock";
}

namespace {

// The one-shot fault an option sets, or null for another option.
ReportAt* oneShotFault(const std::string& option, FaultModes& faults) {
    if (option == "--hang-up-at") return &faults.hangUpAt;
    if (option == "--silent-from") return &faults.silentFrom;
    if (option == "--lose-report") return &faults.loseReport;
    if (option == "--corrupt-report") return &faults.corruptReport;
    if (option == "--lose-answer") return &faults.loseAnswer;
    if (option == "--corrupt-answer") return &faults.corruptAnswer;
    return nullptr;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    options.socketPath = defaultSocketPath();
    bool socketGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--socket") {
            if (!value(options.socketPath)) return false;
            if (!net::haveUnixSockets()) {
                error = "--socket: there are no Unix-domain sockets on Windows; use --tcp PORT";
                return false;
            }
            socketGiven = true;
        } else if (a == "--tcp") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || v[0] == '-' || v[0] == '+' || *end != '\0' || port < 0 || port > 65535) {
                error = "--tcp needs a port number 0..65535 (0: any free port), not '" + v + "'";
                return false;
            }
            options.tcpPort = static_cast<std::uint16_t>(port);
        } else if (a == "--state") {
            if (!value(options.stateFile)) return false;
            if (options.stateFile.empty()) {
                error = "--state needs a file name";
                return false;
            }
        } else if (a == "--version") {
            if (!value(v)) return false;
            if (v.size() > kVersionTextMax) {
                error = "--version text is longer than " + std::to_string(kVersionTextMax) + " bytes";
                return false;
            }
            options.version = v;
        } else if (a == "--log") {
            options.log = true;
        } else if (a == "--usb-pacing") {
            options.faults.usbPacing = true;
        } else if (a == "--disconnect-after") {
            if (!value(v)) return false;
            const auto n = reportAtFromText(v, false);
            if (!n) {
                error = "--disconnect-after needs a whole number of reports (1 or more), not '" + v + "'";
                return false;
            }
            options.faults.disconnectAfter = n->index;
        } else if (ReportAt* at = oneShotFault(a, options.faults)) {
            if (!value(v)) return false;
            const bool withByte = at == &options.faults.corruptReport || at == &options.faults.corruptAnswer;
            const auto parsed = reportAtFromText(v, withByte);
            if (!parsed) {
                error = a + (withByte ? " needs N:BYTE (a report number 1 or more, a payload byte 0..63), not '"
                                      : " needs a report number (1 or more), not '") +
                        v + "'";
                return false;
            }
            *at = *parsed;
        } else if (a == "--silent") {
            options.faults.silent = true;
        } else if (a == "--stray") {
            options.faults.stray = true;
        } else if (a == "--malformed") {
            if (!value(v)) return false;
            const auto mode = malformedFromName(v);
            if (!mode) {
                error = "unknown --malformed mode '" + v +
                        "' (bad-slot, truncated-macro, bad-kind, corrupt-key)";
                return false;
            }
            options.faults.malformed = *mode;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (options.tcpPort && socketGiven) {
        error = "--socket and --tcp exclude each other";
        return false;
    }
    if (!options.tcpPort && !options.help) {
        if (!net::haveUnixSockets()) {
            error = "on Windows the emulator listens on TCP only: give --tcp PORT";
            return false;
        }
        if (!socketGiven && options.socketPath.starts_with("tcp:")) {
            error = "KELVANE_X30_EMULATOR is a TCP address (" + options.socketPath +
                    "): give its port with --tcp PORT";
            return false;
        }
    }
    return true;
}

std::string usage() {
    return R"USAGE(Usage: kx30-emulator [--socket PATH | --tcp PORT] [--state FILE] [--version TEXT]
                     [--log] [--usb-pacing] [--disconnect-after N] [--silent] [--stray]
                     [--malformed MODE] [--hang-up-at N] [--silent-from N]
                     [--lose-report N] [--corrupt-report N:BYTE] [--lose-answer N]
                     [--corrupt-answer N:BYTE] [--help]

Stands in for the keyboard: listens on a Unix-domain SOCK_SEQPACKET socket where every
message is one 65-byte report (report id 0, then 64 payload bytes), or with --tcp on
127.0.0.1, where the same reports follow each other on the stream.

  --socket PATH         where to listen (default: $KELVANE_X30_EMULATOR, else
                        $XDG_RUNTIME_DIR/kelvane-x30-emulator.sock, else
                        /tmp/kelvane-x30-emulator.sock); not on Windows
  --tcp PORT            listen on TCP 127.0.0.1:PORT instead (0: a free port; "ready"
                        names the one taken). The library reaches it with
                        KELVANE_X30_EMULATOR=tcp:127.0.0.1:PORT. The only way on Windows
  --state FILE          keep the memory (key records, light bytes, version) in FILE:
                        loaded at start, saved after each finished key or light write
  --version TEXT        the version text (at most 62 bytes; default
                        "KX30 FW 1.02 (emulator)"; overrides the one in the state file)
  --log                 log every report received and sent to stderr, hex and decoded
  --usb-pacing          one report per millisecond in each direction
  --disconnect-after N  after N host messages, close everything, remove the socket,
                        print "disconnected" and exit 0 (the keyboard was unplugged)
  --silent              take everything in, never answer
  --stray               put a stray input report (payload 01 00 04 00 ...) before each
                        report of a key or light answer
  --malformed MODE      bend the key answer:
                          bad-slot         records for level 3 key 1, level 1 key 0 and
                                           level 1 key 88 mixed in
                          truncated-macro  only the first chunk of a 2-chunk macro
                                           (level 1 key 1, L=100), then nothing
                          bad-kind         slot 0 (level 1 key 1) goes out with kind 7
                          corrupt-key      the first stored code is sent plus one

One-shot faults, each striking once at one report. N counts from 1 since the start, over
all connections: host messages (as --disconnect-after does) for the first four, reports
the keyboard sends (strays included) for the last two. BYTE is a payload byte, 0..63.
  --hang-up-at N        act on host message N, then close the connection it came on
                        (what was queued for it is dropped); others go on, and so
                        does the memory with what came
  --silent-from N       from host message N on, the connection it came on gets no
                        answers (what was queued is dropped); it is still acted on
  --lose-report N       host message N never arrives
  --corrupt-report N:BYTE
                        host message N arrives with every bit of payload byte BYTE
                        flipped
  --lose-answer N       keyboard report N is never sent
  --corrupt-answer N:BYTE
                        keyboard report N goes out with every bit of payload byte
                        BYTE flipped
  --help                this text

Standard output, one line each, flushed:
  ready PATH | ready tcp:127.0.0.1:PORT
                                      listening
  keys-written RECORDS                a key write ended (RECORDS stored in it)
  keys-read                           the key request was answered
  lights-written R,G,B R,G,B R,G,B R,G,B
  lights-read
  version-read
  firmware-line N ok | firmware-line N bad checksum|type|truncated
  firmware-flashed LINES BYTES        end-of-file record, every line good
  firmware-rejected LINE REASON       end-of-file record, LINE the first bad one
  ignored WHAT                        a report the keyboard did not act on
  state-save-failed WHY
  disconnected                        after --disconnect-after
  fault KIND N                        a one-shot fault struck report N: hang-up, silent,
                                      lost-report, corrupted-report, lost-answer,
                                      corrupted-answer

Exit status: 0 on SIGTERM/SIGINT or after --disconnect-after; 1 when it cannot start
(another emulator listens on PATH or PORT, bad state file, ...); 2 on a bad command line.
)USAGE";
}

}  // namespace kx30emu
