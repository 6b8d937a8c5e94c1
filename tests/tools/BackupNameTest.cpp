// kx30ctl write's backup name: a file that exists is never the backup; the next free name with
// -2, -3, … before the extension is.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/kx30ctl/CtlCommands.h"

namespace {

TEST(BackupName, TakesTheFirstFreeNameBeforeTheExtension) {
    const struct {
        const char* what;
        std::string wanted;
        std::set<std::string> taken;
        std::string chosen;
    } cases[] = {
        {"free", "dir/keys-backup.pro", {}, "dir/keys-backup.pro"},
        {"taken once", "dir/keys-backup.pro", {"dir/keys-backup.pro"}, "dir/keys-backup-2.pro"},
        {"a gap is filled", "keys-backup.pro", {"keys-backup.pro", "keys-backup-2.pro", "keys-backup-4.pro"},
         "keys-backup-3.pro"},
        {"no extension", "undo", {"undo"}, "undo-2"},
        {"a dot in a folder is no extension", "a.b/undo", {"a.b/undo"}, "a.b/undo-2"},
        {"a name beginning with a dot", "dir/.pro", {"dir/.pro"}, "dir/.pro-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kx30ctl::unusedBackupPath(c.wanted, [&](const std::string& p) { return c.taken.contains(p); }),
                  c.chosen)
            << c.what;
    }
    EXPECT_EQ(kx30ctl::unusedBackupPath("k.pro", [](const std::string&) { return true; }), "");
}

}  // namespace
