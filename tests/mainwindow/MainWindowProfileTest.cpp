// Save and Open: what the file dialogs are asked, what reaches the profile store, and that a
// failure is told to the user and loses nothing.

#include "MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr QPoint kSave{80, 115};
constexpr QPoint kOpen{200, 115};

TEST_F(MainWindowTest, SaveAndOpenAskForProfilesAndPassThePathOn) {
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/some where/mine.pro"));
    // A name outside any narrow code page reaches the store whole.
    fakes.fileDialogs->queueAnswer(QString::fromUtf8("/tmp/配置 ü.pro"));
    click(kSave);
    click(kOpen);

    ASSERT_EQ(fakes.fileDialogs->requests().size(), 2u);
    for (const FakeFileDialogs::Request& request : fakes.fileDialogs->requests()) {
        EXPECT_EQ(request.filter, QStringLiteral("pro (*.pro);;All Files (*)"));
        EXPECT_EQ(request.defaultSuffix, QStringLiteral("pro"));
    }
    EXPECT_TRUE(fakes.fileDialogs->requests()[0].save);
    EXPECT_FALSE(fakes.fileDialogs->requests()[1].save);
    EXPECT_EQ(profiles->saved, (std::vector<std::filesystem::path>{"/tmp/some where/mine.pro"}));
    EXPECT_EQ(profiles->loaded, (std::vector<std::filesystem::path>{std::filesystem::path(u8"/tmp/配置 ü.pro")}));
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    EXPECT_EQ(window->wholeInvalidations, 2);
}

TEST_F(MainWindowTest, CancelledDialogsChangeNothingButStillRepaint) {
    click(kSave);  // nothing queued: cancelled
    click(kOpen);
    EXPECT_TRUE(profiles->saved.empty());
    EXPECT_TRUE(profiles->loaded.empty());
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
    EXPECT_EQ(window->wholeInvalidations, 2);
}

struct FailureCase {
    const char* language;
    QPoint button;
    const char* message;
};

class ProfileFailureTest : public MainWindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProfileFailureTest, IsToldInTheInterfaceLanguage) {
    configuration.language = GetParam().language;
    fakes.fileDialogs->queueAnswer(QStringLiteral("/tmp/x.pro"));
    profiles->answers.push_back({false, "refused", ProfileFailure::None, {}});
    click(GetParam().button);
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QString::fromUtf8(GetParam().message)}));
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Both, ProfileFailureTest,
                         ::testing::Values(FailureCase{"en-US", kSave, "Could not save the profile."},
                                           FailureCase{"zh-CN", kSave, "无法保存配置文件。"},
                                           FailureCase{"en-US", kOpen, "This file is not a valid profile."},
                                           FailureCase{"zh-CN", kOpen, "该文件不是有效的配置文件。"}));

// The same through the model's profile files.
class RealProfileTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        makeWindow(true, makeModelProfileStore());
        ASSERT_TRUE(folder.isValid());
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder;
};

TEST_F(RealProfileTest, SavedProfileOpensAgain) {
    configuration.kind[29][1] = static_cast<int>(KeyFunctionKind::Power);
    configuration.code[29][1] = 76;
    fakes.fileDialogs->queueAnswer(path("keys.pro"));
    click(kSave);
    fakes.messageBoxes->queueAnswer(true);  // "Clear All"
    click({300, 110});                      // Clear
    ASSERT_EQ(configuration.kind[29][1], 0);
    fakes.messageBoxes->queueSaveChoice(MessageBoxes::SaveChoice::Discard);  // the cleared keys
    fakes.fileDialogs->queueAnswer(path("keys.pro"));
    click(kOpen);
    EXPECT_EQ(configuration.kind[29][1], static_cast<int>(KeyFunctionKind::Power));
    EXPECT_EQ(configuration.code[29][1], 76);
    EXPECT_TRUE(fakes.messageBoxes->texts().empty());
}

TEST_F(RealProfileTest, FileThatIsNotAProfileIsRefusedAndTheConfigurationKept) {
    configuration.kind[5][0] = static_cast<int>(KeyFunctionKind::Power);
    configuration.code[5][0] = 75;
    QFile file(path("notes.pro"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list: milk, bread\n");
    file.close();
    fakes.messageBoxes->queueSaveChoice(MessageBoxes::SaveChoice::Discard);  // key 5, not saved
    fakes.fileDialogs->queueAnswer(path("notes.pro"));
    click(kOpen);
    EXPECT_EQ(fakes.messageBoxes->texts(), (std::vector<QString>{QStringLiteral("This file is not a valid profile.")}));
    EXPECT_EQ(configuration.kind[5][0], static_cast<int>(KeyFunctionKind::Power));
    EXPECT_EQ(configuration.code[5][0], 75);
}

// The system's reason comes with the file's path, so the user knows what to change.
TEST_F(RealProfileTest, ProfileThatCannotBeWrittenOrReadIsReportedWithTheSystemsReason) {
    fakes.fileDialogs->queueAnswer(path("no such folder/keys.pro"));
    click(kSave);
    fakes.fileDialogs->queueAnswer(path("missing.pro"));
    click(kOpen);
    const std::vector<QString>& texts = fakes.messageBoxes->texts();
    ASSERT_EQ(texts.size(), 2u);
    // The system's own words (the platform's text for "no such file") on the third line.
    const auto expectTold = [](const QString& text, const char* first, const QString& file) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << text.toStdString();
        EXPECT_EQ(lines[0], QString::fromLatin1(first));
        EXPECT_EQ(lines[1], QDir::toNativeSeparators(file));
        EXPECT_FALSE(lines[2].trimmed().isEmpty());
    };
    expectTold(texts[0], "Could not save the profile.", path("no such folder/keys.pro"));
    expectTold(texts[1], "Could not open the profile:", path("missing.pro"));
}

}  // namespace
