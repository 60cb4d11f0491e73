// The report and export windows' tests: one application object, offscreen, scripted
// modal runs.
#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "erpdb/packages.h"
#include "platform/ui/scripting.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The installation's settings of the printed reports (read once, before any report).
    const auto config = std::filesystem::temp_directory_path() / ("obx_printbase_" + std::to_string(getpid()) + ".conf");
    std::ofstream(config) << "# test settings\nFOOTER CAPTION=Rodapé de teste\n";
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
