// The lookup tests run offscreen on one application object with the database packages
// registered.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "erpdb/packages.h"
#include "platform/ui/scripting.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    erpdb::registerPackages();
    platform::ui::modalScript().watchdogMs = 10000;
    platform::ui::modalScript().onFailure = [](const std::string& problem) { ADD_FAILURE() << problem; };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
