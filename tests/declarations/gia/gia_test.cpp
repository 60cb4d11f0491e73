// The GIA window and its three layouts on a small month: the São Paulo file record by record
// against the layout's positions, the Mato Grosso do Sul lines, the Mato Grosso document read
// by an XML parser, the refusals (nothing reaches the file's name), the window's controls and
// the launch's entries.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "declarations/gia/u_exportacaonovagia.h"
#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "erpdb/schema.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/core/textfile.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/banco_demo.h"
#include "tests/support/sqlcatalog_check.h"

using namespace platform::ui;
using platform::DateTime;
namespace fs = std::filesystem;

namespace {

// The São Paulo layout: record, field, first position (1-based), width.
struct Campo {
    std::string registro, campo;
    int inicio, largura;
};
const std::vector<Campo> kLayoutSP = {
    {"01", "CR", 1, 2},
    {"01", "TIPODOCTO", 3, 2},
    {"01", "DATAGERACAO", 5, 8},
    {"01", "HORAGERACAO", 13, 6},
    {"01", "VERSAOFRONTEND", 19, 4},
    {"01", "VERSAOPREF", 23, 4},
    {"01", "Q05", 27, 4},
    {"05", "CR", 1, 2},
    {"05", "IE", 3, 12},
    {"05", "CNPJ", 15, 14},
    {"05", "CNAE", 29, 7},
    {"05", "REGTRIB", 36, 2},
    {"05", "REFGIA", 38, 6},
    {"05", "REFINICIAL", 44, 6},
    {"05", "TIPO", 50, 2},
    {"05", "MOVIMENTO", 52, 1},
    {"05", "TRANSMITIDA", 53, 1},
    {"05", "SALDOCREDPERIODOANT", 54, 15},
    {"05", "SALDOCREDPERIODOANTST", 69, 15},
    {"05", "ORIGEMSOFTWARE", 84, 14},
    {"05", "ORIGEMPREDIG", 98, 1},
    {"05", "ICMSFIXPER", 99, 15},
    {"05", "CHAVEINTERNA", 114, 32},
    {"05", "Q07", 146, 4},
    {"05", "Q10", 150, 4},
    {"05", "Q20", 154, 4},
    {"05", "Q30", 158, 4},
    {"05", "Q31", 162, 4},
    {"10", "CR", 1, 2},
    {"10", "CFOP", 3, 6},
    {"10", "VALOR_CONTABIL", 9, 15},
    {"10", "BASE_CALCULO", 24, 15},
    {"10", "IMPOSTO", 39, 15},
    {"10", "ISENTA", 54, 15},
    {"10", "OUTRAS", 69, 15},
    {"10", "IMPOSTO_RETIDO_ST", 84, 15},
    {"10", "IMP_RET_SUBSTITUTO_ST", 99, 15},
    {"10", "IMP_RET_SUBSTITUIDO", 114, 15},
    {"10", "OUTROS_IMPOSTOS", 129, 15},
    {"10", "Q14", 144, 4},
    {"14", "CR", 1, 2},
    {"14", "UF", 3, 2},
    {"14", "VALOR_CONTABIL_1", 5, 15},
    {"14", "BASE_CALCULO_1", 20, 15},
    {"14", "VALOR_CONTABIL_2", 35, 15},
    {"14", "BASE_CALCULO_2", 50, 15},
    {"14", "IMPOSTOS", 65, 15},
    {"14", "OUTRAS", 80, 15},
    {"14", "ICMS_COBRADO_ST", 95, 15},
    {"14", "PETROLEO_ENERGIA", 110, 15},
    {"14", "OUTROS_PRODUTOS", 125, 15},
    {"14", "BENEF", 140, 1},
    {"14", "Q18", 141, 4},
    {"18", "CR", 1, 2},
    {"18", "NF", 3, 6},
    {"18", "DATA", 9, 8},
    {"18", "VALOR", 17, 15},
    {"18", "CNPJ_DEST", 32, 14},
    {"18", "MUNICIPIO_DEST", 46, 5},
    {"20", "CR", 1, 2},
    {"20", "CODIGO_SUBITEM", 3, 5},
    {"20", "VALOR", 8, 15},
    {"20", "PROPRIA_OU_ST", 23, 1},
    {"20", "FLEGAL", 24, 100},
    {"20", "OCORRENCIA", 124, 300},
    {"20", "Q25", 424, 4},
    {"20", "Q26", 428, 4},
    {"20", "Q27", 432, 4},
    {"20", "Q28", 436, 4},
    {"25", "CR", 1, 2},
    {"25", "IE", 3, 12},
    {"25", "NOTA_FISCAL", 15, 6},
    {"25", "VALOR", 21, 15},
    {"30", "CR", 1, 2},
    {"30", "COD_DIP", 3, 2},
    {"30", "MUNICIPIO", 5, 5},
    {"30", "VALOR", 10, 15},
    {"31", "CR", 1, 2},
    {"31", "RE", 3, 15},
};

// The Mato Grosso do Sul layout after the 18-character prefix.
const std::vector<Campo> kLayoutMS = {
    {"*", "Contrib_InscEstad", 1, 9},
    {"*", "Gia_AnoRef", 10, 4},
    {"*", "Gia_MesIRef", 14, 2},
    {"*", "Gia_MesFRef", 16, 2},
    {"*", "TipoGia_Codigo", 18, 1},
    {"*", "Gia_TipoNumero", 19, 2},
    {"00", "Gia_TipoGiaSubstituta", 21, 1},
    {"00", "Gia_AnoSubstituida", 22, 4},
    {"00", "Gia_MesISubstituida", 26, 2},
    {"00", "Gia_MesFSubstituida", 28, 2},
    {"00", "Gia_TipoGiaSubstituida", 30, 1},
    {"00", "Gia_FormaEntrSubstituida", 31, 1},
    {"00", "Gia_AnoMudanca", 32, 4},
    {"00", "Gia_MesMudanca", 36, 2},
    {"00", "Justif_Codigo", 38, 1},
    {"01", "Cfop_Codigo", 21, 4},
    {"01", "CargaTribLiquida", 25, 5},
    {"01", "UF_Sigla", 30, 2},
    {"01", "ValorContabil", 32, 15},
    {"01", "BaseCalcIntegral", 47, 15},
    {"01", "Imposto", 62, 15},
    {"01", "IsentaNaoTributada", 77, 15},
    {"01", "Outras", 92, 15},
    {"01", "BaseCalcSubstTrib", 107, 15},
    {"01", "ImpostoRetidoSubstTrib", 122, 15},
    {"02", "SaidPrestDebImposto", 21, 15},
    {"02", "OutrosDeb", 36, 15},
    {"02", "EstornoCredSaidBCeCP", 51, 15},
    {"02", "EstornoCred", 66, 15},
    {"02", "TotalDeb", 81, 15},
    {"02", "EntrAquisCredImposto", 96, 15},
    {"02", "SaldoCredorExAnterior", 111, 15},
    {"02", "OutrosCred", 126, 15},
    {"02", "EstornoDeb", 141, 15},
    {"02", "TotalCred", 156, 15},
    {"02", "SaldoDevedor", 171, 15},
    {"02", "SaldoCredor", 186, 15},
    {"02", "Deducoes", 201, 15},
    {"02", "ImpostoRecolher", 216, 15},
    {"02", "SaldoCredorTransportar", 231, 15},
    {"02", "SaldoCredorTransferir", 246, 15},
    {"04", "AliquotaX", 21, 5},
    {"04", "AliquotaY", 26, 5},
    {"04", "BaseCalculoX", 31, 15},
    {"04", "BaseCalculoY", 46, 15},
    {"04", "ICMSApuradoX", 61, 15},
    {"04", "ICMSApuradoY", 76, 15},
    {"51", "Credito_Codigo", 21, 2},
    {"51", "Valor", 23, 15},
};
// The width of each record of the São Paulo file.
const std::map<std::string, int> kComprimentoSP = {{"01", 30},  {"05", 165}, {"10", 147},
                                                   {"14", 144}, {"18", 50},  {"20", 439},
                                                   {"25", 35},  {"30", 24},  {"31", 17}};
const std::map<std::string, int> kComprimentoMS = {{"00", 38},  {"01", 136}, {"02", 260},
                                                   {"03", 155}, {"04", 90},  {"51", 37}};

std::string Campo_(const std::vector<Campo>& layout, const std::string& linha, const std::string& registro,
                   const std::string& campo) {
    for (const auto& c : layout)
        if ((c.registro == registro || c.registro == "*") && c.campo == campo) {
            if (static_cast<int>(linha.size()) < c.inicio - 1 + c.largura) return "<curta>";
            return linha.substr(static_cast<std::size_t>(c.inicio - 1), static_cast<std::size_t>(c.largura));
        }
    ADD_FAILURE() << "campo desconhecido " << registro << "/" << campo;
    return {};
}

std::string Valor15(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%015lld", static_cast<long long>(v * 100 + (v >= 0 ? 0.5 : -0.5)));
    return b;
}

// The lines of a file as its Windows-1252 bytes (one byte a character), CR LF split off (each
// line must end with one).
std::vector<std::string> Linhas(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < all.size()) {
        const auto e = all.find("\r\n", i);
        if (e == std::string::npos) {
            ADD_FAILURE() << "linha sem CR LF no fim do arquivo";
            out.push_back(all.substr(i));
            break;
        }
        out.push_back(all.substr(i, e - i));
        i = e + 2;
    }
    return out;
}

