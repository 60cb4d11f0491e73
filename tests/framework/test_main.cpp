// The framework's tests run with one application object, offscreen, and the installation
// settings of a test installation.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "erpdb/packages.h"
#include "platform/ui/scripting.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto config = std::filesystem::temp_directory_path() / ("obrix_test_framework_" + std::to_string(getpid()) + ".conf");
    {
        std::ofstream out(config);
        out << "# test installation\n"
            << "SERVER NAME=TESTE\n"
            << "USER NAME=FISCAL\n"
            << "PASSWORD=abcd123\n"
            << "ROLE PASSWORD=ABCDEFGHIJKLMNOPQRSTUVWXYZ123\n";
    }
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
