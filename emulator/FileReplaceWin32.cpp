#include <windows.h>

#include <algorithm>
#include <string>

#include "FileReplace.h"

namespace kx30emu {

namespace {

std::string failure(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": Windows error " + std::to_string(GetLastError());
}

}  // namespace

std::string replaceFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file;
    temp += ".tmp." + std::to_string(GetCurrentProcessId());
    const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failure("cannot create", temp);
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
        ok = WriteFile(h, text.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    std::string why = ok ? std::string() : failure("cannot write", temp);
    if (ok && !FlushFileBuffers(h)) why = failure("cannot flush", temp);
    CloseHandle(h);
    if (why.empty() &&
        !MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        why = failure("cannot replace", file);
    if (!why.empty()) DeleteFileW(temp.c_str());
    return why;
}

}  // namespace kx30emu
