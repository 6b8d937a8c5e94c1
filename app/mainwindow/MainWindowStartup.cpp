#include "MainWindowStartup.h"

#include "ProfileStore.h"
#include "model/KeyboardConfiguration.h"

CVelaApp::Startup mainWindowStartup(KeyboardConfiguration& configuration, CVelaDlg::Commands commands,
                                    CVelaDlg::Options options) {
    CVelaApp::Startup startup;
    startup.prepareConfiguration = [&configuration] { configuration.buildKeyCatalogue(); };
    startup.runMainWindow = [&configuration, commands = std::move(commands), options](CVelaApp& app) {
        CVelaDlg window(configuration, app.resources(), app.services(), makeModelProfileStore(), options);
        window.setCommands(commands);
        window.exec();
    };
    return startup;
}
