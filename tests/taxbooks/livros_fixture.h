#pragma once
// A small database for the fiscal-book parameter windows: two companies, histories, order and
// entry categories, ICMS group items, materials, DIEF codes and accounts, document models; the
// shared lookup dialogs; scripted modal runs and message boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "taxbooks/f_parametrolivros.h"
#include "taxbooks/f_parametrolivrosdetalhe.h"
#include "tests/support/janela_teste.h"

class Livros : public testsupport::JanelaTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list window, shown.
    TF_ParametroLivros* abre();
    // A saved header row of the company; its id.
    std::int64_t cabecalho(int empresa);
    std::int64_t conta(const std::string& sql);
    void exec(const std::string& sql) { f.connection().execute(sql); }
    // Runs `corpo` inside the editor opened by "Altera" on the row of the company, then leaves
    // it with "&Sair" answering "no" to the unsaved-changes question when it comes.
    void noEditor(int empresa, const std::function<void(TF_ParametroLivrosDetalhe&)>& corpo);
    // Clicks a button whose action may be refused (the silent stop after a message).
    static void clica(platform::ui::SpeedButton* b) {
        try {
            b->click();
        } catch (const platform::Abort&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << b->name() << ": " << e.what();
        }
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> mensagens() { return dialogs_->texts(); }

    TF_ParametroLivros* lista = nullptr;
    int a = 0, g = 0;
};
