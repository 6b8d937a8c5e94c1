#pragma once
// A plain, obviously correct Intel HEX check to hold the library's one-pass check against:
// lines split first, each line checked by itself in the order of HexError.
#include <string_view>

#include "hwi/HexImage.h"

namespace kx30fuzz {

inline int referenceHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The fault of one record line, and its record type when it has none.
inline HexError referenceRecord(std::string_view line, int& type) {
    if (line.empty() || line[0] != ':') return HexError::MissingColon;
    const std::string_view digits = line.substr(1);
    for (char c : digits)
        if (referenceHexValue(c) < 0) return HexError::BadDigit;
    if (digits.size() % 2 != 0) return HexError::OddDigitCount;
    const std::size_t bytes = digits.size() / 2;
    if (bytes < 5) return HexError::TooShort;
    if (bytes > 300) return HexError::LengthMismatch;
    unsigned sum = 0;
    int first = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const int b = referenceHexValue(digits[2 * i]) * 16 + referenceHexValue(digits[2 * i + 1]);
        if (i == 0) first = b;
        if (i == 3) type = b;
        sum += static_cast<unsigned>(b);
    }
    if (static_cast<std::size_t>(first) + 5 != bytes) return HexError::LengthMismatch;
    if ((sum & 0xFF) != 0) return HexError::BadChecksum;
    if (type > 0x05) return HexError::BadRecordType;
    if (bytes > 62) return HexError::RecordTooLong;
    return HexError::None;
}

inline HexImageCheck referenceHexCheck(std::string_view text) {
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
    int number = 0;
    int records = 0;
    bool ended = false;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        std::size_t skip = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && skip < text.size() && text[skip] == '\n') ++skip;
        text.remove_prefix(skip);
        ++number;
        if (ended) {
            if (!line.empty()) return {HexError::DataAfterEndOfFile, number, 0};
            continue;
        }
        int type = 0;
        if (const HexError e = referenceRecord(line, type); e != HexError::None) return {e, number, 0};
        ++records;
        ended = type == 0x01;
    }
    if (records == 0) return {HexError::Empty, 1, 0};
    if (!ended) return {HexError::MissingEndOfFile, number + 1, 0};
    return {HexError::None, 0, records};
}

}  // namespace kx30fuzz
