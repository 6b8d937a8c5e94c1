// The text-file layer on Windows: file handles opened by wide paths, a save's temporary file
// held by a handle that shares nothing but deletion, FlushFileBuffers, and MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH to put it in the target's place.
#include <windows.h>

#include <algorithm>

#include "XmlFileIo.h"

namespace xml::fileio {
namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t valueOf(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }
int lastError() { return static_cast<int>(GetLastError()); }

// ReadFile and WriteFile take DWORD lengths; larger buffers go in pieces of this size.
constexpr std::size_t kPiece = std::size_t(1) << 30;

}  // namespace

std::u16string errorMessage(int code) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                       reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message;
    if (n > 0 && text) message.assign(reinterpret_cast<const char16_t*>(text), n);
    if (text) LocalFree(text);
    if (message.empty()) {
        const std::string fallback = "Error " + std::to_string(static_cast<unsigned long>(code));
        message.assign(fallback.begin(), fallback.end());
    }
    return message;
}

int fileTooLargeError() { return ERROR_FILE_TOO_LARGE; }

unsigned long processId() { return GetCurrentProcessId(); }

InputFile::InputFile(const std::filesystem::path& path) {
    // Others may go on reading, writing, renaming or deleting the file meanwhile, as they may
    // with a file opened for reading elsewhere; the size taken at opening bounds the read.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        error_ = lastError();
    else
        handle_ = valueOf(h);
}

InputFile::~InputFile() {
    if (isOpen()) CloseHandle(handleOf(handle_));
}

bool InputFile::size(std::size_t& bytes) {
    const HANDLE h = handleOf(handle_);
    if (GetFileType(h) != FILE_TYPE_DISK) {
        error_ = ERROR_INVALID_FUNCTION;
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) {
        error_ = lastError();
        return false;
    }
    bytes = static_cast<std::size_t>(size.QuadPart);
    return true;
}

long long InputFile::read(void* buffer, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        DWORD r = 0;
        const DWORD want = static_cast<DWORD>(std::min(n - got, kPiece));
        if (!ReadFile(handleOf(handle_), static_cast<char*>(buffer) + got, want, &r, nullptr)) {
            error_ = lastError();
            return -1;
        }
        if (r == 0) break;
        got += r;
    }
    return static_cast<long long>(got);
}

bool InputFile::close() {
    const HANDLE h = handleOf(handle_);
    handle_ = kNoHandle;
    if (CloseHandle(h)) return true;
    error_ = lastError();
    return false;
}

TempFile::TempFile(const std::filesystem::path& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = nextTempPath(target);
        // Created and held in one step: sharing only deletion, the handle lets MoveFileExW take
        // the file away by name while it is open, and keeps every other opener out, which is
        // what tells a sweep that the file is in use.
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = valueOf(h);
            return;
        }
        error_ = lastError();
        if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
    }
    path_.clear();
}

TempFile::~TempFile() {
    if (isOpen()) CloseHandle(handleOf(handle_));
    if (!committed_ && !path_.empty()) DeleteFileW(path_.c_str());
}

// Windows files take their permissions from the folder they are in, as the old one did.
void TempFile::keepPermissionsOf(const std::filesystem::path&) {}

bool TempFile::write(const void* data, std::size_t n, std::size_t& done) {
    done = 0;
    const std::size_t allowed = tempWriteAllowance(n);
    while (done < allowed) {
        DWORD w = 0;
        const DWORD want = static_cast<DWORD>(std::min(allowed - done, kPiece));
        if (!WriteFile(handleOf(handle_), static_cast<const char*>(data) + done, want, &w, nullptr)) {
            error_ = lastError();
            return false;
        }
        done += w;
    }
    if (done == n) return true;
    error_ = ERROR_DISK_FULL;
    return false;
}

XmlStatus TempFile::commit(const std::filesystem::path& target) {
    const HANDLE h = handleOf(handle_);
    if (!FlushFileBuffers(h)) {
        error_ = lastError();
        return XmlStatus::SyncFailed;
    }
    // Replaced while still held, so no sweep can take the finished file first. Write-through:
    // the call returns once the replace is on disk.
    if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error_ = lastError();
        return XmlStatus::RenameFailed;
    }
    committed_ = true;
    // The data was flushed before the replace; closing can no longer endanger either file.
    handle_ = kNoHandle;
    CloseHandle(h);
    return XmlStatus::Ok;
}

void removeIfAbandoned(const std::filesystem::path& path) {
    // Sharing nothing, this open fails while a save holds the file. A link is opened as itself.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        // Deleted through the handle that was checked, not by its name again.
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(h);
}

}  // namespace xml::fileio
