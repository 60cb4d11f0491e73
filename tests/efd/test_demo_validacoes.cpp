// The demo month's files, made by the demo's own pieces in the host, against the validations the tax
// authority's program applies (the Guia Prático EFD ICMS/IPI in force for the period: 3.1.8 for November 2024
// in layout "018", 3.1.6 for December 2023 in layout "017"). Each rule is checked by name over the lines of
// the file, so a failure says which rule the file breaks: the totals of E110 against the analytic and
// adjustment records they sum, E116 against what is due, the fields the guide requires, the situations a
// period admits, C510 only under exits, one E200 for each state of 0015, no item listed in 0200
// that no record uses, and the register table's field counts with block 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "erpdb/schema.h"
#include "support/demo_tocada.h"
#include "support/regras_demo.h"

namespace {

using namespace efdtest;

const Regra kRegras[] = {
    {"E110 VL_TOT_DEBITOS is the ICMS of the analytic records of CFOP 5, 6 and 7",
     [](const ArquivoEFD& a) {
         return Compara("VL_TOT_DEBITOS", Centavos(E110(a).Campo(1)), IcmsAnalitico(a, "567"));
     }},
    {"E110 VL_TOT_CREDITOS is the ICMS of the analytic records of CFOP 1, 2 and 3",
     [](const ArquivoEFD& a) {
         return Compara("VL_TOT_CREDITOS", Centavos(E110(a).Campo(5)), IcmsAnalitico(a, "123"));
     }},
    {"E110 VL_AJ_DEBITOS is the document adjustments of codes 3, 4, 5",
     [](const ArquivoEFD& a) {
         return Compara("VL_AJ_DEBITOS", Centavos(E110(a).Campo(2)),
                        AjustesDocumento(a, "345", kEfeitoApuracao));
     }},
    {"E110 VL_AJ_CREDITOS is the document adjustments of codes 0, 1, 2",
     [](const ArquivoEFD& a) {
         return Compara("VL_AJ_CREDITOS", Centavos(E110(a).Campo(6)),
                        AjustesDocumento(a, "012", kEfeitoApuracao));
     }},
    {"E110 VL_TOT_AJ_DEBITOS, VL_ESTORNOS_CRED, VL_TOT_AJ_CREDITOS and VL_ESTORNOS_DEB are their E111 lines",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         for (const auto& [campo, nome, quarto] :
              {std::tuple<std::size_t, const char*, char>{3, "VL_TOT_AJ_DEBITOS", '0'},
               {4, "VL_ESTORNOS_CRED", '1'},
               {7, "VL_TOT_AJ_CREDITOS", '2'},
               {8, "VL_ESTORNOS_DEB", '3'}})
             for (auto& p : Compara(nome, Centavos(E110(a).Campo(campo)), AjustesApuracao(a, quarto)))
                 v.push_back(p);
         return v;
     }},
    {"E110 VL_TOT_DED is the document deductions (6, 0) and the E111 deductions",
     [](const ArquivoEFD& a) {
         return Compara("VL_TOT_DED", Centavos(E110(a).Campo(11)),
                        AjustesDocumento(a, "6", "0") + AjustesApuracao(a, '4'));
     }},
    {"required fields: 0100 EMAIL, D100 COD_MUN_DEST of exits",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         for (const auto& l : a.Registros("0100"))
             if (l.Campo(12).empty()) v.push_back("0100 without EMAIL");
         for (const auto& l : a.Registros("D100")) {
             const bool regular =
                 l.Campo(5) != "02" && l.Campo(5) != "03" && l.Campo(5) != "04" && l.Campo(5) != "05";
             // COD_MUN_DEST is field 25 of the layouts that have it (from "017").
             if (l.Campo(1) == "1" && regular && l.Campos.size() > 24 && l.Campo(24).empty())
                 v.push_back("D100 " + l.Campo(8) + " without COD_MUN_DEST");
         }
         return v;
     }},
    {"COD_SIT 04 and 05 only in periods up to 31/12/2022",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         // DT_INI of 0000 (DDMMYYYY): the periods up to 2022 admit both.
         if (!a.Linhas.empty() && a.Linhas.front().Campo(3).size() == 8 &&
             a.Linhas.front().Campo(3).substr(4) <= "2022")
             return v;
         for (const char* reg : {"C100", "C500", "C800", "D100", "D500"})
             for (const auto& l : a.Registros(reg)) {
                 const std::size_t campo = std::string(reg) == "C800" ? 2 : 5;
                 if (l.Campo(campo) == "04" || l.Campo(campo) == "05")
                     v.push_back(std::string(reg) + " line " + std::to_string(l.Numero) + " COD_SIT " +
                                 l.Campo(campo));
             }
         return v;
     }},
    {"C510 only under exits",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         std::string operacao;
         for (const auto& l : a.Linhas) {
             if (l.Reg() == "C500") operacao = l.Campo(1);
             if (l.Reg() == "C510" && operacao == "0")
                 v.push_back("C510 line " + std::to_string(l.Numero) + " under an entry");
         }
         return v;
     }},
    {"one E200 for each state of 0015",
     [](const ArquivoEFD& a) {
         std::set<std::string> estados, apurados;
         for (const auto& l : a.Registros("0015"))
             estados.insert(l.Campo(1));
         for (const auto& l : a.Registros("E200"))
             apurados.insert(l.Campo(1));
         std::vector<std::string> v;
         for (const auto& uf : estados)
             if (!apurados.count(uf)) v.push_back("0015 " + uf + " without E200");
         return v;
     }},
    {"E210 IND_MOV_ST is 1 exactly when the state had ST operations",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         for (const auto& l : a.Registros("E210")) {
             bool movimento = false;
             for (std::size_t campo : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 11u, 14u})
                 movimento = movimento || Centavos(l.Campo(campo)) != 0;
             if (l.Campo(1) != (movimento ? "1" : "0"))
                 v.push_back("E210 line " + std::to_string(l.Numero) + " IND_MOV_ST " + l.Campo(1) +
                             (movimento ? " with" : " without") + " ST operations");
         }
         return v;
     }},
    {"every 0200 item is used by a record of the file",
     [](const ArquivoEFD& a) {
         std::set<std::string> usados;
         for (const auto& l : a.Linhas)
             if (l.Reg()[0] != '0' && l.Reg()[0] != '9')
                 for (std::size_t i = 1; i < l.Campos.size(); ++i)
                     usados.insert(l.Campos[i]);
         std::vector<std::string> v;
         for (const auto& l : a.Registros("0200"))
             if (!usados.count(l.Campo(1)))
                 v.push_back("0200 " + l.Campo(1) + " (" + l.Campo(2) + ") used nowhere");
         return v;
     }},
};

