#include "framework/f_processarcontabilizacaoinconsistencia.h"

#include "framework/basewindows_common.h"
#include "framework/configuracao.h"
#include "framework/u_obrix.h"
#include "platform/core/datetime.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(framework);

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace ui = platform::ui;
namespace rp = platform::report;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner, "F_ProcessarContabilizacaoInconsistencia") {
    setCaption("Inconsistências Contábeis");
    setBorderStyle(ui::BorderStyle::Sizeable);
    setBorderIcons({true, true, true});
    setPosition(ui::FormPosition::ScreenCenter);
    setClientSize(885, 560);

    B_Imprime = basewindows::CriaBotao(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Imprime->onClick = [this] { B_ImprimeClick(); };

    Q_Inconsistencia = std::make_unique<platform::db::Query>();
    Q_Inconsistencia->setName("Q_Inconsistencia");
    Q_Inconsistencia->setDatabaseName("Data_Base");
    Q_Inconsistencia->sql().setText(frameworkSql().text("inconsistencias_contabilizacao"));
    DS_Inconsistencia = new ui::DataSource(this, "DS_Inconsistencia", Q_Inconsistencia.get());
    fonte_ = DS_Inconsistencia;

    cxGrid1 = new ui::DBGrid(this, "cxGrid1");
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setDataSource(DS_Inconsistencia);
    grade_ = cxGrid1;
    cxGrid1->setReadOnly(true);
    cxGrid1->setShowFooter(true);
    struct Coluna {
        const char* nome;
        const char* titulo;
        const char* campo;
        int largura;
    };
    const Coluna colunas[] = {
        {"cxGrid1DBTableView1CODIGO_EMPRESA", "Empresa", "CODIGO_EMPRESA", 60},
        {"cxGrid1DBTableView1DATA", "Data", "DATA", 80},
        {"cxGrid1DBTableView1CHAVE", "Chave", "CHAVE", 80},
        {"cxGrid1DBTableView1ESPECIE", "Espécie", "ESPECIE", 70},
        {"cxGrid1DBTableView1DOCUMENTO", "Documento", "DOCUMENTO", 90},
        {"cxGrid1DBTableView1DESCRICAO", "Descrição", "DESCRICAO", 460},
    };
    for (const Coluna& c : colunas) {
        ui::GridColumn* coluna = cxGrid1->addColumn(c.nome, c.titulo, c.campo, c.largura);
        coluna->setHeaderAlignment(ui::TextAlign::Center);
        if (std::string(c.campo) == "CODIGO_EMPRESA") coluna->setSummary(ui::SummaryKind::Count, "Total:,0");
    }

    montaRelatorio();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The grid and its data source go before the query they show.
    delete grade_.data();
    delete fonte_.data();
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio() {
    Q_Relatorio = std::make_unique<rp::QueryPipeline>(*Q_Inconsistencia);
    Relatorio = std::make_unique<rp::Report>();
    rp::Report& r = *Relatorio;
    r.name = "Relatorio";
    r.title = "Relação Inconsistências Contabilização";
    r.page.paper = rp::PaperSize::A4;
    r.page.orientation = rp::Orientation::Portrait;
    r.page.marginTop = 6.35;
    r.page.marginLeft = 6.35;
    r.page.marginRight = 6.35;
    r.page.marginBottom = 19.05;
    r.setPipeline(Q_Relatorio.get(), "Q_Relatorio");
    const double largura = r.page.printableWidth();

    rp::Band& cabecalho = r.pageHeader(30);
    rp::Element& titulo =
        cabecalho.addText("ppLabelTitulo", "Relação Inconsistências Contabilização", 0, 2, 120, 6);
    titulo.font.pointSize = 12;
    titulo.font.bold = true;
    titulo.align = rp::Align::Right;
    titulo.alignToBand = true;
    cabecalho.addText("ppLabelEmpresa", "Empresa:", 0, 10, 18, 4).font.bold = true;
    cabecalho.addText("pplbEmpresa", "", 20, 10, 150, 4);
    cabecalho.addText("ppLabelPeriodo", "Período:", 0, 15, 18, 4).font.bold = true;
    cabecalho.addText("pplbPeriodo", "", 20, 15, 80, 4);
    struct Coluna {
        const char* titulo;
        const char* campo;
        double esquerda, largura;
        rp::Align alinhamento;
    };
    const Coluna colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 0, 16, rp::Align::Right},
        {"Data", "DATA", 18, 20, rp::Align::Left},
        {"Chave", "CHAVE", 40, 22, rp::Align::Right},
        {"Espécie", "ESPECIE", 64, 18, rp::Align::Left},
        {"Documento", "DOCUMENTO", 84, 26, rp::Align::Left},
    };
    for (const Coluna& c : colunas) {
        rp::Element& t =
            cabecalho.addText(std::string("ppTitulo") + c.campo, c.titulo, c.esquerda, 24, c.largura, 4);
        t.font.bold = true;
        t.align = c.alinhamento;
    }
    cabecalho.addText("ppTituloDESCRICAO_ERRO", "Descrição", 112, 24, largura - 112, 4).font.bold = true;
    cabecalho.addLine("ppLineCabecalho", rp::LineKind::Horizontal, 0, 29, largura);

    rp::Band& detalhe = r.mainSection().detail(5);
    for (const Coluna& c : colunas)
        detalhe.addField(std::string("ppDB") + c.campo, c.campo, c.esquerda, 0.5, c.largura, 4).align =
            c.alinhamento;
    rp::Element& descricao =
        detalhe.addMemo("ppDBMemoDESCRICAO_ERRO", "DESCRICAO_ERRO", 112, 0.5, largura - 112, 4);
    descricao.stretch = true;

    rp::Band& rodape = r.pageFooter(10);
    rodape.addLine("ppLineRodape", rp::LineKind::Horizontal, 0, 1, largura);
    rodape.addText("ppLabelRodape", Configuracao::instalacao().valor("FOOTER CAPTION"), 0, 3, 100, 4);
    rodape.addText("ppLabelEmissao", "Emissão:", largura - 75, 3, 16, 4);
    rodape.addSysData("ppSystemVariableData", rp::SysDataKind::Date, largura - 58, 3, 22, 4);
    rodape.addText("ppLabelPagina", "Pag.:", largura - 30, 3, 10, 4);
    rodape.addSysData("ppSystemVariablePagina", rp::SysDataKind::PageNumber, largura - 18, 3, 18, 4);

    r.beforePrint = [this](rp::Report&) { RelatorioBeforePrint(); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().asFloat());
    const std::string mascara = "DD/MM/YYYY";
    sPeriodoContabil =
        platform::formatDate(DataServidor(), mascara) + " a " + platform::formatDate(DataServidor(), mascara);
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio->element("pplbEmpresa").text = sEmpresaContabil;
    Relatorio->element("pplbPeriodo").text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    Relatorio->deviceType = rp::DeviceType::Printer;
    Relatorio->print();
}
