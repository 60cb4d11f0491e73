// The "Detalhes" labels of the detail window's summaries: each opens the adjustment lines of
// one figure (TF_ApuracaoICMSCadHistorico) and reloads the summary afterwards.
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/rotulo_detalhes.h"
#include "platform/core/errors.h"
#include "platform/ui/builder.h"

using namespace platform::ui;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

struct Detalhe {
    const char* nome; // the label's
    const char* tipo;
    const char* detalhe; // the group of lines it opens
};

// The "Detalhes" label of a figure, beside its edit (found by name), opening `detalhe`'s lines.
void rotulo(TF_ApuracaoIcmsIPIDetalhe& d, QWidget* onde, const std::string& edit, const Detalhe& det) {
    auto* figura = onde->findChild<QWidget*>(QString::fromStdString(edit));
    if (!figura) return;
    const QRect r = figura->geometry();
    Label* l =
        assessment::RotuloDetalhes(figura->parentWidget(), det.nome, r.right() + 5, r.top() + 3, det.detalhe);
    l->onClick = [&d, tipo = std::string(det.tipo), texto = std::string(det.detalhe)] {
        assessment::AbreDetalhesAjustes(d, tipo, texto);
    };
}

} // namespace

namespace assessment {

void AbreDetalhesAjustes(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo, const std::string& detalhe) {
    Query& linha = *d.Lista->MainTable;
    // Adding lines to an edited period takes its right, on every tax's links alike.
    if (linha.editing())
        d.VerificaDireito(linha.state() == DataSetState::Insert ? basewindows::Acao::Inclusao
                                                                : basewindows::Acao::Alteracao);
    const bool estado = tipo == "ST" || tipo == "DIFAL" || tipo == "FCP";
    Query& resumo = tipo == "ST"      ? d.Q_ResumoIcmsST
                    : tipo == "DIFAL" ? d.Q_ResumoDIFAL
                    : tipo == "FCP"   ? d.Q_ResumoFCP
                                      : d.QryResumo;
    std::int64_t id = linha.fieldByName("ID_APURACAO_ICMS").asInt64();
    if (estado) {
        if (!resumo.active() || resumo.isEmpty()) return; // no state to show lines of
        id = resumo.fieldByName(tipo == "ST" ? "ID_APURACAO_ICMS_ST" : "ID_APURACAO_DIFAL").asInt64();
    }
    // The row is saved first, so that the lines hang from a period that exists; a closed
    // period's lines are only read (the list refuses changes to them), so nothing is saved.
    if (linha.editing() && tipo != "DIFAL" && tipo != "FCP" && !ApuracaoFechadaNaLinha(linha)) {
        d.Grava();
        if (linha.state() == DataSetState::Browse && !linha.isEmpty()) linha.edit();
        id = estado ? id : linha.fieldByName("ID_APURACAO_ICMS").asInt64();
    }
    // Owned by the detail window: the list answers for the routine the user opened.
    auto* lista = Form::create<TF_ApuracaoICMSCadHistorico>(
        &d, tipo, detalhe, linha.fieldByName("CODIGO_EMPRESA").asInt64(), id, false);
    F_ApuracaoICMSCadHistorico = lista;
    showModalAndFree(lista);
    const int onde = resumo.active() ? resumo.recNo() : 0;
    resumo.close();
    resumo.open();
    if (estado && !resumo.isEmpty()) {
        if (onde > 0) resumo.moveTo(onde);
        resumo.edit();
    }
}

void CriaDetalhesAjustes(TF_ApuracaoIcmsIPIDetalhe& d) {
    // Own operations and IPI: beside the figures of the result.
    if (auto* resultado = d.findChild<QWidget*>("GroupBoxResultado")) {
        const std::pair<const char*, Detalhe> figuras[] = {
            {"edtOUTROS_DEBITOS_ICMS", {"Label15", "ICMS", "Outros Débitos - ICMS"}},
            {"edtESTORNOS_CREDITO_ICMS", {"Label16", "ICMS", "Estorno de Créditos - ICMS"}},
            {"edtOUTROS_CREDITO_ICMS", {"Label1", "ICMS", "Outros Créditos - ICMS"}},
            {"edtESTORNOS_DEBITO_ICMS", {"Label2", "ICMS", "Estorno de Débitos - ICMS"}},
            {"edtDEDUCAO_ICMS", {"Label10", "ICMS", "Deduções - ICMS"}},
            {"edtDEBITOS_EXTRA_APURACAO",
             {"Label32", "ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS"}},
            {"edtOUTROS_DEBITOS_IPI", {"Label17", "IPI", "Outros Débitos - IPI"}},
            {"edtESTORNOS_CREDITO_IPI", {"Label18", "IPI", "Estorno de Créditos - IPI"}},
            {"edtOUTROS_CREDITO_IPI", {"Label20", "IPI", "Outros Créditos - ICMS IPI"}},
            {"edtESTORNOS_DEBITO_IPI", {"Label21", "IPI", "Estorno de Débitos - IPI"}},
            {"edtDEDUCAO_IPI", {"Label22", "IPI", "Deduções - IPI"}},
        };
        for (const auto& [edit, det] : figuras)
            rotulo(d, resultado, edit, det);
    }
    // ICMS ST, DIFAL and FCP of the current state: beside the figures of its panel.
    struct Estado {
        QWidget* painel;
        const char* tipo;
        const char* sufixo;
        const char* nomes[5];
    };
    const Estado estados[] = {
        {d.Panel23,
         "ST",
         "ICMS ST",
         {"lblDetalheDebitosST", "lblDetalheEstornoCreditoST", "lblDetalheCreditosST",
          "lblDetalheEstornoCreditosST", "lblDetalheDeducoesST"}},
        {d.Panel179,
         "DIFAL",
         "DIFAL",
         {"lblDetalheDebitoDIFAL", "lblDetalheEstornoCreditoDIFAL", "lblDetalheOutrosCreditosDIFAL",
          "lblDetalheEstornoDebitoDIFAL", "lblDetalheDeducoesDIFAL"}},
        {d.pnlFCP, "FCP", "FCP", {"Label27", "Label28", "Label29", "Label30", "Label31"}},
    };
    const std::pair<const char*, const char*> grupos[5] = {{"OUTROS_DEBITOS", "Outros Débitos"},
                                                           {"ESTORNOS_CREDITO", "Estorno de Créditos"},
                                                           {"OUTROS_CREDITO", "Outros Créditos"},
                                                           {"ESTORNOS_DEBITO", "Estorno de Débitos"},
                                                           {"DEDUCAO", "Deduções"}};
    for (const Estado& e : estados) {
        if (!e.painel) continue;
        for (int i = 0; i < 5; ++i) {
            const std::string texto = std::string(grupos[i].second) + " - " + e.sufixo;
            rotulo(d, e.painel, std::string("edt") + e.tipo + "_" + grupos[i].first,
                   {e.nomes[i], e.tipo, texto.c_str()});
        }
    }
}

} // namespace assessment
