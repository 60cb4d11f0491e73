// The "Detalhes" labels of the detail window's summaries: each opens the adjustment lines of
// one figure (TF_ApuracaoICMSCadHistorico) and reloads the summary afterwards.
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "platform/core/errors.h"
#include "platform/ui/builder.h"

using namespace platform::ui;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

struct Detalhe {
    const char* nome;
    const char* legenda;
    const char* tipo;
    const char* detalhe;
};

// A label that reads as a link and opens the lines of its figure.
Label* link(QWidget* pai, const char* nome, const char* legenda, const std::string& dica,
            const build::Rect& r) {
    Label* l = build::label(pai, nome, legenda, r);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet("color: rgb(0, 0, 255);");
    l->setCursor(Qt::PointingHandCursor);
    l->setHint("Detalhes " + dica);
    return l;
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
    // The row is saved first, so that the lines hang from a period that exists.
    if (linha.editing() && tipo != "DIFAL" && tipo != "FCP") {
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
        struct Linha {
            int posicao; // row of the result (0 the first)
            Detalhe icms, ipi;
        };
        const Linha linhas[] = {
            {1,
             {"Label15", "ICMS", "ICMS", "Outros Débitos - ICMS"},
             {"Label17", "IPI", "IPI", "Outros Débitos - IPI"}},
            {2,
             {"Label16", "ICMS", "ICMS", "Estorno de Créditos - ICMS"},
             {"Label18", "IPI", "IPI", "Estorno de Créditos - IPI"}},
            {5,
             {"Label1", "ICMS", "ICMS", "Outros Créditos - ICMS"},
             {"Label20", "IPI", "IPI", "Outros Créditos - ICMS IPI"}},
            {6,
             {"Label2", "ICMS", "ICMS", "Estorno de Débitos - ICMS"},
             {"Label21", "IPI", "IPI", "Estorno de Débitos - IPI"}},
            {11, {"Label10", "ICMS", "ICMS", "Deduções - ICMS"}, {"Label22", "IPI", "IPI", "Deduções - IPI"}},
            {15, {"Label32", "ICMS", "ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS"}, {}},
        };
        for (const Linha& l : linhas) {
            const int y = 30 + l.posicao * 22 + 3;
            // A row without IPI (the long extra-assessment title) takes its link after the figure.
            const int xIcms = l.ipi.nome ? 236 : 452;
            for (const auto& [det, x] : {std::pair{l.icms, xIcms}, std::pair{l.ipi, 280}}) {
                if (!det.nome) continue;
                Label* rotulo = link(resultado, det.nome, det.legenda, det.detalhe, {x, y, 40});
                rotulo->onClick = [&d, tipo = std::string(det.tipo), texto = std::string(det.detalhe)] {
                    AbreDetalhesAjustes(d, tipo, texto);
                };
            }
        }
    }
    // ICMS ST, DIFAL and FCP of the current state: a row of links below its payment.
    struct Estado {
        QWidget* painel;
        const char* tipo;
        const char* sufixo;
        Detalhe grupos[5];
    };
    const Estado estados[] = {
        {d.Panel23,
         "ST",
         "ICMS ST",
         {{"lblDetalheDebitosST", "Outros Débitos", "", ""},
          {"lblDetalheEstornoCreditoST", "Estorno de Créditos", "", ""},
          {"lblDetalheCreditosST", "Outros Créditos", "", ""},
          {"lblDetalheEstornoCreditosST", "Estorno de Débitos", "", ""},
          {"lblDetalheDeducoesST", "Deduções", "", ""}}},
        {d.Panel179,
         "DIFAL",
         "DIFAL",
         {{"lblDetalheDebitoDIFAL", "Outros Débitos", "", ""},
          {"lblDetalheEstornoCreditoDIFAL", "Estorno de Créditos", "", ""},
          {"lblDetalheOutrosCreditosDIFAL", "Outros Créditos", "", ""},
          {"lblDetalheEstornoDebitoDIFAL", "Estorno de Débitos", "", ""},
          {"lblDetalheDeducoesDIFAL", "Deduções", "", ""}}},
        {d.pnlFCP,
         "FCP",
         "FCP",
         {{"Label27", "Outros Débitos", "", ""},
          {"Label28", "Estorno de Créditos", "", ""},
          {"Label29", "Outros Créditos", "", ""},
          {"Label30", "Estorno de Débitos", "", ""},
          {"Label31", "Deduções", "", ""}}},
    };
    for (const Estado& e : estados) {
        if (!e.painel) continue;
        build::label(e.painel, (std::string("lblDetalhes") + e.tipo).c_str(), "Detalhes:", {4, 226, 60});
        int x = 64;
        for (const Detalhe& g : e.grupos) {
            const std::string texto = std::string(g.legenda) + " - " + e.sufixo;
            Label* rotulo = link(e.painel, g.nome, g.legenda, texto, {x, 226, 120});
            rotulo->onClick = [&d, tipo = std::string(e.tipo), texto] {
                AbreDetalhesAjustes(d, tipo, texto);
            };
            x += 124;
        }
    }
}

} // namespace assessment