// The rules of the assessment's own records: the special debits of E110 and the obligations of E116
// (their sums and due dates come from the closing of the month).
const Regra kRegrasApuracao[] = {
    {"E110 DEB_ESP is the document special debits (7, 0) and the E111 special debits",
     [](const ArquivoEFD& a) {
         return Compara("DEB_ESP", Centavos(E110(a).Campo(14)),
                        AjustesDocumento(a, "7", "0") + AjustesApuracao(a, '5'));
     }},
    {"E110 VL_ICMS_RECOLHER plus DEB_ESP is the VL_OR of E116",
     [](const ArquivoEFD& a) {
         return Compara("VL_ICMS_RECOLHER + DEB_ESP",
                        Centavos(E110(a).Campo(12)) + Centavos(E110(a).Campo(14)),
                        SomaCampo(a, "E116", 2, [](const LinhaEFD&) { return true; }));
     }},
    {"E116 DT_VCTO required",
     [](const ArquivoEFD& a) {
         std::vector<std::string> v;
         for (const auto& l : a.Registros("E116"))
             if (l.Campo(3).empty())
                 v.push_back("E116 " + l.Campo(1) + " " + l.Campo(6) + " without DT_VCTO");
         return v;
     }},
};

// The demo's files as its user makes them: a demo database, then the demo's own pieces played in the
// host on it (the month calculated through "Apurar", closed through "Fechar", the file of every layout
// code of its own month through the launch), played once for all the tests of this program.
class EfdDemoValidacoes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = std::make_unique<DemoTocada>(TocaDemo("efd-validacoes", PecasDemoApuracao(), PecasDemoEfd()));
        if (!demo_->Erro.empty()) return; // each test says it
        arquivo018_ = std::make_unique<ArquivoEFD>(LeArquivoEFD(demo_->Saida("efd-018.txt")));
        arquivo017_ = std::make_unique<ArquivoEFD>(LeArquivoEFD(demo_->Saida("efd-017.txt")));
        for (const char* leiaute : {"005", "006", "007"})
            antigos_[leiaute] = std::make_unique<ArquivoEFD>(
                LeArquivoEFD(demo_->Saida("efd-" + std::string(leiaute) + ".txt"), leiaute));
    }
    static void TearDownTestSuite() {
        arquivo018_.reset();
        arquivo017_.reset();
        antigos_.clear();
        demo_.reset();
    }

    template <std::size_t N>
    static void VerificaRegras(const ArquivoEFD* a, const std::string& leiaute, const Regra (&regras)[N]) {
        ASSERT_EQ(demo_->Erro, "");
        EXPECT_EQ(demo_->ErroDe(PecaDoCodigo(leiaute)), "") << "the piece of layout " << leiaute;
        ASSERT_NE(a, nullptr) << "the demo's pieces did not write the file";
        ASSERT_GT(a->Linhas.size(), 10u);
        EXPECT_EQ(a->Linhas.front().Campo(1), leiaute);
        EXPECT_EQ(VerificaArquivoEFD(*a, leiaute), std::vector<std::string>{})
            << "field counts, hierarchy and block 9 of the register table";
        for (const auto& regra : regras)
            EXPECT_EQ(regra.verifica(*a), std::vector<std::string>{}) << regra.nome;
    }

    static inline std::unique_ptr<DemoTocada> demo_;
    static inline std::unique_ptr<ArquivoEFD> arquivo018_, arquivo017_;
    // The files of the older months' layouts, by code.
    static inline std::map<std::string, std::unique_ptr<ArquivoEFD>> antigos_;
};

