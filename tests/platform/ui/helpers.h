#pragma once
// Shared pieces of the ui tests: every test runs with scripted dialogs and scripted
// modal runs; an unexpected dialog or modal window fails the test instead of waiting.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/ui.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::application();
        platform::ui::modalScript().enabled = true;
        platform::ui::modalScript().watchdogMs = 5000;
        platform::ui::modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        platform::ui::application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { errors.push_back(e.what()); });
    }
    void TearDown() override {
        EXPECT_EQ(platform::ui::pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogs_->pending(), 0u) << "dialog answers left unused";
        platform::ui::clearModalActions();
        platform::ui::application().setExceptionHandler(nullptr);
        platform::ui::application().processMessages();
    }
    platform::ui::ScriptedDialogService& dialogs() { return *dialogs_; }

    platform::ui::ScopedScriptedDialogs dialogs_;
    std::vector<std::string> errors;
};

} // namespace uitest