class GIA : public ::testing::Test {
protected:
    void SetUp() override {
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        dialogs_->autoConfirmOk();
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        modalScript().enabled = true;
        modalScript().watchdogMs = 10000;
        modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dir = fs::temp_directory_path() / ("gia_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        for (auto [uf, gia] : std::vector<std::pair<const char*, const char*>>{{"SP", "26"},
                                                                               {"RJ", "22"},
                                                                               {"AM", "04"},
                                                                               {"MG", "14"},
                                                                               {"MS", "28"},
                                                                               {"MT", "13"},
                                                                               {"PR", "17"}})
            exec(std::string(
                     "INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA, CODIGO_REGIAO_UF) VALUES ('") +
                 uf + "', '" + uf + "', '" + gia + "', 'DE')");
    }
    void TearDown() override {
        clearModalActions();
        application().processMessages();
        dataBase.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void exec(const std::string& sql) { f.connection().execute(sql); }
    std::int64_t valor(const std::string& sql) { return f.connection().selectValue(sql).asInt64(); }
    std::int64_t saida(std::int64_t nf) {
        return valor("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                     std::to_string(nf));
    }
    std::int64_t historico(int id, const std::string& tipo, int estorno, int subitem,
                           const std::string& descricao, const std::string& legal = {}, int efdGia = 1,
                           int dief = 0) {
        exec("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, "
             "DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EFD_GIA, DIEF) VALUES (" +
             std::to_string(id) + ", '" + descricao + "', " + std::to_string(subitem) + ", '" + legal +
             "', '" + tipo + "', " + std::to_string(estorno) + ", " + std::to_string(efdGia) + ", " +
             std::to_string(dief) + ")");
        return id;
    }
    std::int64_t item(std::int64_t idApuracao, std::int64_t hist, double v) {
        const auto id = ++ultimoItem;
        exec("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
             "ID_HISTORICO_ICMS, VALOR) "
             "VALUES (" +
             std::to_string(id) + ", " + std::to_string(idApuracao) + ", " + std::to_string(hist) + ", " +
             std::to_string(v) + ")");
        return id;
    }
    // The São Paulo month: interstate sales to RJ and to the free-trade zone of Manaus, a local
    // sale, a purchase from MG, a cancelled sale, a CT-e begun in São Paulo, two adjustment
    // items (one with reimbursements, one of code ending in 99 with line breaks) and an export.
    void MesSaoPaulo() {
        sp = f.company({.razaoSocial = "Alfa Paulista Ltda",
                        .cnpj = "11222333000181",
                        .inscricaoEstadual = "110.042.490.114",
                        .uf = "SP",
                        .cep = "01310-100",
                        .cidade = "São Paulo"});
        exec("UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = '10000' WHERE NOME = 'São Paulo'");
        exec("UPDATE OBRIX_FIS.EMPRESA SET VERSAO_FRONT_END = '2.00', VERSAO_PREF = '0200' WHERE "
             "CODIGO_EMPRESA = " +
             std::to_string(sp));
        rj = f.participant({.nome = "Cliente Carioca",
                            .uf = "RJ",
                            .cep = "20010-000",
                            .cidade = "Rio de Janeiro",
                            .codigoMunicipioIbge = "3304557"});
        am = f.participant({.nome = "Cliente Manauara",
                            .cpfCnpj = "04.252.011/0001-10",
                            .uf = "AM",
                            .cep = "69005-000",
                            .cidade = "Manaus",
                            .codigoMunicipioIbge = "1302603"});
        exec("UPDATE OBRIX_VEN.ENTIDADE SET CODIGO_DOMICILIO_TRIBUTARIO = 255 WHERE ID_ENTIDADE = " +
             std::to_string(am));
        mg = f.participant({.nome = "Fornecedor Mineiro",
                            .uf = "MG",
                            .cep = "30110-000",
                            .cidade = "Belo Horizonte",
                            .codigoMunicipioIbge = "3106200"});
        local = f.participant({.nome = "Cliente Paulista"});
        const auto dia = DateTime::fromCivil(2024, 11, 10);
        f.document({.empresa = sp,
                    .participante = rj,
                    .documento = "1001",
                    .emissao = dia,
                    .itens = {{.quantidade = 10, .valorUnitario = 100, .cfop = 6102, .aliquotaIcms = 12},
                              {.quantidade = 5, .valorUnitario = 20, .cfop = 6102, .aliquotaIcms = 12}}});
        zfm =
            f.document({.empresa = sp,
                        .participante = am,
                        .documento = "1002",
                        .emissao = dia,
                        .itens = {{.quantidade = 1, .valorUnitario = 500, .cfop = 6109, .cstIcms = "040"}}});
        f.document({.empresa = sp,
                    .participante = local,
                    .documento = "1003",
                    .emissao = dia,
                    .itens = {{.quantidade = 2, .valorUnitario = 50, .cfop = 5102}}});
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = mg,
                    .documento = "77",
                    .emissao = dia,
                    .itens = {{.quantidade = 3, .valorUnitario = 100, .cfop = 2102, .aliquotaIcms = 12}}});
        f.document({.empresa = sp,
                    .participante = rj,
                    .documento = "1004",
                    .emissao = dia,
                    .situacaoNfe = "C",
                    .itens = {{.quantidade = 1, .valorUnitario = 999, .cfop = 6102}}});
        const auto cte = f.document({.empresa = sp,
                                     .participante = rj,
                                     .modelo = "57",
                                     .documento = "501",
                                     .emissao = dia,
                                     .itens = {{.quantidade = 1, .valorUnitario = 800, .cfop = 5353}}});
        const auto cidade = valor("SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE NOME = 'São Paulo'");
        exec("INSERT INTO OBRIX_FIS.CTE (ID_CTE, SEQUENCIAL_NOTA_SAIDA, ID_CIDADE_INICIO_PRESTACAO, "
             "VALOR_TOTAL) VALUES (1, " +
             std::to_string(saida(cte)) + ", " + std::to_string(cidade) + ", 800)");
        apuracao = f.assessment({.empresa = sp, .ano = 2024, .mes = 11, .fechada = true});
        historico(10, "C", 0, 218, "Ressarcimento de ST");
        historico(11, "C", 0, 799, "Outros créditos diversos", "Art. 1º\r\nlinha 2");
        historico(12, "D", 0, 299, "Outros débitos", "", 1, 1);
        const auto i1 = item(apuracao, 10, 150);
        item(apuracao, 11, 40.5);
        item(apuracao, 12, 12);
        exec("INSERT INTO OBRIX_FIS.RESSARCIMENTO (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, TIPO_TABELA, IE, "
             "NOTA_FISCAL, VALOR) "
             "VALUES (1, " +
             std::to_string(i1) + ", 'Q25', '001.234.567', '4321', 100)");
        exec("INSERT INTO OBRIX_FIS.RESSARCIMENTO (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, TIPO_TABELA, IE, "
             "NOTA_FISCAL, VALOR) "
             "VALUES (2, " +
             std::to_string(i1) + ", 'Q25', '001.234.568', '4322', 50)");
        // An export through the order of the local sale's note.
        const auto nfExp = f.document({.empresa = sp,
                                       .participante = local,
                                       .documento = "1005",
                                       .emissao = dia,
                                       .itens = {{.quantidade = 1, .valorUnitario = 10, .cfop = 5501}}});
        exec("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 900 WHERE SEQUENCIAL_NOTA_SAIDA = " +
             std::to_string(saida(nfExp)));
        exec("INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_RE, DATA_BL) VALUES (1, " +
             std::to_string(sp) + ", '24/1234567-001', TO_DATE('20/11/2024', 'DD/MM/YYYY'))");
        exec("INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, SEQUENCIAL_PEDIDO) VALUES (1, 1, "
             "900)");
    }
    // Runs a window of the class on the company and the month, not shown (the launch's way for
    // São Paulo) or with a script for its modal showing.
    template <class T> T* janela(int empresa, const fs::path& arquivo) {
        T* w = Form::create<T>();
        w->v_empresa = empresa;
        w->v_data_inicial = DateTime::fromCivil(2024, 11, 1);
        w->v_data_final = DateTime::fromCivil(2024, 11, 30);
        w->v_arquivo = arquivo.string();
        abertas.emplace_back(w);
        return w;
    }
    // The São Paulo window of one layout on the company's month: 0200, or 0210 with the month's
    // assessment.
    TF_ExportacaoNovaGIA* janelaDoLayout(bool v0210, const fs::path& arquivo) {
        if (!v0210) return janela<TF_ExportacaoNovaGIA>(sp, arquivo);
        auto* w = janela<TF_ExportacaoNovaGIA0210>(sp, arquivo);
        w->v_id_apuracao = static_cast<int>(apuracao);
        return w;
    }
    // The lines of the file the layout's window writes for the company's month.
    std::vector<std::string> linhasDoLayout(bool v0210) {
        const fs::path arq = dir / (v0210 ? "g0210.txt" : "g0200.txt");
        janelaDoLayout(v0210, arq)->B_VisualizaClick();
        return Linhas(arq);
    }
    std::string erroDe(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    fs::path dir;
    int sp = 0;
    std::int64_t rj = 0, am = 0, mg = 0, local = 0, zfm = 0, apuracao = 0, ultimoItem = 100;
    struct Libera {
        void operator()(Form* w) const { w->free(); }
    };
    std::vector<std::unique_ptr<Form, Libera>> abertas;
};