TEST_F(EfdDemoValidacoes, TheNovember2024FileInLayout018PassesThePublishedValidations) {
    VerificaRegras(arquivo018_.get(), "018", kRegras);
    ASSERT_TRUE(arquivo018_);
    // The month has documents of every kind the rules sum.
    EXPECT_GT(IcmsAnalitico(*arquivo018_, "567"), 0);
    EXPECT_GT(IcmsAnalitico(*arquivo018_, "123"), 0);
    EXPECT_GT(arquivo018_->Registros("D100").size(), 0u);
    EXPECT_GT(arquivo018_->Registros("0015").size(), 0u);
}

TEST_F(EfdDemoValidacoes, TheDecember2023FileInLayout017PassesThePublishedValidations) {
    VerificaRegras(arquivo017_.get(), "017", kRegras);
    VerificaRegras(arquivo017_.get(), "017", kRegrasApuracao);
    ASSERT_TRUE(arquivo017_);
    EXPECT_GT(arquivo017_->Registros("0015").size(), 0u);
    EXPECT_GT(arquivo017_->Registros("E200").size(), 0u);
}

// March 2012 ("005"), September 2012 ("006") and November 2013 ("007") of the São Paulo group,
// each through its own window: the establishment, the published validations of its guide.
TEST_F(EfdDemoValidacoes, TheOlderMonthsFilesInLayouts005To007PassThePublishedValidations) {
    for (const char* leiaute : {"005", "006", "007"}) {
        SCOPED_TRACE(leiaute);
        const ArquivoEFD* a = antigos_.count(leiaute) ? antigos_.at(leiaute).get() : nullptr;
        VerificaRegras(a, leiaute, kRegras);
        VerificaRegras(a, leiaute, kRegrasApuracao);
        ASSERT_TRUE(a);
        EXPECT_GT(IcmsAnalitico(*a, "567"), 0);
        EXPECT_GT(IcmsAnalitico(*a, "123"), 0);
    }
}

