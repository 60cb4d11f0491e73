#pragma once
// The generators of the period's official files, as the assessment's detail window launches
// them. Each generator module registers one entry per kind when the taxcalc library starts:
//
//   "EFD:002" ... "EFD:018"   the EFD ICMS/IPI window of that layout code (VERSAO_EFD)
//   "SINTEGRA"                 TF_ExportacaoSintegra
//   "GIA", "GIA0210"           TF_ExportacaoNovaGIA, TF_ExportacaoNovaGIA0210 (VERSAO_PREF "0210")
//   "DMA", "DIME", "DIEF"      TF_ExportacaoDMA, TF_ExportacaoDIME, TF_ExportacaoDIEF
//   "PGVAT:01"                 TF_ExportacaoPGVAT (VERSAO_PGVAT)
//
// An entry creates its window for one run, runs it the way the launch runs that kind (shown
// modally, or its generation handler called directly), releases it and answers whether the
// file was written in this run. The launch stamps the generation only on Gerado: a window
// the user closed without generating, a run refused by a check or a failed run answer
// NaoGerado, and nothing is stamped.
#include <functional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

class QWidget;

struct TParametrosGeracao {
    QWidget* Owner = nullptr; // the detail window
    int IdApuracaoIcms = 0;
    int CodigoEmpresa = 0;
    int GeraBloco1010 = 0; // gera_bloco_1010_efd_fiscal
    platform::DateTime DataInicial;
    platform::DateTime DataFinal;
    std::string Versao;              // VERSAO_EFD for the EFD, VERSAO_PGVAT for PGVAT
    std::string CaminhoArquivo;      // the tab's path, trimmed
    platform::Variant ContaContabil; // codigo_conta_contabil, Null when empty
    std::string UfEmpresa;           // the company's state
};

enum class TResultadoGeracao { NaoGerado, Gerado };

using TGerador = std::function<TResultadoGeracao(const TParametrosGeracao&)>;

// Registers (or replaces) the entry of a kind.
void RegistraGerador(const std::string& tipo, TGerador gerador);
// The entry of a kind; nullptr when no generator of that kind exists in this version.
const TGerador* ProcuraGerador(const std::string& tipo);
// The companies whose documents the EFD file of a layout code ("009") counts, as the EFD module
// declares them from its profile table when it registers its generators: "EMPRESA" (the run's
// company alone), "CNPJ" (every company of its CNPJ), "CNPJ_INSCRICAO" (of its CNPJ and state
// registration). The assessment's summary counts the special debits of the documents (E110 DEB_ESP)
// over the same companies as the period's file.
void RegistraEscopoEFD(const std::string& versaoEFD, const std::string& escopo);
// The declared scope of a layout code; empty when no module declared one.
std::string EscopoEFD(const std::string& versaoEFD);
// What a period's row must carry for the EFD file of a layout code, as the EFD module declares it
// from its profile table: the establishment's industrial classification (EFD_CLAS_ESTAB_IND) of an
// industrial period, the accounting office with the accountant's e-mail.
struct TExigenciasEFD {
    bool ClassificacaoIndustrial = false;
    bool EmailDoContador = false;
};
void RegistraExigenciasEFD(const std::string& versaoEFD, TExigenciasEFD exigencias);
// The declared requirements of a layout code; none when no module declared any.
TExigenciasEFD ExigenciasEFD(const std::string& versaoEFD);

// Removes every entry, every declared scope and requirement (library exit, tests).
void LimpaGeradores();
