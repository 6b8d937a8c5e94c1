#include "CtlRunner.h"

#include <cstdio>
#include <fstream>

namespace kx30test {

std::string ctlBinaryPath() { return KX30CTL_PATH; }

std::string hexImage(int dataLines, int badChecksumAt) {
    std::string text;
    char part[16];
    for (int i = 0; i < dataLines; ++i) {
        const unsigned address = unsigned(i * 16) & 0xFFFF;
        unsigned sum = 0x10 + (address >> 8) + (address & 0xFF);
        std::snprintf(part, sizeof part, ":10%04X00", address);
        std::string record = part;
        for (unsigned b = 0; b < 16; ++b) {
            const unsigned value = (unsigned(i) + b) & 0xFF;
            sum += value;
            std::snprintf(part, sizeof part, "%02X", value);
            record += part;
        }
        unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
        if (i + 1 == badChecksumAt) checksum = (checksum + 1) & 0xFF;
        std::snprintf(part, sizeof part, "%02X\r\n", checksum);
        text += record + part;
    }
    return text + ":00000001FF\r\n";
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace kx30test
