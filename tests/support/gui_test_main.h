#pragma once
// The main of the window tests: one application object (offscreen unless the environment
// says otherwise), the installation settings of a test installation written to a
// temporary file named by OBRIX_CONFIG, the database packages registered, and modal runs
// scripted (a window left waiting fails its test after 10 s).
#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "erpdb/packages.h"
#include "platform/ui/scripting.h"

namespace testsupport {

// Runs every test with the settings `configuracao`, written to a temporary file whose
// name begins with `prefixo`; the file is removed afterwards. Returns the tests' exit code.
inline int RodaTestesDeJanelas(int argc, char** argv, std::string_view prefixo,
                               std::string_view configuracao) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto config =
        std::filesystem::temp_directory_path() / (std::string(prefixo) + std::to_string(getpid()) + ".conf");
    std::ofstream(config) << configuracao;
    setenv("OBRIX_CONFIG", config.c_str(), 1);
    QApplication app(argc, argv);
    erpdb::registerPackages();
    platform::ui::modalScript().enabled = true;
    platform::ui::modalScript().watchdogMs = 10000;
    platform::ui::modalScript().onFailure = [](const std::string& problem) { ADD_FAILURE() << problem; };
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::filesystem::remove(config);
    return rc;
}

} // namespace testsupport
