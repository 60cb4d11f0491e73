#pragma once
// The document lists of the detail window: on "Débitos" one row per item of the period's
// outgoing documents (Q_NotaSaidaICMS), on "Créditos" one per item of its incoming documents
// (Q_NotaEntradaICMS), with their totals in the grid footer and the codes of presumed or granted
// credit and of exonerated ICMS that the EFD needs. While the period is open the codes are
// changed in the grid, item by item, or for the ticked items at once (the bulk change); the tick
// lives only in the window.
#include <QObject>

#include <cstdint>
#include <string>

#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/grid.h"

class TF_ApuracaoIcmsIPIDetalhe;

// What BuscaDadosAlterados reads of an item.
struct TDadosItemNota {
    std::string vCodAjusteDoc, vCodAjusteApuracao, vCodAjusteDesoneracao, vDescricaoHistorico;
    double vHistorico = 0, vAliquota = 0, vValor = 0, vBase = 0;
};

class TNotasApuracao : public QObject {
    Q_OBJECT

public:
    explicit TNotasApuracao(TF_ApuracaoIcmsIPIDetalhe& detalhe);

    TF_ApuracaoIcmsIPIDetalhe& Detalhe;
    platform::db::Query Q_NotaSaidaICMS, Q_NotaEntradaICMS;
    platform::db::UpdateSql Upd_NotasSaida, Upd_NotasEntrada;
    platform::ui::DataSource *DsNotaSaidaICMS, *DsNotaEntradaICMS;
    platform::ui::DBGrid *cxGrid1DBBandedTableView1, *cxGridDBBandedTableView1;
    platform::ui::SpeedButton *SpdB_MarcarSaidas, *SpdB_DesmarcarSaidas, *SpdB_InverterSaidas;
    platform::ui::SpeedButton *SpdB_MarcarEntradas, *SpdB_DesmarcarEntradas, *SpdB_InverterEntradas;
    platform::ui::SpeedButton *SpdB_CreditoPresumido_Debito, *SpdB_CreditoPresumido_Credito;
    platform::ui::SpeedButton *SpdB_ExportarSaidas, *SpdB_ExportarEntradas;

    // "S" outgoing, anything else incoming.
    platform::db::Query& Notas(const std::string& lado);
    platform::ui::DBGrid* Grade(const std::string& lado);
    // Opens the side's list for the period (again).
    void AbreNotas(const std::string& lado);
    // True while that list holds the documents of the row's company and period.
    bool DoPeriodo(const std::string& lado);
    // Reads again each open list whose company or period is no longer the row's.
    void AcompanhaPeriodo();
    // The code columns and the bulk-change button follow whether the period is open.
    void AtualizaDireitos(const std::string& lado);
    // Posts an item being edited in either list.
    void GravaPendentes();

    void GravaCreditoPresumidoSaida(const platform::Variant& codDoc, const platform::Variant& codApuracao,
                                    const platform::Variant& historico, std::int64_t item);
    void GravaCreditoPresumidoEntrada(const platform::Variant& codDoc, const platform::Variant& codApuracao,
                                      const platform::Variant& historico, std::int64_t item);
    void GravaCodAjusteDesoneracaoSaida(const platform::Variant& codigo, std::int64_t item);
    void GravaCodAjusteDesoneracaoEntrada(const platform::Variant& codigo, std::int64_t item);
    // Reads an item of OBRIX_NFE.ITEM_NOTA; a key <= 0 leaves `dados` as it is, no row gives empty
    // codes and zeros.
    static void BuscaDadosAlterados(std::int64_t p_idnota, TDadosItemNota& dados);
    // Unticks each ticked row of the side and shows what the item table holds for it: the
    // presumed-credit columns (presumido) or the exoneration code.
    void RecarregaSelecionados(const std::string& lado, bool presumido);
    // The history column's button: the user picks an ICMS history for the current item, which
    // is then being edited with the history's description.
    void PesquisaHistorico(const std::string& lado);
    // 0 tick all, 1 untick all, 2 invert.
    void SelecionaItens(int acao, const std::string& grid);
    // Lists the ticked items under key 99 of OBRIX.CLAUSULA_IN; their count.
    int ListaItensSelecionados(const std::string& lado);
    void AbreAlteracaoEmLote(const std::string& lado);

private:
    void BeforePost(platform::db::Query& q);
    void AfterPost(platform::db::Query& q, const std::string& lado);
    void escreve(const char* arquivo, const platform::db::Params& p);
    bool posting_ = false;
};

namespace assessment {
// Builds the document lists into the detail window's "Notas Saídas" and "Notas Entradas" tabs.
TNotasApuracao* CriaNotasApuracao(TF_ApuracaoIcmsIPIDetalhe& d);
// The document lists of a detail window (null before they are built).
TNotasApuracao* NotasDe(TF_ApuracaoIcmsIPIDetalhe& d);
} // namespace assessment
