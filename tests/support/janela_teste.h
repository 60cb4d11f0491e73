#pragma once
// The set-up every window test shares: the fixture's database as the toolkit's "Data_Base"
// (user FISCAL), modal runs and dialogs scripted (a window or a question the test did not
// expect fails it), and the errors that escape an event handler collected in `erros`, as a
// user would read them. At the end every scripted action and answer must have been used.
// `AmbienteJanela` is the same set-up for a case of a table that opens a database of its own.
//
//     class Notas : public testsupport::JanelaTeste {
//         void SetUp() override { JanelaTeste::SetUp(); /* rows of the case */ }
//         void TearDown() override { if (lista) lista->free(); JanelaTeste::TearDown(); }
//     };
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripting.h"

namespace testsupport {

// The set-up itself, for a test whose table opens a database of its own per case: `Abre` when
// the case starts, `Fecha` (the checks of the end included) when it ends.
class AmbienteJanela {
public:
    void Abre() {
        f.connection().setUser("FISCAL");
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        platform::ui::modalScript().enabled = true;
        platform::ui::modalScript().watchdogMs = 10000;
        platform::ui::modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        platform::ui::application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
    }
    void Fecha() {
        EXPECT_EQ(platform::ui::pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogs_->pending(), 0u) << "dialog answers left unused";
        platform::ui::clearModalActions();
        platform::ui::application().setExceptionHandler(nullptr);
        platform::ui::application().processMessages();
        dataBase.reset();
    }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    platform::ui::ScopedScriptedDialogs dialogs_;
    std::vector<std::string> erros;
};

class JanelaTeste : public ::testing::Test, protected AmbienteJanela {
protected:
    void SetUp() override { Abre(); }
    void TearDown() override { Fecha(); }
};

} // namespace testsupport