TEST_F(GIA, EveryStatementTranslates) {
    obxtest::expectCatalogTranslates(giaSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(giaSql());
}

TEST_F(GIA, SaoPauloFileHoldsEveryRecordAtItsPositions) {
    MesSaoPaulo();
    const fs::path arq = dir / "NOVAGIA-11.txt";
    auto* w = janela<TF_ExportacaoNovaGIA>(sp, arq);
    w->B_VisualizaClick();
    EXPECT_TRUE(w->ArquivoGerado);
    ASSERT_NE(dialogs_->last(), nullptr);
    EXPECT_EQ(dialogs_->last()->text, "Processamento Concluído!");

    const auto l = Linhas(arq);
    std::vector<std::string> tipos;
    for (const auto& x : l)
        tipos.push_back(x.substr(0, 2));
    EXPECT_EQ(tipos, (std::vector<std::string>{"01", "05", "10", "14", "10", "10", "10", "10", "14", "10",
                                               "14", "18", "20", "25", "25", "20", "20", "30", "31"}));
    for (const auto& x : l)
        EXPECT_EQ(static_cast<int>(x.size()), kComprimentoSP.at(x.substr(0, 2))) << x;
    auto c = [&](std::size_t i, const std::string& campo) {
        return Campo_(kLayoutSP, l.at(i), l.at(i).substr(0, 2), campo);
    };

    EXPECT_EQ(c(0, "VERSAOFRONTEND"), "0200");
    EXPECT_EQ(c(0, "VERSAOPREF"), "0200");
    EXPECT_EQ(c(0, "Q05"), "0001");
    EXPECT_EQ(c(1, "IE"), "110042490114");
    EXPECT_EQ(c(1, "CNPJ"), "11222333000181");
    EXPECT_EQ(c(1, "REFGIA"), "202411");
    EXPECT_EQ(c(1, "ORIGEMSOFTWARE"), "11222333000181");
    EXPECT_EQ(c(1, "Q10"), "0006");
    EXPECT_EQ(c(1, "Q20"), "0003");
    EXPECT_EQ(c(1, "Q30"), "0001");
    EXPECT_EQ(c(1, "Q31"), "0001");

    // 2102 from MG, then the outgoing CFOP keys; 6102 (RJ) and 6109 (AM, free-trade zone).
    EXPECT_EQ(c(2, "CFOP"), "210200");
    EXPECT_EQ(c(2, "VALOR_CONTABIL"), Valor15(300));
    EXPECT_EQ(c(2, "IMPOSTO"), Valor15(36));
    EXPECT_EQ(c(2, "Q14"), "0001");
    EXPECT_EQ(c(3, "UF"), "14");
    EXPECT_EQ(c(3, "VALOR_CONTABIL_1"), c(2, "VALOR_CONTABIL")); // the interstate detail adds up to its line
    EXPECT_EQ(c(3, "BENEF"), "0");
    EXPECT_EQ(c(4, "CFOP"), "510200");
    EXPECT_EQ(c(4, "Q14"), "0000");
    EXPECT_EQ(c(5, "CFOP"), "535300");
    EXPECT_EQ(c(6, "CFOP"), "550100");
    EXPECT_EQ(c(7, "CFOP"), "610200");
    EXPECT_EQ(c(7, "VALOR_CONTABIL"), Valor15(1100)); // the cancelled note stays out
    EXPECT_EQ(c(7, "Q14"), "0001");
    EXPECT_EQ(c(8, "UF"), "22");
    EXPECT_EQ(c(8, "VALOR_CONTABIL_1"), Valor15(1100));
    EXPECT_EQ(c(8, "IMPOSTOS"), Valor15(132));
    EXPECT_EQ(c(8, "Q18"), "0000");
    EXPECT_EQ(c(9, "CFOP"), "610900");
    EXPECT_EQ(c(9, "ISENTA"), Valor15(500));
    EXPECT_EQ(c(10, "UF"), "04");
    EXPECT_EQ(c(10, "BENEF"), "1");
    EXPECT_EQ(c(10, "Q18"), "0001");
    EXPECT_EQ(c(11, "NF"), "001002");
    EXPECT_EQ(c(11, "DATA"), "20241110");
    EXPECT_EQ(c(11, "VALOR"), Valor15(500));
    EXPECT_EQ(c(11, "CNPJ_DEST"), "04252011000110");
    EXPECT_EQ(c(11, "MUNICIPIO_DEST"), "00255");

    EXPECT_EQ(c(12, "CODIGO_SUBITEM"), "00218");
    EXPECT_EQ(c(12, "VALOR"), Valor15(150));
    EXPECT_EQ(c(12, "PROPRIA_OU_ST"), "0");
    EXPECT_EQ(c(12, "FLEGAL"), std::string(100, ' '));
    EXPECT_EQ(c(12, "OCORRENCIA"), std::string(300, ' '));
    EXPECT_EQ(c(12, "Q25"), "0002");
    EXPECT_EQ(c(12, "Q28"), "0000");
    EXPECT_EQ(c(13, "IE"), "000001234567");
    EXPECT_EQ(c(13, "NOTA_FISCAL"), "004321");
    EXPECT_EQ(c(13, "VALOR"), Valor15(100));
    EXPECT_EQ(c(14, "IE"), "000001234568");
    EXPECT_EQ(c(15, "CODIGO_SUBITEM"), "00299");
    EXPECT_EQ(c(15, "Q25"), "0000");
    EXPECT_EQ(c(16, "CODIGO_SUBITEM"), "00799");
    EXPECT_EQ(c(16, "VALOR"), Valor15(40.5));
    EXPECT_EQ(c(16, "FLEGAL").substr(0, 25), platform::utf8ToCp1252("Outros créditos diversos "));
    EXPECT_EQ(c(16, "OCORRENCIA").substr(0, 17),
              platform::utf8ToCp1252("Art. 1º  linha 2 ")); // line breaks never reach the record

    EXPECT_EQ(c(17, "COD_DIP"), "23");
    EXPECT_EQ(c(17, "MUNICIPIO"), "10000");
    EXPECT_EQ(c(17, "VALOR"), Valor15(800));
    EXPECT_EQ(c(18, "RE"), "000241234567001");
}

TEST_F(GIA, RefusalsNameTheRecordAndLeaveTheEarlierFile) {
    MesSaoPaulo();
    const fs::path arq = dir / "NOVAGIA-11.txt";
    std::ofstream(arq) << "arquivo anterior";
    struct Caso {
        std::string nome, preparo, esperado;
    };
    const std::vector<Caso> casos = {
        {"valor negativo", "UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CONTABIL = -5000 WHERE CFOP = 5102",
         "Registro 10, campo \"VALOR_CONTABIL\" (CFOP 5102)"},
        {"DIPAM sem código GIA", "UPDATE OBRIX_FIN.CIDADE SET CODIGO_GIA = NULL WHERE NOME = 'São Paulo'",
         "Código GIA não cadastrado para a cidade (São Paulo)."},
        {"inscrição larga demais",
         "UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '1100424901140' WHERE UF = 'SP'",
         "Registro 05, campo \"IE\""},
        {"sem inscrição", "UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = NULL WHERE UF = 'SP'",
         "Registro 05, campo \"IE\" (empresa"},
        {"histórico sem subitem", "UPDATE OBRIX_FIS.HISTORICO_ICMS SET CODIGO_SUBITEM = NULL",
         "Registro 20, campo \"CODIGO_SUBITEM\" (histórico"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        f.connection().startTransaction();
        exec(caso.preparo);
        auto* w = janela<TF_ExportacaoNovaGIA>(sp, arq);
        const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
        f.connection().rollback();
        EXPECT_EQ(erro.rfind("Erro na geração do arquivo!!!\r\r", 0), 0u) << erro;
        EXPECT_NE(erro.find(caso.esperado), std::string::npos) << erro;
        EXPECT_FALSE(w->ArquivoGerado);
        std::ifstream in(arq);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "arquivo anterior");
    }
    // A company missing from the company table gets no file and no success message.
    auto* w = janela<TF_ExportacaoNovaGIA>(sp + 1000, arq);
    const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
    EXPECT_NE(erro.find(fmt::format("A empresa {} não está cadastrada em OBRIX_FIS.EMPRESA.", sp + 1000)),
              std::string::npos)
        << erro;
    EXPECT_FALSE(w->ArquivoGerado);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "a temporary file was left";
}

TEST_F(GIA, Layout0210ReadsTheEstablishmentAndMergesItemsOfOneCode) {
    MesSaoPaulo();
    const int filial = f.company({.razaoSocial = "Alfa Filial",
                                  .cnpj = "11222333000181",
                                  .inscricaoEstadual = "110.042.490.114",
                                  .uf = "SP"});
    f.document({.empresa = filial,
                .participante = rj,
                .documento = "9",
                .emissao = DateTime::fromCivil(2024, 11, 12),
                .itens = {{.quantidade = 1, .valorUnitario = 100, .cfop = 6102, .aliquotaIcms = 12}}});
    item(apuracao, 10, 50); // a second item of code 218
    const fs::path arq = dir / "g.txt";
    auto* w = janela<TF_ExportacaoNovaGIA0210>(sp, arq);
    w->v_id_apuracao = static_cast<int>(apuracao);
    w->B_VisualizaClick();
    const auto l = Linhas(arq);
    std::vector<std::string> l20, l10;
    for (const auto& x : l) {
        if (x.substr(0, 2) == "20") l20.push_back(x);
        if (x.substr(0, 8) == "10610200") l10.push_back(x);
    }
    ASSERT_EQ(l10.size(), 1u);
    EXPECT_EQ(Campo_(kLayoutSP, l10[0], "10", "VALOR_CONTABIL"), Valor15(1200)); // the branch's note too
    // Code 299 is kept for the DIEF: left out; the two items of 218 merged with their reimbursements.
    ASSERT_EQ(l20.size(), 2u);
    EXPECT_EQ(Campo_(kLayoutSP, l20[0], "20", "VALOR"), Valor15(200));
    EXPECT_EQ(Campo_(kLayoutSP, l20[0], "20", "Q25"), "0002");
    for (const auto& x : l) {
        if (x.substr(0, 2) == "18") {
            EXPECT_EQ(static_cast<int>(x.size()), 53) << x;
        }
    }
}

// The sums of November 2024's documents of a direction and CFOP key over the companies of one
// establishment, in plain SQL over the documents (cancelled and denied ones left out; an exit
// counts on its issue day, an entry on its entry day, at any hour).
double SomaSql(platform::db::Connection& c, const std::string& empresas, int tipoDocumento, int cfop,
               const std::string& coluna) {
    return c
        .selectValue(fmt::format(
            "SELECT NVL(SUM(I.{}), 0) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL "
            "N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA IN ({}) AND "
            "N.TIPO_DOCUMENTO = {} AND TRUNC(I.CFOP) = {} AND N.SITUACAO_NFE NOT IN ('C', 'G') AND "
            "DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) "
            ">= DATE '2024-11-01' AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, "
            "NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) < DATE '2024-12-01'",
            coluna, empresas, tipoDocumento, cfop))
        .asFloat();
}

// An import counts whatever the state table holds (here it has no row for "EX") in both layouts;
// an interstate document whose state has no GIA code stops the run naming it.
TEST_F(GIA, AnImportCountsInBothLayoutsAndAnInterstateDocumentOfAnUnknownStateIsRefused) {
    MesSaoPaulo();
    const auto exterior =
        f.participant({.nome = "Harbor Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
    f.document({.empresa = sp,
                .saida = false,
                .participante = exterior,
                .emitente = 0,
                .documento = "88",
                .emissao = DateTime::fromCivil(2024, 11, 20),
                .origem = "ES",
                .itens = {{.quantidade = 10,
                           .valorUnitario = 150,
                           .cfop = 3101,
                           .cstIcms = "100",
                           .cstIpi = "00",
                           .aliquotaIpi = 10}}});
    const std::string empresas = std::to_string(sp);
    const double contabil = SomaSql(f.connection(), empresas, 0, 3101, "VALOR_CONTABIL");
    const double icms = SomaSql(f.connection(), empresas, 0, 3101, "VALOR_ICMS");
    ASSERT_GT(contabil, 1500.0); // the IPI of the clearance is in the accounting value
    for (bool v0210 : {false, true}) {
        SCOPED_TRACE(v0210 ? "0210" : "0200");
        std::vector<std::string> l10;
        for (const auto& x : linhasDoLayout(v0210))
            if (x.substr(0, 8) == "10310100") l10.push_back(x);
        ASSERT_EQ(l10.size(), 1u);
        EXPECT_EQ(Campo_(kLayoutSP, l10[0], "10", "VALOR_CONTABIL"), Valor15(contabil));
        EXPECT_EQ(Campo_(kLayoutSP, l10[0], "10", "IMPOSTO"), Valor15(icms));
        EXPECT_EQ(Campo_(kLayoutSP, l10[0], "10", "Q14"), "0000");
    }
    // A sale to a state the table does not know: refused with its number, no file.
    const auto goiano = f.participant({.nome = "Cliente Goiano",
                                       .uf = "GO",
                                       .cep = "74003-010",
                                       .cidade = "Goiânia",
                                       .codigoMunicipioIbge = "5208707"});
    f.document({.empresa = sp,
                .participante = goiano,
                .documento = "1010",
                .emissao = DateTime::fromCivil(2024, 11, 21),
                .itens = {{.quantidade = 1, .valorUnitario = 100, .cfop = 6102, .aliquotaIcms = 12}}});
    for (bool v0210 : {false, true}) {
        const fs::path arq = dir / "recusa.txt";
        TF_ExportacaoNovaGIA* w = janelaDoLayout(v0210, arq);
        const std::string erro = erroDe([&] { w->B_VisualizaClick(); });
        EXPECT_NE(erro.find("Registro 14, campo \"UF\" (saída 1010 (UF \"GO\"))"), std::string::npos) << erro;
        EXPECT_FALSE(w->ArquivoGerado);
        EXPECT_FALSE(fs::exists(arq));
    }
}

// A GIA declares a state registration: in both layouts it holds the documents of every company
// of the CNPJ and state registration, and only of those.
TEST_F(GIA, BothLayoutsDeclareEveryCompanyOfTheEstablishment) {
    MesSaoPaulo();
    const int filial = f.company({.razaoSocial = "Alfa Faturamento",
                                  .cnpj = "11222333000181",
                                  .inscricaoEstadual = "110.042.490.114",
                                  .uf = "SP"});
    const int outra = f.company({.razaoSocial = "Alfa Outra Inscrição",
                                 .cnpj = "11222333000181",
                                 .inscricaoEstadual = "110.042.490.115",
                                 .uf = "SP"});
    for (int e : {filial, outra})
        f.document(
            {.empresa = e,
             .participante = rj,
             .documento = std::to_string(9000 + e),
             .emissao = DateTime::fromCivil(2024, 11, 12),
             .itens = {{.quantidade = 1, .valorUnitario = 100.0 + e, .cfop = 6102, .aliquotaIcms = 12}}});
    const std::string empresas = fmt::format("{}, {}", sp, filial);
    const double contabil = SomaSql(f.connection(), empresas, 1, 6102, "VALOR_CONTABIL");
    const double icms = SomaSql(f.connection(), empresas, 1, 6102, "VALOR_ICMS");
    for (bool v0210 : {false, true}) {
        SCOPED_TRACE(v0210 ? "0210" : "0200");
        const auto l = linhasDoLayout(v0210);
        std::size_t i = 0;
        while (i < l.size() && l[i].substr(0, 8) != "10610200")
            ++i;
        ASSERT_LT(i + 1, l.size());
        EXPECT_EQ(Campo_(kLayoutSP, l[i], "10", "VALOR_CONTABIL"), Valor15(contabil));
        EXPECT_EQ(Campo_(kLayoutSP, l[i], "10", "IMPOSTO"), Valor15(icms));
        EXPECT_EQ(Campo_(kLayoutSP, l[i + 1], "14", "VALOR_CONTABIL_1"), Valor15(contabil));
    }
}

// DIPAM 23 holds the transport documents of species "CTR" that a freight row names without a freight
// note, at the row's collection city, beside the CT-e of the month.
TEST_F(GIA, DipamCountsTheCtrDocumentsOfFreightRowsWithoutAFreightNote) {
    MesSaoPaulo();
    const auto ctr = f.document({.empresa = sp,
                                 .participante = local,
                                 .modelo = "08",
                                 .documento = "321",
                                 .emissao = DateTime::fromCivil(2024, 11, 18),
                                 .itens = {{.quantidade = 1, .valorUnitario = 300, .cfop = 5353}}});
    exec("UPDATE OBRIX_NFE.NOTA_FISCAL SET ESPECIE = 'CTR' WHERE ID_NOTA_FISCAL = " + std::to_string(ctr));
    const auto cidade = valor("SELECT MIN(ID_CIDADE) FROM OBRIX_FIN.CIDADE WHERE NOME = 'São Paulo'");
    exec("INSERT INTO OBRIX_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA_FRETE, ID_CIDADE_COLETA, "
         "NUMERO_CTRC, VALOR_TOTAL, DATA_EMISSAO) VALUES (1, 999999, " +
         std::to_string(cidade) + ", '321', 300, TO_DATE('18/11/2024', 'DD/MM/YYYY'))");
    const double esperado =
        f.connection()
            .selectValue("SELECT SUM(N.VALOR_TOTAL) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = " +
                         std::to_string(sp) + " AND N.DOCUMENTO IN ('501', '321')")
            .asFloat();
    EXPECT_DOUBLE_EQ(esperado, 1100.0);
    for (bool v0210 : {false, true}) {
        SCOPED_TRACE(v0210 ? "0210" : "0200");
        std::vector<std::string> l30;
        for (const auto& x : linhasDoLayout(v0210))
            if (x.substr(0, 4) == "3023") l30.push_back(x);
        ASSERT_EQ(l30.size(), 1u);
        EXPECT_EQ(Campo_(kLayoutSP, l30[0], "30", "MUNICIPIO"), "10000");
        // 0210 also counts every transport note of SP of its own: the CTR once, the same total.
        EXPECT_EQ(Campo_(kLayoutSP, l30[0], "30", "VALOR"), Valor15(esperado));
    }
}

// DIPAM 11 holds every purchase from a rural producer (a partner with a rural property): a
// producer's note that names no property is declared at its partner's city in both layouts; in
// 0210 a note of a property is declared at the property's city. A supplier's purchase of the
// same city is no rural purchase.
TEST_F(GIA, DipamCountsARuralPurchaseWithOrWithoutItsProperty) {
    MesSaoPaulo();
    const auto produtor = f.participant({.nome = "Sitio Sao Jose", .tipo = "F", .cidade = "São Paulo"});
    const auto dia = DateTime::fromCivil(2024, 11, 12);
    const auto semPropriedade =
        f.document({.empresa = sp,
                    .saida = false,
                    .participante = produtor,
                    .documento = "4101",
                    .emissao = dia,
                    .itens = {{.quantidade = 10, .valorUnitario = 114, .cfop = 1101}}});
    const auto comPropriedade = f.document({.empresa = sp,
                                            .saida = false,
                                            .participante = produtor,
                                            .documento = "4102",
                                            .emissao = dia,
                                            .itens = {{.quantidade = 1, .valorUnitario = 60, .cfop = 1101}}});
    f.document({.empresa = sp,
                .saida = false,
                .participante = local,
                .documento = "4103",
                .emissao = dia,
                .itens = {{.quantidade = 1, .valorUnitario = 999, .cfop = 1102}}});
    exec("INSERT INTO OBRIX_FIN.CIDADE (ID_CIDADE, NOME, UF, CODIGO_GIA) VALUES (9901, 'Campinas', 'SP', "
         "'20000')");
    exec("INSERT INTO OBRIX_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NOME, UF, ID_CIDADE) "
         "VALUES (77, " +
         std::to_string(produtor) + ", 'Fazenda Campinas', 'SP', 9901)");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ORIGEM = 'FE' WHERE ID_NOTA_FISCAL IN (" +
         std::to_string(semPropriedade) + ", " + std::to_string(comPropriedade) + ")");
    exec("UPDATE OBRIX_MAT.NOTA_ENTRADA SET ID_PROPRIEDADE_RURAL = 77 WHERE ID_NOTA_FISCAL = " +
         std::to_string(comPropriedade));
    const auto total = [&](std::int64_t nf) {
        return f.connection()
            .selectValue("SELECT VALOR_TOTAL FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = " +
                         std::to_string(nf))
            .asFloat();
    };
    EXPECT_DOUBLE_EQ(total(semPropriedade), 1140.0);
    const struct {
        bool v0210;
        std::map<std::string, double> porMunicipio;
    } casos[] = {
        {false, {{"10000", total(semPropriedade) + total(comPropriedade)}}},
        {true, {{"10000", total(semPropriedade)}, {"20000", total(comPropriedade)}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.v0210 ? "0210" : "0200");
        std::map<std::string, std::string> l11;
        for (const auto& x : linhasDoLayout(caso.v0210))
            if (x.substr(0, 4) == "3011") l11[Campo_(kLayoutSP, x, "30", "MUNICIPIO")] = x;
        ASSERT_EQ(l11.size(), caso.porMunicipio.size());
        for (const auto& [municipio, valor] : caso.porMunicipio) {
            ASSERT_TRUE(l11.count(municipio)) << municipio;
            EXPECT_EQ(Campo_(kLayoutSP, l11[municipio], "30", "VALOR"), Valor15(valor)) << municipio;
        }
    }
}

// Record 31 takes an export's registration from the container product that carries the note's
// order, else from the container, else from the invoice.
TEST_F(GIA, ExportRegistrationComesFromTheContainerProductThenTheContainerThenTheInvoice) {
    MesSaoPaulo();
    const auto registros31 = [&] {
        std::vector<std::string> re;
        for (const auto& x : linhasDoLayout(false))
            if (x.substr(0, 2) == "31") re.push_back(Campo_(kLayoutSP, x, "31", "RE"));
        return re;
    };
    const struct {
        const char* caso;
        const char* sql;
        std::vector<std::string> re;
    } casos[] = {
        {"the invoice's", "", {"000241234567001"}},
        {"the container's",
         "UPDATE OBRIX_VEN.CONTAINER SET NUMERO_RE = '24/2222222-002' WHERE ID_CONTAINER = 1",
         {"000242222222002"}},
        {"a product loaded without an order of its own",
         "INSERT INTO OBRIX_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, NUMERO_RE) "
         "VALUES (1, 1, '24/3333333-003')",
         {"000243333333003"}},
        // The note's order loaded in a container of another invoice: that product's number, and
        // no longer the first container's (its only product now belongs to another order).
        {"the product of the note's order",
         "INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, NUMERO_RE) VALUES (2, 1, "
         "'24/9999999-009');"
         "INSERT INTO OBRIX_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, NUMERO_RE) VALUES (2, 2, "
         "'24/8888888-008');"
         "UPDATE OBRIX_VEN.CONTAINER_PRODUTO SET SEQUENCIAL_PEDIDO = 901 WHERE ID_CONTAINER_PRODUTO = 1;"
         "INSERT INTO OBRIX_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, SEQUENCIAL_PEDIDO, "
         "NUMERO_RE) VALUES (2, 2, 900, '24/4444444-004')",
         {"000244444444004"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::string sql = c.sql;
        for (std::size_t i = 0; !sql.empty();) {
            const auto j = sql.find(';', i);
            exec(sql.substr(i, j == std::string::npos ? std::string::npos : j - i));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        EXPECT_EQ(registros31(), c.re);
    }
}

// Text typed on a system that decomposes accents ("e" and the combining acute accent), pasted with
// a zero-width space and a byte order mark, in the adjustments' descriptions and legal grounds: the
// file is the one of the composed text, every record at its width.
TEST_F(GIA, DecomposedAccentsAndZeroWidthCharactersKeepEveryRecordsWidth) {
    MesSaoPaulo();
    const int ms = f.company(decltest::EmpresaPantanalCarnes("28.345.678-9"));
    const auto a = f.assessment({.empresa = ms, .ano = 2024, .mes = 11, .fechada = true});
    historico(20, "C", 0, 218, "Crédito presumido");
    item(a, 20, 70);
    const auto textos = [&](const std::string& descricao, const std::string& legal) {
        platform::db::Params p;
        p.set("d", descricao);
        p.set("l", legal);
        f.connection().execute(
            "UPDATE OBRIX_FIS.HISTORICO_ICMS SET DESCRICAO = :d, DESCRICAO_FUNDAMENTACAO_LEGAL = :l", p);
        f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET RAZAO_SOCIAL = :d, LOGRADOURO = :l", p);
    };
    const auto gera = [&](int empresa, const std::string& nome) {
        const fs::path arq = dir / nome;
        auto* w = janela<TF_ExportacaoNovaGIA>(empresa, arq);
        if (empresa == sp) {
            w->B_VisualizaClick(); // São Paulo's runs without showing
        } else {
            whenModalShown([&](Form& j) {
                auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
                g.B_Imprime->click();
                g.B_Sair->click();
            });
            w->showModal();
        }
        EXPECT_TRUE(w->ArquivoGerado);
        auto linhas = Linhas(arq);
        // São Paulo's record 01 carries the moment of generation: two runs may fall on two seconds.
        for (auto& x : linhas)
            if (empresa == sp && x.compare(0, 2, "01") == 0 && x.size() >= 18) x.replace(4, 14, 14, '#');
        return linhas;
    };
    for (const int empresa : {sp, ms}) {
        SCOPED_TRACE(empresa == sp ? "SP" : "MS");
        textos("Cre\u0301dito\u200B de ICMS\uFEFF", "\uFEFFArt. 1\u00BA da Resoluc\u0327a\u0303o\u200B");
        const auto decomposto = gera(empresa, "decomposto.txt");
        textos("Crédito de ICMS", "Art. 1º da Resolução");
        const auto composto = gera(empresa, "composto.txt");
        EXPECT_EQ(decomposto, composto);
        for (const auto& x : decomposto) {
            if (empresa == sp)
                EXPECT_EQ(static_cast<int>(x.size()), kComprimentoSP.at(x.substr(0, 2))) << x;
            else
                EXPECT_EQ(static_cast<int>(x.size()), kComprimentoMS.at(x.substr(18, 2))) << x;
            EXPECT_EQ(x.find('?'), std::string::npos) << x;
        }
    }
}

TEST_F(GIA, MatoGrossoDoSulLinesFollowTheWindowsAnswers) {
    const int ms = f.company(decltest::EmpresaPantanalCarnes("28.345.678-9"));
    const auto pr = f.participant({.nome = "Fornecedor Paranaense",
                                   .uf = "PR",
                                   .cep = "80010-000",
                                   .cidade = "Curitiba",
                                   .codigoMunicipioIbge = "4106902"});
    const auto dia = DateTime::fromCivil(2024, 11, 8);
    f.document({.empresa = ms,
                .saida = false,
                .participante = pr,
                .documento = "31",
                .emissao = dia,
                .itens = {{.quantidade = 1,
                           .valorUnitario = 1000,
                           .cfop = 2556,
                           .cstIcms = "090",
                           .aliquotaIcms = 12,
                           .diferencialAliquota = 5}}});
    f.document({.empresa = ms,
                .participante = pr,
                .documento = "32",
                .emissao = dia,
                .itens = {{.quantidade = 2, .valorUnitario = 100, .cfop = 6101, .aliquotaIcms = 12}}});
    const auto a = f.assessment({.empresa = ms, .ano = 2024, .mes = 11, .fechada = true});
    historico(20, "C", 0, 218, "Crédito presumido");
    historico(21, "D", 0, 302, "Débito diverso");
    item(a, 20, 70);
    item(a, 21, 30);

    auto roda = [&](const std::function<void(TF_ExportacaoNovaGIA&)>& responde) {
        const fs::path arq = dir / "ms.txt";
        auto* w = janela<TF_ExportacaoNovaGIA>(ms, arq);
        whenModalShown([&](Form& j) {
            auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
            responde(g);
            g.B_Imprime->click();
            g.B_Sair->click();
        });
        w->showModal();
        EXPECT_TRUE(w->ArquivoGerado);
        return Linhas(arq);
    };

    // A normal declaration: the hidden "Retificadora" answers change nothing.
    auto l = roda([](TF_ExportacaoNovaGIA& g) {
        EXPECT_EQ(g.ComboBox_tipo->items(), (std::vector<std::string>{"1 - Normal", "3 - Retificadora"}));
        EXPECT_FALSE(g.Panel6->isVisible());
        EXPECT_FALSE(g.Panel1->isVisible());
        EXPECT_FALSE(g.Panel4->isVisible());
        g.CB_Forma_Entr_Subst->setItemIndex(1);
    });
    std::vector<std::string> tipos;
    for (const auto& x : l) {
        tipos.push_back(x.substr(18, 2));
        EXPECT_EQ(static_cast<int>(x.size()), kComprimentoMS.at(x.substr(18, 2))) << x;
        EXPECT_EQ(x.substr(0, 18), "283456789202400111") << x;
    }
    EXPECT_EQ(tipos, (std::vector<std::string>{"00", "01", "01", "02", "03", "04", "51"}));
    auto c = [&](std::size_t i, const std::string& campo) {
        return Campo_(kLayoutMS, l.at(i), l.at(i).substr(18, 2), campo);
    };
    EXPECT_EQ(l[0].substr(20), "0" + std::string(8, ' ') + "01" + std::string(6, ' ') + "0");
    EXPECT_EQ(c(1, "Cfop_Codigo"), "2556");
    EXPECT_EQ(c(1, "CargaTribLiquida"), "01200");
    EXPECT_EQ(c(1, "UF_Sigla"), "PR");
    EXPECT_EQ(c(3, "OutrosDeb"), Valor15(30));
    EXPECT_EQ(c(3, "OutrosCred"), Valor15(70));
    EXPECT_EQ(c(5, "AliquotaX"), "00500");
    EXPECT_EQ(c(5, "BaseCalculoX"), Valor15(1000));
    EXPECT_EQ(c(5, "ICMSApuradoX"), Valor15(50));
    EXPECT_EQ(c(6, "Credito_Codigo"), "02"); // 218: item 2; the debit code 302 gives no line
    EXPECT_EQ(c(6, "Valor"), Valor15(70));

    // A rectifying declaration of January to March 2024, annual delivery.
    l = roda([](TF_ExportacaoNovaGIA& g) {
        g.ComboBox_tipo->setItemIndex(1);
        g.ComboBox_tipoChange();
        EXPECT_TRUE(g.Panel4->isVisible());
        g.cxSEMesISubstituida->setValue(1);
        g.cxSEMesFSubstituida->setValue(3);
        g.edtAnoSubstituida->setValue(2024);
        g.CB_Forma_Entr_Subst->setItemIndex(1);
    });
    EXPECT_EQ(l[0].substr(0, 18), "283456789202411113");
    EXPECT_EQ(Campo_(kLayoutMS, l[0], "00", "Gia_AnoSubstituida"), "2024");
    EXPECT_EQ(Campo_(kLayoutMS, l[0], "00", "Gia_MesISubstituida"), "01");
    EXPECT_EQ(Campo_(kLayoutMS, l[0], "00", "Gia_MesFSubstituida"), "03");
    EXPECT_EQ(Campo_(kLayoutMS, l[0], "00", "Gia_FormaEntrSubstituida"), "2");

    // Without items the assessment still gives its 02 and 03 lines, and no 51 line.
    exec("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM");
    l = roda([](TF_ExportacaoNovaGIA&) {});
    tipos.clear();
    for (const auto& x : l)
        tipos.push_back(x.substr(18, 2));
    EXPECT_EQ(tipos, (std::vector<std::string>{"00", "01", "01", "02", "03", "04"}));
}

TEST_F(GIA, MatoGrossoDocumentIsWellFormedXmlInTheDtdsOrder) {
    const int mt = f.company(decltest::EmpresaMatoGrosso("Cerrado & Filhos <Grãos>"));
    decltest::CadastroGiaMatoGrosso(f, mt);
    f.writer().setWriteStock(true); // the notes move the stock the stock group declares
    exec("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'Grãos')");
    exec("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, CODIGO_FAMILIA, "
         "CODIGO_EMPRESA, TIPO) "
         "VALUES (1, 1, NULL, 'PR')");
    exec("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, CODIGO_FAMILIA, "
         "CODIGO_EMPRESA, TIPO) "
         "VALUES (2, 1, " +
         std::to_string(mt) + ", 'ME')");
    const auto soja = f.item({.nome = "Soja"});
    exec("UPDATE OBRIX_MAT.MATERIAL SET CODIGO_FAMILIA = 1");
    const auto pr = f.participant({.nome = "Cliente Paranaense",
                                   .uf = "PR",
                                   .cep = "80010-000",
                                   .cidade = "Curitiba",
                                   .codigoMunicipioIbge = "4106902"});
    f.document(
        {.empresa = mt,
         .saida = false,
         .participante = pr,
         .documento = "5",
         .emissao = DateTime::fromCivil(2024, 10, 5),
         .itens = {
             {.material = soja, .quantidade = 10, .valorUnitario = 100, .cfop = 2102, .aliquotaIcms = 12}}});
    f.document(
        {.empresa = mt,
         .participante = pr,
         .documento = "6",
         .emissao = DateTime::fromCivil(2024, 11, 5),
         .itens = {
             {.material = soja, .quantidade = 2, .valorUnitario = 100, .cfop = 6101, .aliquotaIcms = 12}}});
    const auto a = f.assessment({.empresa = mt, .ano = 2024, .mes = 11, .fechada = true});
    exec("UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = 24 WHERE ID_APURACAO_ICMS = " + std::to_string(a));
    f.assessment({.empresa = mt, .ano = 2024, .mes = 11, .tipo = "S"}); // not own ICMS
    historico(30, "C", 0, 704, "Crédito outorgado");
    item(a, 30, 10);
    item(a, 30, 5);

    const fs::path arq = dir / "gia-mt.xml";
    auto* w = janela<TF_ExportacaoNovaGIA>(mt, arq);
    whenModalShown([&](Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        EXPECT_TRUE(g.Panel6->isVisible());
        EXPECT_TRUE(g.Panel1->isVisible());
        g.CurrencyEdit_FuncionariosInicio->setValue(1200);
        g.CurrencyEdit_CaixaFinal->setValue(1234.5);
        g.B_Imprime->click();
        g.B_Sair->click();
    });
    w->showModal();
    ASSERT_TRUE(w->ArquivoGerado);

    std::ifstream in(arq, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(
        bytes.rfind(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">\r\n", 0),
        0u);
    for (const char c : bytes) {
        const auto ch = static_cast<unsigned char>(c);
        EXPECT_FALSE(ch >= 0x80 && ch <= 0x9F);
    }
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::vector<std::string> grupos;
    std::map<std::string, std::string> valores;
    std::string atual, caminho;
    int nivel = 0;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++nivel;
            atual = xml.name().toString().toStdString();
            if (nivel == 2) grupos.push_back(atual);
        } else if (t == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            valores[grupos.empty() ? atual : grupos.back() + "/" + atual] =
                xml.text().toString().toStdString();
        } else if (t == QXmlStreamReader::EndElement) {
            --nivel;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(grupos, (std::vector<std::string>{"GERAL", "ESTOQUE", "APURACAO", "RECOLHIMENTO",
                                                "ENTRADASSAIDAS", "ANEXO", "ANEXOIII", "ANEXOVI"}));
    EXPECT_EQ(valores["GERAL/razaosocial"], "Cerrado & Filhos <Grãos>");
    EXPECT_EQ(valores["GERAL/ie"], "131234567");
    EXPECT_EQ(valores["GERAL/fone"], "(0XX)65- 3000-1000");
    EXPECT_EQ(valores["GERAL/cnaeFiscal"], "0115600");
    EXPECT_EQ(valores["GERAL/municipioOrigem"], "09102");
    EXPECT_EQ(valores["GERAL/funcionariosInicio"], "1200");
    EXPECT_EQ(valores["GERAL/funcionariosFinal"], "0");
    EXPECT_EQ(valores["GERAL/caixaInicio"], "0.00");
    EXPECT_EQ(valores["GERAL/caixaFinal"], "1234.50");
    EXPECT_EQ(valores["GERAL/crcContabilista"], "MT012345O9");
    // The company's own class ("ME") wins over the generic one; 10 bought in October at 100, 2
    // sold: 8 in stock at the period's end.
    EXPECT_EQ(valores["ESTOQUE/valrMercadoriaTributada"], "800.00");
    EXPECT_EQ(valores["ESTOQUE/valrMateriaPrimaTributada"], "0.00");
    EXPECT_EQ(valores["APURACAO/valrDebitoImpostoSaidas"], "24.00");
    EXPECT_EQ(valores["APURACAO/valrOutrosCreditos"], "15.00"); // once per assessment, the ST one left out
    EXPECT_EQ(valores["ANEXOVI/codgEspecfOutrosCreditos"], "00704");
    EXPECT_EQ(valores["ANEXOVI/valrEspecfOutrosCreditos"], "15.00");

    // Without a CNAE the run refuses and leaves the document as it was.
    exec("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = NULL WHERE UF = 'MT'");
    auto* w2 = janela<TF_ExportacaoNovaGIA>(mt, arq);
    const std::string erro = erroDe([&] { w2->B_VisualizaClick(); });
    EXPECT_NE(erro.find("Informe o CNAE"), std::string::npos) << erro;
    EXPECT_EQ(erro.find("Erro na geração"), std::string::npos);
    std::ifstream in2(arq, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in2)), {}), bytes);

    // A negative cash balance or number of employees is refused naming the field; nothing written.
    exec("UPDATE OBRIX_FIS.EMPRESA SET CNAE_FISCAL = '0115600' WHERE UF = 'MT'");
    const std::pair<CurrencyEdit * TF_ExportacaoNovaGIA::*, const char*> campos[] = {
        {&TF_ExportacaoNovaGIA::CurrencyEdit_CaixaInicio, "Caixa Início"},
        {&TF_ExportacaoNovaGIA::CurrencyEdit_CaixaFinal, "Caixa Final"},
        {&TF_ExportacaoNovaGIA::CurrencyEdit_FuncionariosInicio, "No. Funcionários Início"},
        {&TF_ExportacaoNovaGIA::CurrencyEdit_FuncionariosFinal, "No. Funcionários Final"},
    };
    for (const auto& [campo, titulo] : campos) {
        auto* w3 = janela<TF_ExportacaoNovaGIA>(mt, arq);
        (w3->*campo)->setValue(-1);
        EXPECT_THROW(w3->B_VisualizaClick(), platform::Abort) << titulo;
        EXPECT_EQ(dialogs_->last()->text, std::string("O campo \"") + titulo + "\" não pode ser negativo.");
        EXPECT_FALSE(w3->ArquivoGerado);
        std::ifstream in3(arq, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in3)), {}), bytes) << titulo;
    }
}

// The Mato Grosso stock group is the inventoried stock: a maker's finished goods, which enter
// by production and never by a document, are declared at what each company of the establishment
// holds at its own average cost on the day before the period and on its last day; a stock gone
// below zero declares nothing; an inventory stored for the base date stands for the stock.
TEST_F(GIA, MatoGrossoStockIsTheInventoryOfEachCompanyAtItsOwnCost) {
    const int mt = f.company(decltest::EmpresaMatoGrosso("Fábrica de Rações"));
    decltest::CadastroGiaMatoGrosso(f, mt);
    const std::string cnpj =
        f.connection()
            .selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = " + std::to_string(mt))
            .asString();
    const int mt2 = f.company({.razaoSocial = "Fábrica de Rações Filial",
                               .cnpj = cnpj,
                               .inscricaoEstadual = "13.123.456-7",
                               .uf = "MT",
                               .cep = "78005-000",
                               .cidade = "Cuiabá",
                               .codigoMunicipioIbge = "5103403"});
    const struct {
        int familia;
        const char* tipo;
    } classes[] = {{1, "PA"}, {2, "PR"}, {3, "MC"}};
    for (const auto& c : classes) {
        exec(fmt::format("INSERT INTO OBRIX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES ({0}, 'F{0}')",
                         c.familia));
        exec(fmt::format("INSERT INTO OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (ID_CLASSIFICACAO_MATERIAL_GIA, "
                         "CODIGO_FAMILIA, TIPO) VALUES ({0}, {0}, '{1}')",
                         c.familia, c.tipo));
    }
    const auto racao = f.item({.nome = "Ração"});
    const auto milho = f.item({.nome = "Milho"});
    const auto graxa = f.item({.nome = "Graxa"});
    for (auto [m, fam] : {std::pair{racao, 1}, {milho, 2}, {graxa, 3}})
        exec(fmt::format("UPDATE OBRIX_MAT.MATERIAL SET CODIGO_FAMILIA = {} WHERE CODIGO_MATERIAL = {}", fam,
                         m));
    int movimento = 9000;
    const auto razao = [&](int empresa, std::int64_t material, const char* data, const char* op, double qtd,
                           double valor) {
        exec(fmt::format("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, "
                         "CODIGO_EMPRESA, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES "
                         "({}, {}, {}, TO_DATE('{}', 'DD/MM/YYYY HH24:MI'), '{}', {}, {})",
                         ++movimento, empresa, material, data, op, qtd, valor));
    };
    razao(mt, racao, "01/10/2024 08:00", "E", 100, 5000); // produced: 50 a unit
    razao(mt, racao, "10/11/2024 09:00", "S", 30, 0);     // the sale below
    razao(mt2, racao, "30/11/2024 16:00", "E", 10, 700);  // the other company's, at 70, on the last day
    razao(mt, milho, "20/10/2024 08:00", "S", 5, 0);      // gone below zero
    razao(mt, graxa, "31/10/2024 17:00", "E", 2, 30);     // on the day before the period
    f.document(
        {.empresa = mt,
         .participante = f.participant({.nome = "Granja Cuiabana", .uf = "MT", .cidade = "Cuiabá"}),
         .documento = "700",
         .emissao = DateTime::fromCivil(2024, 11, 10),
         .itens = {
             {.material = racao, .quantidade = 30, .valorUnitario = 80, .cfop = 5101, .aliquotaIcms = 12}}});
    // The stock at the end of a day, each company at its own average cost, in plain SQL.
    const auto estoqueSql = [&](std::int64_t material, const char* data) {
        return f.connection()
            .selectValue(fmt::format("SELECT NVL(SUM(Q.QTD * Q.CUSTO), 0) FROM (SELECT C.CODIGO_EMPRESA, "
                                     "SUM(DECODE(C.OPERACAO, 'E', C.QUANTIDADE, -C.QUANTIDADE)) QTD, "
                                     "SUM(CASE WHEN C.OPERACAO = 'E' THEN C.VALOR END) / "
                                     "SUM(CASE WHEN C.OPERACAO = 'E' THEN C.QUANTIDADE END) CUSTO "
                                     "FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C WHERE C.CODIGO_MATERIAL = {} "
                                     "AND C.DATA_SALDO < TO_DATE('{}', 'DD/MM/YYYY') + 1 GROUP BY "
                                     "C.CODIGO_EMPRESA) Q WHERE Q.QTD > 0",
                                     material, data))
            .asFloat();
    };
    EXPECT_DOUBLE_EQ(estoqueSql(racao, "31/10/2024"), 5000.0);
    EXPECT_DOUBLE_EQ(estoqueSql(racao, "30/11/2024"), 70 * 50.0 + 10 * 70.0);

    const fs::path arq = dir / "gia-mt.xml";
    const auto estoque = [&] {
        janela<TF_ExportacaoNovaGIA>(mt, arq)->B_VisualizaClick();
        std::ifstream in(arq, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), {});
        std::map<std::string, std::string> v;
        for (const char* momento : {"INICIAL", "FINAL"}) {
            const auto a = xml.find(std::string("<") + momento + ">");
            const auto b = xml.find(std::string("</") + momento + ">");
            if (a == std::string::npos || b == std::string::npos) {
                ADD_FAILURE() << "sem o grupo " << momento;
                continue;
            }
            const std::string grupo = xml.substr(a, b - a);
            for (std::size_t i = grupo.find("<valr"); i != std::string::npos;
                 i = grupo.find("<valr", i + 1)) {
                const auto fim = grupo.find('>', i);
                const std::string tag = grupo.substr(i + 1, fim - i - 1);
                const auto fecha = grupo.find("</" + tag + ">", fim);
                v[std::string(momento) + "/" + tag] = grupo.substr(fim + 1, fecha - fim - 1);
            }
        }
        return v;
    };
    auto v = estoque();
    EXPECT_EQ(v["INICIAL/valrProdutosAcabadosTributada"], "5000.00");
    EXPECT_EQ(v["FINAL/valrProdutosAcabadosTributada"], "4200.00");
    for (const char* momento : {"INICIAL", "FINAL"}) {
        SCOPED_TRACE(momento);
        const std::string m = std::string(momento) + "/";
        EXPECT_EQ(v[m + "valrMateriaPrimaTributada"], "0.00");
        EXPECT_EQ(v[m + "valrMaterialConsumoOutras"], "30.00");
        for (const auto& [campo, valor] : v)
            EXPECT_NE(valor.substr(0, 1), "-") << campo;
    }

    // An inventory stored for the last day stands for the stock (its own goods only); the day
    // before the period keeps the stock.
    exec(fmt::format(
        "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, "
        "DATA_BASE, COD_ITEM, QTD, VL_UNIT, IND_PROP) VALUES (1, '{0}', "
        "TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
        "TO_DATE('30/11/2024', 'DD/MM/YYYY'), 'M{1}', 5, 10, 0)",
        mt, racao));
    exec(fmt::format(
        "INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, "
        "DATA_BASE, COD_ITEM, QTD, VL_UNIT, VL_ITEM, IND_PROP) VALUES (2, '{0}', "
        "TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
        "TO_DATE('30/11/2024', 'DD/MM/YYYY'), 'M{1}', 100, 10, 1000, 2)",
        mt, racao));
    v = estoque();
    EXPECT_EQ(v["INICIAL/valrProdutosAcabadosTributada"], "5000.00");
    EXPECT_EQ(v["FINAL/valrProdutosAcabadosTributada"], "50.00");
    EXPECT_EQ(v["FINAL/valrMaterialConsumoOutras"], "0.00");

    // A stored line whose code names no product or material cannot be classed: the run refuses
    // it, naming the code, and leaves the document as it was.
    std::ifstream antes(arq, std::ios::binary);
    const std::string documento((std::istreambuf_iterator<char>(antes)), {});
    exec("INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, "
         "DATA_BASE, "
         "COD_ITEM, QTD, VL_UNIT, IND_PROP) VALUES (3, '" +
         std::to_string(mt) +
         "', TO_DATE('01/11/2024', 'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
         "TO_DATE('30/11/2024', 'DD/MM/YYYY'), 'X-SEM-CADASTRO', 1, 10, 0)");
    const std::string erro = erroDe([&] { janela<TF_ExportacaoNovaGIA>(mt, arq)->B_VisualizaClick(); });
    EXPECT_NE(erro.find("\"X-SEM-CADASTRO\""), std::string::npos) << erro;
    std::ifstream depois(arq, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(depois)), {}), documento);
}

