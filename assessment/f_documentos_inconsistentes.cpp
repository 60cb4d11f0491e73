// The inconsistent documents of the assessment period.
#include "assessment/f_documentos_inconsistentes.h"

#include "assessment/f_apuracao_arquivos.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"

using namespace platform::ui;
using platform::db::Query;

TF_Documentos_Inconsistentes::TF_Documentos_Inconsistentes(QWidget* owner)
    : TF_Print_Form5(owner, "F_Documentos_Inconsistentes") {
    setCaption("Documentos Inconsistentes");
    B_Visualiza->setVisible(false);
    B_Imprime->setVisible(false);
    Q_DocumentosInconsistentes.setName("Q_DocumentosInconsistentes");
    Q_DocumentosInconsistentes.setDatabaseName("Data_Base");
    Q_DocumentosInconsistentes.setSql(fechamentoSql().text("relatorio/documentos_inconsistentes"));
    Q_DocumentosInconsistentes.setCachedUpdates(true);
    Q_DocumentosInconsistentes.beforeOpen = [this](Query& q) { Q_DocumentosInconsistentesBeforeOpen(q); };
    DS_DocumentosInconsistentes =
        new DataSource(this, "DS_DocumentosInconsistentes", &Q_DocumentosInconsistentes);
    cxGrid2 = new DBGrid(this, "cxGrid2");
    cxGrid2->setAlign(Align::Client);
    cxGrid2->setDataSource(DS_DocumentosInconsistentes);
    cxGrid2->setReadOnly(true);
    cxGrid2->setMultiSelect(true);
    struct Coluna {
        const char* titulo;
        const char* campo;
        int largura;
    };
    for (const Coluna& c :
         {Coluna{"Tipo", "TIPO", 40}, Coluna{"Origem", "ORIGEM", 50}, Coluna{"Empresa", "CODIGO_EMPRESA", 60},
          Coluna{"Bloco EFD", "BLOCO_EFD", 70}, Coluna{"PDV", "PDV", 40}, Coluna{"Mod", "MODELO", 40},
          Coluna{"Esp.", "ESPECIE", 50}, Coluna{"Série", "SERIE", 50}, Coluna{"Documento", "DOCUMENTO", 80},
          Coluna{"Modo", "FORMA_EMISSAO", 80}, Coluna{"Emissão", "DATA_EMISSAO", 80},
          Coluna{"Saída", "DATA_SAIDA_ENTRADA", 80},
          Coluna{"Descrição Inconsistência", "DESCRICAO_INCONSISTENCIA", 360}})
        cxGrid2->addColumn(std::string("DBTVDocInconsistentes") + c.campo, c.titulo, c.campo, c.largura);
    setClientSize(1100, 500);
}

void TF_Documentos_Inconsistentes::FormShow() {
    TF_Print_Form5::FormShow();
    Q_DocumentosInconsistentes.close();
    Q_DocumentosInconsistentes.open();
}

void TF_Documentos_Inconsistentes::Q_DocumentosInconsistentesBeforeOpen(Query& q) {
    Query& r = *F_ApuracaoIcmsIPI->MainTable;
    q.paramByName("P_CODIGO_EMPRESA").setAsFloat(r.fieldByName("CODIGO_EMPRESA").asFloat());
    q.paramByName("P_DATA_INICIAL").setAsDateTime(r.fieldByName("DATA_INICIAL").asDateTime());
    q.paramByName("P_DATA_FINAL").setAsDateTime(r.fieldByName("DATA_FINAL").asDateTime());
    q.paramByName("P_CONSOLIDAR_EMPRESA_CNPJ").setAsInteger(1);
}

void TF_ApuracaoIcmsIPIDetalhe::btnVisualizarDocInconsistenciasClick() {
    showModalAndFree(Form::create<TF_Documentos_Inconsistentes>(this));
}
