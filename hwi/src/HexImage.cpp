#include "hwi/HexImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "KeyboardUtil.h"
#include "WireFormat.h"

namespace {

constexpr int kMaxRecordBytes = wire::firmware::kMaxRecordBytes;

// What a character is to the record scanner: a hexadecimal digit's value (0-15), a line
// end, or anything else.
constexpr std::uint8_t kLineEnd = 0xFE;
constexpr std::uint8_t kNotHex = 0xFF;
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kNotHex);
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    t['\r'] = kLineEnd;
    t['\n'] = kLineEnd;
    return t;
}();

using RecordBytes = std::array<std::uint8_t, 300>;

// Walks a text line by line in one pass; a line ends at CR LF, CR or LF. A text that ends
// with a line end has no empty line after it.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : at(reinterpret_cast<const std::uint8_t*>(text.data())), end(at + text.size()) {}

    bool atEnd() const { return at == end; }
    std::int64_t lineNumber() const { return number; }

    // Reads the record on the next line into out and count and moves past the line. The
    // checks come in the order of HexError, so the first fault of the line is the one told.
    HexError readRecord(RecordBytes& out, int& count) {
        ++number;
        if (*at != ':') return HexError::MissingColon;
        ++at;
        // Decodes while it checks: a line of any length is read once, and only the bytes
        // that fit are kept (a longer record is refused below anyway).
        std::size_t digits = 0;
        std::uint8_t value = 0;
        for (; at != end; ++at, ++digits) {
            value = kCharClass[*at];
            if (value > 0x0F) break;
            const std::size_t byte = digits / 2;
            if (byte < out.size())
                out[byte] = (digits % 2 == 0) ? static_cast<std::uint8_t>(value << 4)
                                              : static_cast<std::uint8_t>(out[byte] | value);
        }
        if (at != end && value != kLineEnd) return HexError::BadDigit;
        skipLineEnd();
        if (digits % 2 != 0) return HexError::OddDigitCount;
        const std::size_t bytes = digits / 2;
        if (bytes < 5) return HexError::TooShort;
        if (bytes > out.size()) return HexError::LengthMismatch;
        unsigned sum = 0;
        for (std::size_t i = 0; i < bytes; ++i) sum += out[i];
        count = static_cast<int>(bytes);
        if (static_cast<std::size_t>(out[0]) + 5 != bytes) return HexError::LengthMismatch;
        if ((sum & 0xFF) != 0) return HexError::BadChecksum;
        if (out[3] > 0x05) return HexError::BadRecordType;
        if (count > kMaxRecordBytes) return HexError::RecordTooLong;
        return HexError::None;
    }

    // Moves past the next line; false when it held anything but its line end.
    bool skipEmptyLine() {
        ++number;
        if (kCharClass[*at] != kLineEnd) return false;
        skipLineEnd();
        return true;
    }

private:
    // At a line end (or the text's end): moves past it, CR LF counting as one.
    void skipLineEnd() {
        if (at == end) return;
        if (*at++ == '\r' && at != end && *at == '\n') ++at;
    }

    const std::uint8_t* at;
    const std::uint8_t* end;
    std::int64_t number = 0;
};

// Line numbers past the int range (a text of gigabytes) are told as the largest int.
int lineOf(std::int64_t number) {
    return static_cast<int>(std::min<std::int64_t>(number, std::numeric_limits<int>::max()));
}

std::string_view untilZero(std::string_view text) {
    const auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

const char* HexImageCheck::reason() const {
    switch (error) {
    case HexError::None: return "ok";
    case HexError::Empty: return "the image holds no record";
    case HexError::MissingColon: return "the line does not start with ':'";
    case HexError::BadDigit: return "a character is not a hexadecimal digit";
    case HexError::OddDigitCount: return "odd number of hexadecimal digits";
    case HexError::TooShort: return "the record is shorter than its fixed fields";
    case HexError::LengthMismatch: return "the byte count does not match the line's length";
    case HexError::BadChecksum: return "wrong checksum";
    case HexError::BadRecordType: return "record type outside 00 to 05";
    case HexError::RecordTooLong: return "the record is longer than the 62 bytes a report carries";
    case HexError::MissingEndOfFile: return "no end-of-file record";
    case HexError::DataAfterEndOfFile: return "data after the end-of-file record";
    }
    return "unknown";
}

namespace {

// The check of a text already cut at its first zero byte.
HexImageCheck checkImage(std::string_view text) {
    LineReader lines(text);
    RecordBytes bytes{};
    int records = 0;
    bool ended = false;
    while (!lines.atEnd() && !ended) {
        int count = 0;
        if (const HexError e = lines.readRecord(bytes, count); e != HexError::None)
            return {e, lineOf(lines.lineNumber()), 0};
        ++records;
        ended = bytes[3] == 0x01;
    }
    if (records == 0) return {HexError::Empty, 1, 0};
    if (!ended) return {HexError::MissingEndOfFile, lineOf(lines.lineNumber() + 1), 0};
    while (!lines.atEnd())
        if (!lines.skipEmptyLine()) return {HexError::DataAfterEndOfFile, lineOf(lines.lineNumber()), 0};
    return {HexError::None, 0, records};
}

}  // namespace

HexImageCheck validateHexImage(std::string_view text) {
    return checkImage(untilZero(text));
}

bool downloadFirmware(CKeyboardUtil& transport, std::string_view text, IProgressSink* progress) {
    text = untilZero(text);
    const HexImageCheck check = checkImage(text);
    if (!check.ok()) return false;

    LineReader lines(text);
    RecordBytes bytes{};
    int sent = 0;
    int lastPosted = 0;
    while (sent < check.records && !lines.atEnd()) {
        int count = 0;
        lines.readRecord(bytes, count);
        std::array<std::uint8_t, kReportSize> report{};
        report[wire::reportByte(wire::kCommand)] = wire::byteOf(wire::Command::FirmwareLine);
        const int first = wire::reportByte(wire::firmware::kRecord);
        for (int i = 0; i < count && i < kMaxRecordBytes; ++i) report[first + i] = bytes[i];
        if (!transport.writeReport(report.data(), kReportSize)) return false;
        ++sent;
        const int value = 150 * sent / check.records;
        if (value > lastPosted) {
            lastPosted = value;
            if (progress) progress->postTransferProgress(value);
        }
    }
    return transport.waitUntilTaken();
}