TEST_F(GIA, WindowControlsForTheStatesAndTheirFields) {
    const int ms = f.company({.uf = "MS"});
    auto* w = janela<TF_ExportacaoNovaGIA>(ms, dir / "x.txt");
    whenModalShown([&](Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        EXPECT_EQ(g.caption(), "Gera arquivo GIA");
        EXPECT_EQ(g.B_Imprime->caption(), "&Gerar Arquivo");
        EXPECT_FALSE(g.B_Visualiza->isVisible());
        EXPECT_EQ(g.ComboBox_tipo->text(), "1 - Normal");
        const int altura = g.height();
        g.ComboBox_tipo->setItemIndex(1);
        g.ComboBox_tipoChange();
        EXPECT_TRUE(g.Panel4->isVisible());
        EXPECT_EQ(g.height(), altura + g.Panel4->height());
        g.CB_Justif_Codigo->setItemIndex(2);
        g.ComboBox_tipo->setItemIndex(0);
        g.ComboBox_tipoChange();
        EXPECT_FALSE(g.Panel4->isVisible());
        EXPECT_EQ(g.height(), altura);
        EXPECT_EQ(g.CB_Justif_Codigo->text(), "3 - Mudança na Forma de Entrega"); // kept

        struct Ano {
            std::string digitado, mostrado;
        };
        for (const Ano& a : {Ano{"24", "2024"}, Ano{"5", "0005"}, Ano{"987", "2987"}}) {
            g.edtAnoSubstituida->setText(a.digitado);
            g.edtAnoSubstituida->setFocus();
            g.cxSEAnoMudanca->setFocus();
            application().processMessages();
            EXPECT_EQ(g.edtAnoSubstituida->text(), a.mostrado) << a.digitado;
        }
        char16_t k = u'7';
        g.edtAnoSubstituida->setText("2024");
        g.edtAnoSubstituidaKeyPress(k);
        EXPECT_EQ(k, 0);
        g.edtAnoSubstituida->selectAll();
        k = u'7';
        g.edtAnoSubstituidaKeyPress(k);
        EXPECT_EQ(k, u'7');
        k = 8;
        g.cxSEMesMudancaKeyPress(k);
        EXPECT_EQ(k, 8);

        g.cxSEMesMudanca->setText("13");
        g.cxSEMesMudanca->setFocus();
        g.edtAnoSubstituida->setFocus();
        application().processMessages();
        ASSERT_NE(dialogs_->last(), nullptr);
        EXPECT_EQ(dialogs_->last()->text, "Mês inválido!");
        EXPECT_EQ(dialogs_->last()->kind, MsgKind::Error);

        // Initial month after the final one: refused before the file is touched.
        g.ComboBox_tipo->setItemIndex(1);
        g.ComboBox_tipoChange();
        g.cxSEMesISubstituida->setValue(5);
        g.cxSEMesFSubstituida->setValue(3);
        EXPECT_THROW(g.B_Imprime->click(), platform::Abort);
        EXPECT_EQ(dialogs_->last()->kind, MsgKind::Warning);
        EXPECT_FALSE(fs::exists(dir / "x.txt"));
        g.B_Sair->click();
    });
    w->showModal();
    EXPECT_FALSE(w->ArquivoGerado);

    // A company outside the permitted ones reads an empty state: both groups hidden.
    exec("INSERT INTO OBRIX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (USER, 999)");
    auto* w2 = janela<TF_ExportacaoNovaGIA>(ms, dir / "y.txt");
    whenModalShown([&](Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        EXPECT_EQ(g.ufFormShow(), "");
        EXPECT_FALSE(g.Panel7->isVisible());
        EXPECT_FALSE(g.Panel1->isVisible());
        g.B_Sair->click();
    });
    w2->showModal();
    EXPECT_FALSE(fs::exists(dir / "y.txt"));
}

