#pragma once
// File-type filters given as "description|patterns|description|patterns||" (patterns
// separated by ';'), turned into the name filter Qt's file dialog reads.

#include <QString>

#include <filesystem>

// A path the user chose, as the file system takes it: from UTF-16 (on Windows a wide path,
// elsewhere UTF-8), so no name is lost to a narrow code page.
inline std::filesystem::path toFileSystemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// "pro(*.pro)|*.pro|All Files(*.*)|*.*||" gives "pro (*.pro);;All Files (*)". A description's
// own trailing "(...)" is replaced by the patterns, "*.*" (any file) becomes "*", a
// description without patterns is dropped, and an empty filter gives an empty string.
QString qtFileFilter(const QString& pairs);
