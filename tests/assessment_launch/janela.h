#pragma once
// The detail window of one period, opened from the period list on a small database: what the
// tests of the files group, the launch, closing and the reports share.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/fixture.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/janela_teste.h"

namespace obxtest {

namespace fs = std::filesystem;

// A user's click: what the handler raises goes to the application's error handler.
inline void clica(QWidget* b, const std::function<void()>& onClick) {
    platform::ui::dispatch(b, onClick);
}
inline void clica(platform::ui::SpeedButton* b) {
    clica(b, b->onClick);
}
inline void clica(platform::ui::Button* b) {
    clica(b, b->onClick);
}

// A stand-in generator's run as every generator window runs it: the launch's check before
// anything is written, then `bytes` at the path through the checked writer, recorded with the
// period (`daJanela`: what the window records itself) before the file takes its name.
inline void GeraComoJanela(const TParametrosGeracao& p, std::string_view bytes,
                           const std::function<void(const std::string&)>& daJanela = {}) {
    ConfereGeracao(p.Registro);
    platform::TextFileWriter arquivo(p.CaminhoArquivo);
    arquivo.writeRaw(bytes);
    ConcluiGeracao(p.Registro, arquivo, daJanela);
}

class JanelaDetalhe : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        pasta = fs::temp_directory_path() / ("obx_janela_" + std::to_string(::getpid()));
        fs::create_directories(pasta);
        LimpaGeradores();
        // The return-of-sales history every period of the fixture carries.
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EFD_GIA)"
            " VALUES (8, 'Devolução de venda', 'D', 0, 1)");
    }
    void TearDown() override {
        if (lista) lista->free();
        JanelaTeste::TearDown();
        LimpaGeradores();
        fs::remove_all(pasta);
    }

    std::int64_t periodo(const erpdb::AssessmentSpec& spec) {
        const auto id = f.assessment(spec);
        // Returns of sales adjusted without E110's credit reversal: no history needed to save.
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8,"
                               " DEVOLUCAO_SAIDA_CREDITO_E110 = 0 WHERE ID_APURACAO_ICMS = " +
                               std::to_string(id));
        return id;
    }

    // Opens the period in the detail window on the "Fechamento" tab, runs `passo` there and
    // leaves without saving what is still pending.
    void naJanela(std::int64_t id, const std::function<void(TF_ApuracaoIcmsIPIDetalhe&)>& passo) {
        using namespace platform::ui;
        if (!lista) {
            lista = Form::create<TF_ApuracaoIcmsIPI>();
            F_ApuracaoIcmsIPI = lista;
            lista->show();
            application().processMessages();
        } else {
            lista->QryEmpresa.close();
            lista->QryEmpresa.open();
        }
        const platform::Variant empresa = f.connection().selectValue(
            "SELECT CODIGO_EMPRESA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
            std::to_string(id));
        ASSERT_TRUE(lista->QryEmpresa.locate("CODIGO_EMPRESA", empresa));
        lista->MainTable->close();
        lista->MainTable->open();
        ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", platform::Variant(id)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabSheet4);
            passo(d);
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }

    std::string valor(const std::string& sql) { return f.connection().selectValue(sql).asString(); }
    std::string caminho(const std::string& nome) { return (pasta / nome).string(); }

    TF_ApuracaoIcmsIPI* lista = nullptr;
    fs::path pasta;
};

} // namespace obxtest