TEST_F(GIA, LaunchEntriesRunWithoutShowingForSaoPauloAndAnswerWhetherTheFileWasWritten) {
    MesSaoPaulo();
    LimpaGeradores();
    RegistraGeradoresGIA();
    ASSERT_NE(ProcuraGerador("GIA"), nullptr);
    ASSERT_NE(ProcuraGerador("GIA0210"), nullptr);
    TParametrosGeracao p;
    p.CodigoEmpresa = sp;
    p.IdApuracaoIcms = static_cast<int>(apuracao);
    p.DataInicial = DateTime::fromCivil(2024, 11, 1);
    p.DataFinal = DateTime::fromCivil(2024, 11, 30);
    p.CaminhoArquivo = (dir / "gia-sp.txt").string();
    p.UfEmpresa = "SP";
    EXPECT_EQ((*ProcuraGerador("GIA"))(p), TResultadoGeracao::Gerado);
    EXPECT_TRUE(fs::exists(dir / "gia-sp.txt"));
    EXPECT_EQ(F_ExportacaoNovaGIA, nullptr);

    // A failed run passes its error on, leaves nothing at the path and the window is released.
    exec("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CONTABIL = -1 WHERE CFOP = 5102");
    p.CaminhoArquivo = (dir / "falha.txt").string();
    EXPECT_THROW((*ProcuraGerador("GIA0210"))(p), platform::Error);
    EXPECT_FALSE(fs::exists(dir / "falha.txt"));
    EXPECT_EQ(F_ExportacaoNovaGIA0210, nullptr);

    // "MS" shows the window; closing it without generating writes and stamps nothing.
    p.UfEmpresa = "MS";
    whenModalShown([](Form& j) { static_cast<TF_ExportacaoNovaGIA&>(j).B_Sair->click(); });
    EXPECT_EQ((*ProcuraGerador("GIA"))(p), TResultadoGeracao::NaoGerado);
    EXPECT_FALSE(fs::exists(dir / "falha.txt"));
    // A good run, then a failed one in the same window: the last run wrote nothing, so the
    // launch records nothing.
    exec("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CONTABIL = 100 WHERE CFOP = 5102");
    p.CaminhoArquivo = (dir / "gia-janela.txt").string();
    whenModalShown([this](Form& j) {
        auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
        g.B_VisualizaClick();
        EXPECT_TRUE(g.ArquivoGerado);
        exec("UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_CONTABIL = -1 WHERE CFOP = 5102");
        EXPECT_THROW(g.B_VisualizaClick(), platform::Error);
        g.B_Sair->click();
    });
    EXPECT_EQ((*ProcuraGerador("GIA"))(p), TResultadoGeracao::NaoGerado);
    EXPECT_TRUE(fs::exists(dir / "gia-janela.txt"));
    LimpaGeradores();
}

