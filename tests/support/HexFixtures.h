#pragma once
// Intel HEX text for the firmware tests: one data record, and a small image the keyboard
// accepts (two data records and the end-of-file record).
#include <cstdio>
#include <string>
#include <vector>

namespace kx30test {

// A data record of `data` at `address`, with its checksum, ended by CR LF.
inline std::string hexRecord(int address, const std::vector<int>& data) {
    char buffer[16];
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xFF);
    std::string line = ":";
    std::snprintf(buffer, sizeof buffer, "%02X%04X00", static_cast<int>(data.size()), address);
    line += buffer;
    for (int byte : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", byte);
        line += buffer;
        sum += byte;
    }
    std::snprintf(buffer, sizeof buffer, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buffer + "\r\n";
}

// 24 bytes in two records, then the end of the file.
inline std::string smallFirmwareImage() {
    return hexRecord(0x0000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) +
           hexRecord(0x0010, {16, 17, 18, 19, 20, 21, 22, 23}) + ":00000001FF\r\n";
}

}  // namespace kx30test
