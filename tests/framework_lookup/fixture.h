#pragma once
// An in-memory ERP database reachable as "Data_Base", scripted dialogs and modal runs:
// an unexpected dialog or modal window fails the test instead of waiting for a user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "erpdb/schema.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        conexao = erpdb::openMemoryDatabase();
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(conexao.get());
        platform::ui::modalScript().enabled = true;
        dialogos->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        platform::ui::application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
    }
    void TearDown() override {
        EXPECT_EQ(platform::ui::pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogos->pending(), 0u) << "dialog answers left unused";
        platform::ui::clearModalActions();
        platform::ui::application().setExceptionHandler(nullptr);
        platform::ui::application().processMessages();
        dataBase.reset();
    }

    // A company row (code, legal name, state registration).
    void empresa(int codigo, const std::string& razao, const std::string& inscricao = "ISENTO") {
        platform::db::Params p;
        p.add("c").setAsInteger(codigo);
        p.add("r").setAsString(razao);
        p.add("i").setAsString(inscricao);
        conexao->execute("INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA, CGC, UF, "
                         "INSCRICAO_ESTADUAL) "
                         "VALUES (:c, :r, 'J', '11222333000181', 'SP', :i)",
                         p);
    }

    std::unique_ptr<platform::db::Connection> conexao;
    std::unique_ptr<platform::db::Database> dataBase;
    platform::ui::ScopedScriptedDialogs dialogos;
    std::vector<std::string> erros;
};