TEST(CodigoSubitem, ItemAndSubItemOfTheHistorysCode) {
    struct Caso {
        double codigo;
        std::string esperado;
        int item;
    };
    for (const Caso& c : {Caso{2.18, "00218", 2}, Caso{218, "00218", 2}, Caso{7.04, "00704", 7},
                          Caso{1499, "01499", 14}, Caso{2.1, "00210", 2}})
        EXPECT_EQ(CodigoSubitemGIA(c.codigo), c.esperado) << c.codigo;
    for (const Caso& c : {Caso{2.18, "", 2}, Caso{218, "", 2}, Caso{7.04, "", 7}})
        EXPECT_EQ(ItemSubitemGIA(c.codigo), c.item);
    EXPECT_THROW(CodigoSubitemGIA(123456), platform::Error);
}

} // namespace

namespace {

// The demo month: the São Paulo, Mato Grosso do Sul and Mato Grosso companies each get their
// file, with every record kind of their layout.
TEST(GIADemo, DemoMonthGivesEveryRecordOfTheThreeLayouts) {
    auto conn = testsupport::BancoDemo({.documents = 400});
    platform::db::Database db("Data_Base");
    db.attach(conn.get());
    ScopedScriptedDialogs dialogs;
    dialogs->autoConfirmOk();
    const fs::path dir = fs::temp_directory_path() / ("gia_demo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto gera = [&](int empresa, const std::string& uf, const std::string& nome) {
        TParametrosGeracao p;
        p.CodigoEmpresa = empresa;
        p.DataInicial = DateTime::fromCivil(2024, 11, 1);
        p.DataFinal = DateTime::fromCivil(2024, 11, 30);
        p.CaminhoArquivo = (dir / nome).string();
        p.UfEmpresa = uf;
        if (uf != "SP") {
            whenModalShown([](Form& j) {
                auto& g = static_cast<TF_ExportacaoNovaGIA&>(j);
                g.B_Imprime->click();
                g.B_Sair->click();
            });
        }
        LimpaGeradores();
        RegistraGeradoresGIA();
        EXPECT_EQ((*ProcuraGerador("GIA"))(p), TResultadoGeracao::Gerado) << uf;
        std::set<std::string> tipos;
        std::ifstream in(dir / nome, std::ios::binary);
        for (std::string l; std::getline(in, l);)
            tipos.insert(uf == "MS" ? l.substr(18, 2) : l.substr(0, 2));
        return tipos;
    };
    EXPECT_EQ(gera(1, "SP", "gia-sp.txt"),
              (std::set<std::string>{"01", "05", "10", "14", "18", "20", "25", "30", "31"}));
    EXPECT_EQ(gera(3, "MS", "gia-ms.txt"), (std::set<std::string>{"00", "01", "02", "03", "04", "51"}));
    const auto mt = gera(4, "MT", "gia-mt.xml");
    EXPECT_TRUE(mt.count("<G")) << "no document";
    std::ifstream in(dir / "gia-mt.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    for (const char* grupo :
         {"<APURACAO>", "<ENTRADASSAIDAS>", "<ANEXOI>", "<ENTRADAS>", "<SAIDAS>", "<ANEXOVI>"})
        EXPECT_NE(xml.find(grupo), std::string::npos) << grupo;

    // São Paulo: the lines of the establishment (companies 1 and 2, one CNPJ and registration) of
    // the month's sales (its last day's afternoon too) and imports, as plain SQL sums them.
    const auto sp = Linhas(dir / "gia-sp.txt");
    auto linha10 = [&](const std::string& cfop) {
        for (const auto& l : sp)
            if (l.substr(0, 8) == "10" + cfop + "00") return l;
        return std::string();
    };
    for (const auto& [cfop, tipo] : std::vector<std::pair<int, int>>{{5101, 1}, {3101, 0}}) {
        SCOPED_TRACE(cfop);
        const std::string l = linha10(std::to_string(cfop));
        ASSERT_FALSE(l.empty());
        const double contabil = SomaSql(*conn, "1, 2", tipo, cfop, "VALOR_CONTABIL");
        const double icms = SomaSql(*conn, "1, 2", tipo, cfop, "VALOR_ICMS");
        EXPECT_EQ(Campo_(kLayoutSP, l, "10", "VALOR_CONTABIL"), Valor15(contabil));
        EXPECT_EQ(Campo_(kLayoutSP, l, "10", "IMPOSTO"), Valor15(icms));
        std::cout << "GIA SP CFOP " << cfop << ": " << l.substr(8, 15) << " ICMS " << l.substr(38, 15)
                  << "\n";
    }
    // The demo's last-day notes: issued after midnight of the month's last day.
    EXPECT_GE(conn->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE DATA_EMISSAO > "
                                "TO_DATE('30/11/2024', 'DD/MM/YYYY') AND DATA_EMISSAO < "
                                "TO_DATE('01/12/2024', 'DD/MM/YYYY') AND CODIGO_EMPRESA = 1")
                  .asInt64(),
              1);

