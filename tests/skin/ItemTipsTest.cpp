// Every clickable item of every window's table has a tooltip in both languages: the hot areas,
// buttons, tabs, icons and keys (labels are not clicked, and list rows show their own texts).

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "backlight/BacklightItems.h"
#include "keymap/KeyMapItems.h"
#include "mainwindow/MainWindowItems.h"
#include "transfer/FirmwareItems.h"
#include "transfer/ProgressItems.h"

namespace {

struct Table {
    const char* name;
    std::span<const SkinItem> items;
};

const Table kTables[] = {
    {"MainWindow", kMainWindowItems}, {"KeyMap", kKeyMapItems},   {"Backlight", kBacklightItems},
    {"Firmware", kFirmwareItems},     {"Progress", kProgressItems},
};

bool clickable(const SkinItem& item) { return item.id > 0 && !item.textOnly && !item.listRow; }

// Whether `text` holds a Chinese character (UTF-8 lead bytes of U+4E00..U+9FFF: E4..E9).
bool hasChinese(const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        if (*c >= 0xE4 && *c <= 0xE9)
            return true;
    return false;
}

class ItemTips : public ::testing::TestWithParam<Table> {};

TEST_P(ItemTips, EveryClickableItemHasBothTips) {
    int checked = 0;
    for (const SkinItem& item : GetParam().items) {
        if (!clickable(item))
            continue;
        ++checked;
        SCOPED_TRACE("item id " + std::to_string(item.id));
        ASSERT_NE(item.tip.zhCN, nullptr);
        ASSERT_NE(item.tip.enUS, nullptr);
        EXPECT_TRUE(hasChinese(item.tip.zhCN)) << item.tip.zhCN;
        EXPECT_FALSE(hasChinese(item.tip.enUS)) << item.tip.enUS;
        EXPECT_GE(std::string(item.tip.enUS).size(), 2u);
    }
    EXPECT_GT(checked, 0) << "the table has no clickable item";
}

INSTANTIATE_TEST_SUITE_P(Windows, ItemTips, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table>& table) { return std::string(table.param.name); });

}  // namespace
