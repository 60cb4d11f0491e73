#include "efd/current/perfil016.h"

#include "efd/current/perfil010.h"
#include "efd/current/perfil018.h"

namespace efd {

namespace {

// "014" and "015" write the card sales in 1600 (their tables have no 1601) and each product's
// composition in 0210 under its 0200 with the statements of "010" to "013" (folder "010-013", last
// of their chain, so that it gives only what no newer folder has); the pass of 0210 runs after
// every other pass.
void Acrescenta1600e0210(TPerfilEFD& r) {
    r.Pastas.push_back("010-013");
    for (TBlocoPlano& b : r.Blocos) {
        if (b.Letra == "0") b = Bloco0_010();
        if (b.Letra == "1") b = Bloco1_010();
    }
    r.Coletas.push_back(Bloco1_Coleta1600);
    r.Coletas.push_back(Bloco0_Coleta0210);
}

} // namespace

void AcrescentaPerfis016(std::vector<TPerfilEFD>& perfis, const TPerfilEFD& r017) {
    // "016" (Guia Prático 3.1.x for 2022): no C855, C895 or K010; the companies of the same CNPJ.
    TPerfilEFD r016 = r017;
    r016.Leiaute = "016";
    r016.CodVer = "016";
    r016.Pastas = {"016", "017", "018"};
    r016.Omitidos = {"C855", "C895", "K010"};
    // No C855 or C895: 0460 lists the book observations of C100 and D100 alone, as C195 and D195
    // name them (a C800 note's observation would be a 0460 line nothing refers to).
    r016.PastaPorInstrucao = {{"0460", "007"}};
    r016.Escopo = TEscopoEmpresas::MesmoCnpj;
    r016.Legenda = "Escrituração Fiscal Digital - V. 3.0.8";
    r016.Janela = "TF_ExportacaoEFD308";
    r016.Gerador = "EFD:016";

    // "015" (2021): 1600 in the place of 1601, 0210 under 0200; the run company alone.
    TPerfilEFD r015 = r016;
    r015.Leiaute = "015";
    r015.CodVer = "015";
    r015.Pastas = {"015", "016", "017", "018"};
    r015.Omitidos.insert("1601");
    r015.Escopo = TEscopoEmpresas::Empresa;
    r015.Legenda = "Escrituração Fiscal Digital - V. 3.0.6";
    r015.Janela = "TF_ExportacaoEFD306";
    r015.Gerador = "EFD:015";
    Acrescenta1600e0210(r015);

    // "014" (2020): the "015" plan (1600 and 0210 included) through its own folder.
    TPerfilEFD r014 = r015;
    r014.Leiaute = "014";
    r014.CodVer = "014";
    r014.Pastas = {"014", "015", "016", "017", "018", "010-013"};
    r014.Legenda = "Escrituração Fiscal Digital - V. 3.0.3";
    r014.Janela = "TF_ExportacaoEFD303";
    r014.Gerador = "EFD:014";

    perfis.push_back(std::move(r014));
    perfis.push_back(std::move(r015));
    perfis.push_back(std::move(r016));
}

const TPerfilEFD& Perfil016() {
    return PerfilEFD("016");
}

const TPerfilEFD& Perfil015() {
    return PerfilEFD("015");
}

const TPerfilEFD& Perfil014() {
    return PerfilEFD("014");
}

} // namespace efd