    // Mato Grosso do Sul, record 02: the parts of the debits and of the credits add up to the
    // assessment's totals, and the balance to the totals.
    {
        std::ifstream ms(dir / "gia-ms.txt", std::ios::binary);
        int n02 = 0;
        for (std::string l; std::getline(ms, l);) {
            if (l.substr(18, 2) != "02") continue;
            ++n02;
            auto v = [&](const char* campo) { return std::stoll(Campo_(kLayoutMS, l, "02", campo)); };
            std::cout << "GIA MS 02: SaidPrestDebImposto " << v("SaidPrestDebImposto") << " OutrosDeb "
                      << v("OutrosDeb") << " EstornoCred " << v("EstornoCred") << " TotalDeb "
                      << v("TotalDeb") << "\n";
            EXPECT_EQ(v("SaidPrestDebImposto") + v("OutrosDeb") + v("EstornoCredSaidBCeCP") +
                          v("EstornoCred"),
                      v("TotalDeb"));
            EXPECT_EQ(v("EntrAquisCredImposto") + v("SaldoCredorExAnterior") + v("OutrosCred") +
                          v("EstornoDeb"),
                      v("TotalCred"));
            EXPECT_EQ(std::max(0LL, v("TotalDeb") - v("TotalCred")), v("SaldoDevedor"));
        }
        EXPECT_EQ(n02, 1);
    }
    // Mato Grosso: the assessment's balance is its parts'.
    auto tag = [&](const std::string& nome) {
        const auto i = xml.find("<" + nome + ">");
        if (i == std::string::npos) return -1.0;
        const auto a = i + nome.size() + 2;
        return std::stod(xml.substr(a, xml.find('<', a) - a));
    };
    const double partes = tag("valrDebitoImpostoSaidas") + tag("valrOutrosDebitos") +
                          tag("valrEstornoCreditos") - tag("valrCreditoImpostoEntradas") -
                          tag("valrOutrosCreditos") - tag("valrEstornoDebitos") -
                          tag("valrSaldoCredorPeriodoAnterior");
    const double saldo = tag("valrSaldoDevedorFimPeriodo") - tag("valrSaldoCredorFimPeriodo");
    std::cout << "GIA MT: parts " << partes << " balance " << saldo << "\n";
    EXPECT_NEAR(partes, saldo, 0.005);
    LimpaGeradores();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
