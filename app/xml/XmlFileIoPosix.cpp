// The text-file layer on POSIX: file descriptors, an exclusive flock on a save's temporary
// file, fsync of the file and of its folder, and rename over the target.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Utf.h"
#include "XmlFileIo.h"

namespace xml::fileio {
namespace {

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

// Whether fd, held under an exclusive lock, is still the file that path names (a sweep may
// have removed the name and another save created it anew).
bool sameFile(int fd, const std::filesystem::path& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
           named.st_dev == held.st_dev;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

// strerror speaks the locale's language; its text is taken as UTF-8, as the locale's usually is.
std::u16string errorMessage(int code) { return utf::utf8ToUtf16(std::strerror(code)); }

int fileTooLargeError() { return EFBIG; }

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

InputFile::InputFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        error_ = errno;
    else
        handle_ = fd;
}

InputFile::~InputFile() {
    if (isOpen()) ::close(fdOf(handle_));
}

bool InputFile::size(std::size_t& bytes) {
    struct stat st {};
    if (::fstat(fdOf(handle_), &st) != 0) {
        error_ = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    bytes = std::size_t(st.st_size);
    return true;
}

long long InputFile::read(void* buffer, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fdOf(handle_), static_cast<char*>(buffer) + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return -1;
        }
        if (r == 0) break;
        got += std::size_t(r);
    }
    return static_cast<long long>(got);
}

bool InputFile::close() {
    const int fd = fdOf(handle_);
    handle_ = kNoHandle;
    if (::close(fd) == 0) return true;
    error_ = errno;
    return false;
}

TempFile::TempFile(const std::filesystem::path& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = nextTempPath(target);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = errno;
            if (error_ != EEXIST) break;
            continue;
        }
        // The lock marks the file as in use; it is taken without waiting (a sweep holds a lock
        // only for the moment of its check). Without flock support the file is simply unlocked,
        // and no sweep can lock it either.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ? errno != EWOULDBLOCK && errno != EINTR : sameFile(fd, path_)) {
            handle_ = fd;
            return;
        }
        // Another save's sweep took the file between its creation and the lock: a new name.
        ::close(fd);
        error_ = EEXIST;
    }
    path_.clear();
}

TempFile::~TempFile() {
    if (isOpen()) ::close(fdOf(handle_));
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

void TempFile::keepPermissionsOf(const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fdOf(handle_), old.st_mode & 07777);
}

bool TempFile::write(const void* data, std::size_t n, std::size_t& done) {
    done = 0;
    const std::size_t allowed = tempWriteAllowance(n);
    while (done < allowed) {
        const ssize_t r = ::write(fdOf(handle_), static_cast<const char*>(data) + done, allowed - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            error_ = errno ? errno : EIO;
            return false;
        }
        done += std::size_t(r);
    }
    if (done == n) return true;
    error_ = ENOSPC;
    return false;
}

XmlStatus TempFile::commit(const std::filesystem::path& target) {
    const int fd = fdOf(handle_);
    if (::fsync(fd) != 0) {
        error_ = errno;
        return XmlStatus::SyncFailed;
    }
    handle_ = kNoHandle;
    if (::close(fd) != 0) {
        error_ = errno;
        return XmlStatus::CloseFailed;
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        error_ = errno;
        return XmlStatus::RenameFailed;
    }
    committed_ = true;
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dfd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return XmlStatus::Ok;
}

void removeIfAbandoned(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace xml::fileio
