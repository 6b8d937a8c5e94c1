#pragma once
// Replacing a file whole: the text goes to a temporary file beside it, which then takes the
// file's place in one step, so a crash mid-write leaves the previous file as it was. One
// backend per platform (FileReplacePosix.cpp, FileReplaceWin32.cpp).
#include <filesystem>
#include <string>

namespace kx30emu {

// Empty string on success, else why it failed; the old file is untouched then and the
// temporary file removed.
std::string replaceFile(const std::filesystem::path& file, const std::string& text);

}  // namespace kx30emu
