#pragma once
// The platform's half of the text-file layer: opening and reading a file, the temporary file
// of a save with the hold that marks it as in use, flushing it to disk and putting it in the
// target's place, and the system's words for an error code. One backend file per platform
// (XmlFileIoPosix.cpp, XmlFileIoWin32.cpp), chosen by CMake; XmlTextFile.cpp holds
// everything the platforms share.
//
// Error codes are the platform's own: errno on POSIX, GetLastError() on Windows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "XmlOutcome.h"

namespace xml::fileio {

// The system's message for an error code, as the system words it (it may span lines).
std::u16string errorMessage(int code);

// The error code of "file too large".
int fileTooLargeError();

// A file opened for reading, closed when it goes.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return handle_ != kNoHandle; }
    // The code of the last failure.
    int error() const { return error_; }
    // The size of a regular file in bytes; false for anything else (a folder, a device).
    bool size(std::size_t& bytes);
    // Reads up to n bytes, fewer only at the end of the file. -1 on error.
    long long read(void* buffer, std::size_t n);
    // Closes the file; false (with error()) when closing failed.
    bool close();

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;  // a file descriptor, or a HANDLE
    int error_ = 0;
};

// The temporary file of one save, beside its target, named by nextTempPath(). While it lives
// it is held (an exclusive flock on POSIX, a handle that shares nothing but deletion on
// Windows), so removeIfAbandoned() tells it from the file of a save that was killed. It is
// removed unless committed.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool isOpen() const { return handle_ != kNoHandle; }
    int error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    // The new file gets the permissions of the file it replaces, where files carry their own.
    void keepPermissionsOf(const std::filesystem::path& target);
    // Writes all n bytes; `done` receives how many went in before a failure.
    bool write(const void* data, std::size_t n, std::size_t& done);
    // Flushes the file to disk and puts it in the place of target in one step, so target is
    // either the old file or the complete new one. Ok, or the step that failed (SyncFailed,
    // CloseFailed, RenameFailed) with error(); on failure the old file is untouched and the
    // temporary file goes when this object does.
    XmlStatus commit(const std::filesystem::path& target);

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::filesystem::path path_;
    std::intptr_t handle_ = kNoHandle;
    int error_ = 0;
    bool committed_ = false;
};

// Removes path, a temporary file left by some save to the same target, when no live save
// holds it and it is a regular file (not a folder or a link). Failing only means the leftover
// stays a little longer.
void removeIfAbandoned(const std::filesystem::path& path);

// This process's id, for temporary file names.
unsigned long processId();

// Tests: writes to temporary files fail, as on a full disk, once `bytes` more have gone in;
// SIZE_MAX (the start value) turns that off. Process-wide.
void failTempWritesAfter(std::size_t bytes);

// Shared by the backends (XmlTextFile.cpp):
// A fresh candidate name for a temporary file beside target, ".<target name>.tmp-<pid>-<n>".
std::filesystem::path nextTempPath(const std::filesystem::path& target);
// How many of the next n bytes a temporary file may take before failTempWritesAfter's
// failure; n when no failure is set.
std::size_t tempWriteAllowance(std::size_t n);

}  // namespace xml::fileio