// November's E110 special debits and E116 obligations: the rate differential of use and consumption
// of every company of the group, on notes and transport documents alike (its document code says
// "special debit"), is DEB_ESP and one E116 obligation; the closed row stores what the file writes;
// every obligation has its due date and no state fund of another state shows.
TEST_F(EfdDemoValidacoes, TheNovember2024FilesSpecialDebitsAndObligations) {
    VerificaRegras(arquivo018_.get(), "018", kRegrasApuracao);
    ASSERT_TRUE(arquivo018_);
    auto c = erpdb::openDatabase(demo_->Db().string());
    // Plain SQL over the documents: the rate differential of the items of the regular incoming
    // documents of November of the companies sharing the CNPJ and registration of company 1.
    const long long difal = std::llround(
        c->selectValue("SELECT SUM(TRUNC(I.VALOR_ICMS_DIFERENCIAL, 2)) FROM OBRIX_NFE.NOTA_FISCAL N "
                       "JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                       "JOIN OBRIX_FIS.EMPRESA G2 ON G2.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                       "JOIN OBRIX_FIS.EMPRESA G1 ON TRIM(G1.CGC) = TRIM(G2.CGC) "
                       "AND TRIM(G1.INSCRICAO_ESTADUAL) = TRIM(G2.INSCRICAO_ESTADUAL) "
                       "WHERE G1.CODIGO_EMPRESA = 1 AND N.TIPO_DOCUMENTO = 0 AND N.COD_SIT = '00' "
                       "AND I.VALOR_ICMS_DIFERENCIAL > 0 AND N.DATA_SAIDA_ENTRADA >= DATE '2024-11-01' "
                       "AND N.DATA_SAIDA_ENTRADA < DATE '2024-12-01'")
            .asFloat() *
        100);
    EXPECT_EQ(difal, 756383); // 7.563,83: 58 items of notes and one of a transport document
    EXPECT_EQ(Centavos(E110(*arquivo018_).Campo(14)), difal);
    const long long guardado = std::llround(
        c->selectValue("SELECT DEBITO_ESPECIAL FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 "
                       "AND DATA_INICIAL = DATE '2024-11-01' AND TIPO = 'P'")
            .asFloat() *
        100);
    EXPECT_EQ(guardado, difal) << "the closed row stores the file's DEB_ESP";
    EXPECT_EQ(SomaCampo(*arquivo018_, "E116", 2, [](const LinhaEFD& l) { return l.Campo(1) == "003"; }),
              difal);
}

