#include "efd/current/perfil009.h"

#include <algorithm>

namespace efd {

namespace {

// Each 0200 item followed by its former description, the components of its technical sheet (a
// product in process or finished, "03" or "04", of a period with block K) and its unit
// conversions.
TRegistroPlano Plano0200_009() {
    TRegistroPlano plano = Plano0200_018();
    TRegistroPlano r0210{.Reg = "0210",
                         .ParametrosPai = {{"codigo_produto", "CODIGO_PRODUTO"}},
                         .QuandoPai = CampoPaiEm("TIPO_ITEM", {"03", "04"})};
    plano.Filhos.insert(plano.Filhos.begin() + 1, std::move(r0210));
    return plano;
}

// The blocks of layout "017" with another tree of items in block 0.
std::vector<TBlocoPlano> Blocos(const TPerfilEFD& base, TRegistroPlano plano0200) {
    std::vector<TBlocoPlano> blocos = base.Blocos;
    for (TBlocoPlano& b : blocos)
        if (b.Letra == "0") b = Bloco0_018(std::move(plano0200));
    return blocos;
}

// Registers of the "017" plan that the tables of "008" and "009" do not have.
std::set<std::string, std::less<>> Omitidos(bool blocoK) {
    std::set<std::string, std::less<>> omitidos{"0002", "1601", "C101", "C191", "C855", "C895",
                                                "D101", "E300", "E310", "E311", "E316"};
    // Block K of "009" is the block before K010: no layout indicator, no reprocessing, no joint
    // production.
    if (blocoK) omitidos.insert({"K010", "K260", "K265", "K290", "K291", "K292", "K300", "K301", "K302"});
    return omitidos;
}

} // namespace

void AcrescentaPerfis009(std::vector<TPerfilEFD>& perfis) {
    const auto base =
        std::find_if(perfis.begin(), perfis.end(), [](const TPerfilEFD& p) { return p.Leiaute == "017"; });
    if (base == perfis.end()) throw platform::Error("A tabela de perfis do EFD não tem o leiaute 017");
    TPerfilEFD r009 = *base;
    r009.Leiaute = "009";
    r009.CodVer = "009";
    r009.Pastas = {"009", "010-011", "017", "018"};
    // C120's third field is the guide's NUM_DOC__IMP in the tables of "008" and "009".
    r009.CamposRenomeados = {{"C120", "NUM_DOC__IMP", "NUM_DOC_IMP"}};
    r009.Omitidos = Omitidos(true);
    r009.Escopo = TEscopoEmpresas::Empresa;
    r009.Legenda = "Escrituração Fiscal Digital - V. 2.0.14";
    r009.Janela = "TF_ExportacaoEFD214";
    r009.Gerador = "EFD:009";
    r009.Blocos = Blocos(*base, Plano0200_009());
    r009.Coletas.push_back(Bloco0_Coleta0210);
    // No joint-production records in these tables: such an order is production like any other.
    r009.ConjuntaComoProducao = true;
    // No C855 or C895: 0460 lists the book observations of C100 and D100 alone, as C195 and D195
    // name them (a C800 note's observation would be a 0460 line nothing refers to).
    r009.PastaPorInstrucao = {{"0460", "007"}};

    TPerfilEFD r008 = r009;
    r008.Leiaute = "008";
    r008.CodVer = "008";
    r008.Pastas = {"008", "009", "010-011", "017", "018"};
    r008.Omitidos = Omitidos(false);
    r008.Legenda = "Escrituração Fiscal Digital - V. 2.0.13";
    r008.Janela = "TF_ExportacaoEFD213";
    r008.Gerador = "EFD:008";
    // Neither block K nor 0210: their collection passes would list items no line names.
    r008.Blocos = Blocos(*base, Plano0200_018());
    r008.Coletas = {ColetaBlocosCD_018, BlocoE_Coleta, BlocoH_Coleta, Bloco1_Coleta};
    perfis.push_back(std::move(r008));
    perfis.push_back(std::move(r009));
}

const TPerfilEFD& Perfil008() {
    return PerfilEFD("008");
}

const TPerfilEFD& Perfil009() {
    return PerfilEFD("009");
}

} // namespace efd
