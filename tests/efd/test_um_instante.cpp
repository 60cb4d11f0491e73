// The EFD file of one moment: another user moves company 1's notes of one participant to another
// participant (one UPDATE of the notes, committed by a second session) between two statements of
// the run, after block 0 named the participants and before C100 is read. The run reads the
// database as it was when it began (the file is the file of a run without that commit, every C100
// participant listed in 0150), the other session's commit lands at once without waiting, and a
// run after it writes the moved notes under their new participant.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// How many lines of the register name the participant.
long Nomeiam(const ArquivoEFD& a, const std::string& reg, const std::string& participante) {
    const auto v = a.Valores(reg, "COD_PART");
    return static_cast<long>(std::count(v.begin(), v.end(), participante));
}

// Every C100 participant the file lists in 0150 (an empty COD_PART needs none).
bool ParticipantesListados(const ArquivoEFD& a) {
    std::set<std::string> listados;
    for (const auto& cod : a.Valores("0150", "COD_PART"))
        listados.insert(cod);
    const auto c100 = a.Registros("C100");
    return !c100.empty() && std::all_of(c100.begin(), c100.end(), [&](const LinhaEFD& l) {
        return l.Campo("COD_PART").empty() || listados.count(l.Campo("COD_PART"));
    });
}

TEST(EfdUmInstante, AnotherUsersCommitBetweenTwoStatementsOfTheRunLandsAfterTheFile) {
    TempDir pasta("efd_instante");
    const std::string banco = pasta.file("db");
    auto c = erpdb::openDatabase(banco);
    testsupport::GeraDemo(*c, {.documents = 300});
    const int empresa = erpdb::kDemoCompanies[0];
    const auto apuracao = ApuracaoDemo(*c, empresa);
    auto outra = erpdb::openDatabase(banco);
    sqlite3_busy_timeout(outra->sqliteHandle(), 0); // where the other session would wait, it fails

    // A participant of the company's notes of the month, and one without any document.
    const platform::db::Params mes = Valores({{"empresa", empresa},
                                              {"ini", DateTime::fromCivil(2024, 11, 1)},
                                              {"fim", DateTime::fromCivil(2024, 12, 1)}});
    const auto de =
        c->selectValue("SELECT MIN(ID_ENTIDADE) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = "
                       ":empresa AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim",
                       mes);
    const auto para =
        c->selectValue("SELECT MAX(E.ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE E WHERE NOT EXISTS "
                       "(SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.ID_ENTIDADE = E.ID_ENTIDADE)");
    ASSERT_FALSE(de.isNull());
    ASSERT_FALSE(para.isNull());
    platform::db::Params mudanca = Valores({{"empresa", empresa}, {"de", de}, {"para", para}});

    Gera(*c, Opcoes(empresa, apuracao, pasta.file("antes.txt")));
    const ArquivoEFD antes = LeArquivoEFD(pasta / "antes.txt", "018");
    const std::string codPara = std::to_string(para.asInt64());
    ASSERT_EQ(Nomeiam(antes, "C100", codPara), 0);

    // The hook before C100: block 0 is written, block C is about to be read.
    efd::TPerfilEFD perfil = efd::Perfil018();
    std::int64_t movidas = -1;
    for (auto& bloco : perfil.Blocos)
        for (auto& r : bloco.Registros)
            if (r.Reg == "C100") {
                const auto antesDoC100 = r.Antes.Executa;
                r.Antes.Executa = [&, antesDoC100](efd::TGeracaoEFD& g) {
                    EXPECT_NO_THROW(movidas = outra->execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET ID_ENTIDADE = "
                                                             ":para WHERE CODIGO_EMPRESA = :empresa AND "
                                                             "ID_ENTIDADE = :de",
                                                             mudanca))
                        << "the other user's save waited for the run";
                    if (antesDoC100) antesDoC100(g);
                };
            }
    Gera(*c, Opcoes(empresa, apuracao, pasta.file("durante.txt")), perfil);
    ASSERT_GT(movidas, 0) << "the hook ran and moved the notes";
    const ArquivoEFD durante = LeArquivoEFD(pasta / "durante.txt", "018");
    EXPECT_EQ(durante.Texto(), antes.Texto());
    EXPECT_TRUE(ParticipantesListados(durante));

    // The commit is there for the next run: the moved notes under their new participant, listed.
    Gera(*c, Opcoes(empresa, apuracao, pasta.file("depois.txt")));
    const ArquivoEFD depois = LeArquivoEFD(pasta / "depois.txt", "018");
    EXPECT_GT(Nomeiam(depois, "C100", codPara), 0);
    EXPECT_TRUE(ParticipantesListados(depois));
}

} // namespace