// The rules themselves on lines made by hand: each one names what breaks it.
TEST(EfdDemoValidacoesRegras, EachRuleFindsTheFaultItIsAbout) {
    auto arquivo = [](std::vector<std::vector<std::string>> linhas) {
        ArquivoEFD a;
        int n = 0;
        for (auto& l : linhas)
            a.Linhas.push_back(LinhaEFD{++n, std::move(l)});
        return a;
    };
    auto regra = [](const std::string& inicio) {
        for (const auto& r : kRegras)
            if (std::string(r.nome).rfind(inicio, 0) == 0) return r.verifica;
        for (const auto& r : kRegrasApuracao)
            if (std::string(r.nome).rfind(inicio, 0) == 0) return r.verifica;
        ADD_FAILURE() << inicio;
        return kRegras[0].verifica;
    };
    const std::vector<std::string> e110 = {"E110", "18,00", "0,00",  "0,00", "0,00",  "0,00", "0,00", "0,00",
                                           "0,00", "0,00",  "18,00", "0,00", "18,00", "0,00", "0,00"};
    // Debits: a C190 of an exit that E110 does not count.
    const auto a = arquivo({{"C190", "000", "5101", "18,00", "200,00", "200,00", "36,00"}, e110});
    EXPECT_EQ(regra("E110 VL_TOT_DEBITOS")(a),
              (std::vector<std::string>{"VL_TOT_DEBITOS 18,00 where the records it sums give 36,00"}));
    EXPECT_TRUE(regra("E110 VL_TOT_CREDITOS")(a).empty());
    // A document's other debit (code 4, 0) left out of VL_AJ_DEBITOS; an informative one (9) ignored.
    const auto b = arquivo({{"C197", "SP40000001", "", "", "100,00", "6,00", "6,00", "0,00"},
                            {"C197", "SP90090104", "", "", "100,00", "6,00", "9,00", "0,00"},
                            e110});
    EXPECT_EQ(regra("E110 VL_AJ_DEBITOS")(b).size(), 1u);
    EXPECT_TRUE(regra("E110 VL_AJ_CREDITOS")(b).empty());
    // E116 short of what is due; a required field empty; a voided number in a 2024 file.
    const auto c = arquivo({e110,
                            {"E116", "000", "10,00", "", "046-2", "", "", "", "", "112024"},
                            {"0100", "Contador", "", "", "", "", "", "", "", "", "", "", "", "3550308"},
                            {"D100",   "1",        "0",        "P1", "57", "00",      "1",    "",  "10",
                             "",       "01112024", "01112024", "0",  "",   "100,00",  "0,00", "0", "100,00",
                             "100,00", "12,00",    "0,00",     "",   "",   "3550308", ""},
                            {"C100", "1", "0", "", "55", "05", "1", "7"}});
    EXPECT_EQ(regra("E110 VL_ICMS_RECOLHER")(c).size(), 1u);
    EXPECT_EQ(regra("required fields")(c),
              (std::vector<std::string>{"0100 without EMAIL", "D100 10 without COD_MUN_DEST"}));
    EXPECT_EQ(regra("E116 DT_VCTO")(c), (std::vector<std::string>{"E116 000  without DT_VCTO"}));
    EXPECT_EQ(regra("COD_SIT")(c), (std::vector<std::string>{"C100 line 5 COD_SIT 05"}));
    // C510 under an entry; a state of 0015 without E200; an item no record uses.
    const auto d = arquivo({{"0015", "RJ", "86752093"},
                            {"0200", "P1", "Biscoito"},
                            {"0200", "M9", "Papel"},
                            {"C500", "0", "1", "P1"},
                            {"C510", "1", "P1"},
                            {"E200", "SP", "01112024", "30112024"}});
    EXPECT_EQ(regra("C510")(d), (std::vector<std::string>{"C510 line 5 under an entry"}));
    EXPECT_EQ(regra("one E200")(d), (std::vector<std::string>{"0015 RJ without E200"}));
    EXPECT_EQ(regra("every 0200")(d), (std::vector<std::string>{"0200 M9 (Papel) used nowhere"}));
    // A state's ST line saying "with operations" where it has none, and one saying "without" over a
    // retention; a balance brought forward alone is no operation.
    const auto e = arquivo({{"E210", "1", "10,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                             "0,00", "0,00", "0,00", "10,00", "0,00"},
                            {"E210", "0", "0,00", "0,00", "0,00", "0,00", "0,00", "50,00", "0,00", "0,00",
                             "50,00", "0,00", "50,00", "0,00", "0,00"},
                            {"E210", "1", "0,00", "0,00", "0,00", "0,00", "0,00", "50,00", "0,00", "0,00",
                             "50,00", "0,00", "50,00", "0,00", "0,00"}});
    EXPECT_EQ(regra("E210 IND_MOV_ST")(e),
              (std::vector<std::string>{"E210 line 1 IND_MOV_ST 1 without ST operations",
                                        "E210 line 2 IND_MOV_ST 0 with ST operations"}));
}

} // namespace
