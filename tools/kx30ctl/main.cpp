// kx30ctl: the keyboard's configuration from the command line, for people and scripts.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "CtlArgs.h"
#include "CtlCommands.h"

namespace {

// The arguments as UTF-8. On Windows the narrow argv is in the ANSI code page, which cannot
// hold every file name, so they are taken from the wide command line instead.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        for (int i = 1; i < count; ++i) {
            const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string arg(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
            if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
            arg.resize(arg.size() - 1);  // the terminating zero
            args.push_back(std::move(arg));
        }
        ::LocalFree(wide);
        return args;
    }
#endif
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    // The firmware version text arrives in the locale's code set.
    std::setlocale(LC_ALL, "");
#ifdef _WIN32
    // What kx30ctl prints (paths among it) is UTF-8.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    const std::vector<std::string> args = utf8Arguments(argc, argv);
    const kx30ctl::ParseResult parsed = kx30ctl::parseArguments(args);
    if (!parsed.invocation) {
        std::fprintf(stderr, "kx30ctl: %s\nTry \"kx30ctl --help\".\n", parsed.error.c_str());
        return kx30ctl::kExitUsage;
    }
    return kx30ctl::run(*parsed.invocation);
}
