#pragma once
// kx30ctl's commands: each opens the keyboard, does its one job and returns an exit code.
// Results go to stdout, errors to stderr in plain words.

#include <functional>
#include <string>

#include "CtlArgs.h"

namespace kx30ctl {

// Runs a parsed invocation (help and version included).
int run(const Invocation& invocation);

// The default backup of `write PROFILE`: PROFILE with "-backup" before its extension
// ("keys.pro" -> "keys-backup.pro"; "keys" -> "keys-backup.pro").
std::string defaultBackupPath(const std::string& profile);

// `wanted` when `taken` says it is free; else the first free of `wanted` with "-2", "-3", …
// before its extension ("keys-backup.pro" -> "keys-backup-2.pro"), so that a backup never
// replaces a file. Empty when none of the first 9999 is free.
std::string unusedBackupPath(const std::string& wanted, const std::function<bool(const std::string&)>& taken);

}  // namespace kx30ctl
