#include "QtTestEnvironment.h"

#include <QApplication>
#include <QResource>

#include "shell/SkinResources.h"

namespace kx30test {

namespace {
std::unique_ptr<SkinResources> gSkin;
}  // namespace

QtTestEnvironment::QtTestEnvironment(Options options) : options_(options) {}

QtTestEnvironment::~QtTestEnvironment() = default;

void QtTestEnvironment::SetUp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(options_.name), nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(options_.quitOnLastWindowClosed);
    if (options_.skinBundle) {
        ASSERT_TRUE(QResource::registerResource(QString::fromUtf8(options_.skinBundle))) << options_.skinBundle;
        gSkin = std::make_unique<SkinResources>();
        gSkin->loadBitmaps();
    }
}

void QtTestEnvironment::TearDown() {
    gSkin.reset();
    app_.reset();
}

SkinResources& QtTestEnvironment::skin() { return *gSkin; }

}  // namespace kx30test
