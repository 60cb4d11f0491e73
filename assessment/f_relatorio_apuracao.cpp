// The assessment report: the ICMS, IPI, ICMS ST, DIFAL and FCP registers of one period.
#include "assessment/f_relatorio_apuracao.h"

#include <fmt/format.h>

#include "assessment/apuracao_dados.h"
#include "assessment/f_apuracao_arquivos.h"
#include "assessment/f_apuracao_detalhe.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "framework/tf_relatorio_default5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/snapshot.h"
#include "platform/db/sqlfiles.h"
#include "platform/report/devices.h"
#include "platform/report/format.h"
#include "platform/ui/dialogs.h"

OBX_SQL_CATALOG(parcial);

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
namespace rp = platform::report;

namespace assessment {

void NumeracaoLivro::pagina(int n) {
    if (livro == 0) livro = livroRel;
    folha = (n - 1) + folhaInicioRel;
    if (paginasPorLivro != 0 && folha > paginasPorLivro) {
        if (paginaInicialLivro == 2) ++livro;
        if (paginaInicialLivro == 2 || (paginaInicialLivro > 2 && paginaInicialLivro > folha)) {
            folha = paginaInicialLivro;
            folhaInicioRel = folhaInicioRel + paginaInicialLivro - paginasPorLivro - 1;
        }
    }
}

} // namespace assessment

namespace {

// The lines of one register, whatever its tax: the summary's columns by their suffix.
const char* const kValores[] = {"DEBITO_SAIDAS",    "OUTROS_DEBITOS",   "ESTORNOS_CREDITO",  "TOTAL_DEBITO",
                                "CREDITO_ENTRADAS", "OUTROS_CREDITOS",  "ESTORNOS_DEBITO",   "SUBTOTAL",
                                "SALDO_CREDOR",     "DEVOLUCAO",        "TOTAL_CREDITO",     "SALDO_DEVEDOR",
                                "DEDUCOES",         "IMPOSTO_RECOLHER", "SALDO_TRANSPORTAR", "VALOR_GUIA"};

std::string colunaResumo(const std::string& valor, const std::string& s) {
    if (valor == "DEBITO_SAIDAS") return "VALOR_IMPOSTO_" + s + "_DEBITO";
    if (valor == "OUTROS_DEBITOS") return "OUTROS_DEBITOS_" + s;
    if (valor == "ESTORNOS_CREDITO") return "ESTORNOS_CREDITO_" + s;
    if (valor == "TOTAL_DEBITO") return "TOTAL_DEBITO_IMPOSTO_" + s;
    if (valor == "CREDITO_ENTRADAS") return "VALOR_IMPOSTO_" + s + "_CREDITO";
    if (valor == "OUTROS_CREDITOS") return "OUTROS_CREDITO_" + s;
    if (valor == "ESTORNOS_DEBITO") return "ESTORNOS_DEBITO_" + s;
    if (valor == "SUBTOTAL") return "SUBTOTAL_" + s;
    if (valor == "SALDO_CREDOR") return "SALDO_CREDOR_" + s;
    if (valor == "DEVOLUCAO") return "DEVOLUCAO_" + s;
    if (valor == "TOTAL_CREDITO") return "TOTAL_CREDITO_IMPOSTO_" + s;
    if (valor == "SALDO_DEVEDOR") return "SALDO_DEVEDOR_" + s;
    if (valor == "DEDUCOES") return "DEDUCAO_" + s;
    if (valor == "IMPOSTO_RECOLHER") return "IMPOSTO_RECOLHER_" + s;
    if (valor == "SALDO_TRANSPORTAR") return "SALDOCR_TRANS_SEGUINTE_" + s;
    return "VALOR_IMPOSTO_" + s + "_CREDITO"; // the value of the complementary information
}

struct Classe {
    const char* codigo;
    const char* tipo;
    int estorno;
    const char* titulo;
    const char* valor;
};
// Other debits, credit reversals, other credits, debit reversals, deductions.
const Classe kClasses[] = {{"OD", "D", 0, "Outros Débitos", "OUTROS_DEBITOS"},
                           {"EC", "C", 1, "Estorno de Créditos", "ESTORNOS_CREDITO"},
                           {"OC", "C", 0, "Outros Créditos", "OUTROS_CREDITOS"},
                           {"ED", "D", 1, "Estorno de Débitos", "ESTORNOS_DEBITO"},
                           {"DE", "E", 0, "Deduções", "DEDUCOES"}};

std::vector<rp::FieldDef> camposDe(platform::db::Cursor& c) {
    std::vector<rp::FieldDef> f;
    for (int i = 0; i < c.columnCount(); ++i)
        f.emplace_back(c.columnName(i), rp::ColumnType::Unknown);
    return f;
}

// The rows of a statement into a memory pipeline (the registers hold a few rows each).
void carrega(rp::MemoryPipeline& p, platform::db::Connection& c, const std::string& sql,
             const platform::db::Params& params) {
    auto cur = c.openCursor(sql, params);
    bool primeiro = true;
    while (cur.next()) {
        if (primeiro) p.setFields(camposDe(cur));
        primeiro = false;
        std::vector<Variant> linha;
        for (int i = 0; i < cur.columnCount(); ++i)
            linha.push_back(cur.value(i));
        p.addRow(std::move(linha));
    }
    if (primeiro) p.setFields(camposDe(cur));
}

rp::Font negrito(double pt = 8) {
    rp::Font f;
    f.bold = true;
    f.pointSize = pt;
    return f;
}

constexpr double kLargura = 197; // A4 less the 6.35 mm margins
constexpr double kValor = 150;   // left of the amounts column

rp::Element& valor(rp::Band& b, const std::string& nome, const std::string& campo,
                   const std::string& pipeline, double left = kValor, double top = 0) {
    auto& e = b.addField(nome, campo, left, top, kLargura - left, 4, "#,0.00");
    e.pipeline = pipeline;
    e.align = rp::Align::Right;
    return e;
}

} // namespace

struct TF_Apuracao_icms_ipi::Registro {
    std::string titulo;
    bool cfop = false;      // ICMS and IPI: the CFOP summaries
    bool ipi = false;       // IPI columns of the CFOP summaries
    bool devolucao = false; // ST: the returns line
    bool observacoesSempre = false;
    rp::MemoryPipeline empresa, valores, entradas, saidas;
    rp::MemoryPipeline linhas[5];
    rp::MemoryPipeline observacoes[4]; // other debits, credit reversals, other credits, debit reversals
    double totaisObservacoes[4] = {0, 0, 0, 0};
    rp::Report report;
};

TF_Apuracao_icms_ipi::TF_Apuracao_icms_ipi(QWidget* owner) : TF_Print_Form5(owner, "F_Apuracao_icms_ipi") {
    setCaption("Apuração ICMS/IPI");
    auto* corpo = new Panel(this, "PanelCorpo");
    corpo->setAlign(Align::Client);
    auto rotulo = [corpo](const char* nome, const char* texto, int l, int t) {
        auto* r = new Label(corpo, nome, texto);
        r->setBounds(l, t, 110, 14);
    };
    rotulo("lblLivro", "Livro", 8, 8);
    NumLivro = new TNumEdit(corpo, "NumLivro");
    NumLivro->setBounds(8, 24, 80, 21);
    rotulo("lblFolha", "Folha Inicial", 96, 8);
    NumFolha = new TNumEdit(corpo, "NumFolha");
    NumFolha->setBounds(96, 24, 80, 21);
    for (TNumEdit* e : {NumLivro, NumFolha}) {
        e->setAlignment(TNumEdit::TAlignment::taRightJustify);
        e->setDecimals(0);
        e->setShowSeparator(true);
    }
    rotulo("lblDataImpressao", "Data Impressão", 184, 8);
    dtedtImpressao = new DateEdit(corpo, "dtedtImpressao");
    dtedtImpressao->setBounds(184, 24, 100, 21);
    dtedtImpressao->onExit = [this] { dtedtImpressaoExit(); };
    GroupBoxImprimir = new GroupBox(corpo, "GroupBoxImprimir", "Imprimir");
    GroupBoxImprimir->setBounds(8, 52, 276, 44);
    chkICMS = new CheckBox(GroupBoxImprimir, "chkICMS", "ICMS");
    chkICMS->setBounds(8, 18, 60, 18);
    chkIPI = new CheckBox(GroupBoxImprimir, "chkIPI", "IPI");
    chkIPI->setBounds(72, 18, 50, 18);
    chkST = new CheckBox(GroupBoxImprimir, "chkST", "ICMS ST");
    chkST->setBounds(126, 18, 72, 18);
    chkDifal = new CheckBox(GroupBoxImprimir, "chkDifal", "DIFAL");
    chkDifal->setBounds(202, 18, 64, 18);
    rotulo("lblArquivoPDF", "Arquivo PDF", 8, 102);
    edtArquivoPDF = new Edit(corpo, "edtArquivoPDF");
    edtArquivoPDF->setBounds(8, 118, 276, 21);
    B_Exportar->setVisible(true);
    B_Exportar->setCaption("&PDF");
    B_Exportar->onClick = [this] { Imprimir_Relatorio(B_Exportar); };
    setClientSize(300, 200);
}

void TF_Apuracao_icms_ipi::FormCreate() {
    TF_Print_Form5::FormCreate();
    NumFolha->setText("");
    NumLivro->setText("");
    dtedtImpressao->setDate(DataServidor().date());
}

void TF_Apuracao_icms_ipi::FormShow() {
    TF_Print_Form5::FormShow();
    if (NumLivro->isEnabled() && NumLivro->isVisible()) NumLivro->setFocus();
}

void TF_Apuracao_icms_ipi::dtedtImpressaoExit() {
    if (!dtedtImpressao->isEmpty() && !dtedtImpressao->checkedDate()) {
        messageDlg("Data inválida.", MsgKind::Warning, Buttons::Ok);
        dtedtImpressao->setFocus();
        throw platform::Abort();
    }
}

bool TF_Apuracao_icms_ipi::Valida() {
    const auto recusa = [](const char* texto, QWidget* foco, MsgKind k = MsgKind::Warning,
                           const char* titulo = "") {
        messageDlg(texto, k, Buttons::Ok, titulo);
        if (foco->isEnabled() && foco->isVisible()) foco->setFocus();
        throw platform::Abort();
    };
    if (RetiraBrancos(NumLivro->text()).empty()) recusa("Número do Livro deve ser informado.", NumLivro);
    if (NumLivro->Value() <= 0) recusa("Número do Livro deve ser maior que 0 (zero).", NumLivro);
    if (RetiraBrancos(NumFolha->text()).empty()) recusa("Número da Folha deve ser informada.", NumFolha);
    if (NumFolha->Value() <= 1) recusa("Número da Folha deve ser maior que 1 (um).", NumFolha);
    if (dtedtImpressao->isEmpty() || !dtedtImpressao->checkedDate())
        recusa("Data da Impressão deve ser informada.", dtedtImpressao);
    if (!chkICMS->isChecked() && !chkIPI->isChecked() && !chkST->isChecked() && !chkDifal->isChecked())
        recusa("Informe um relatório para imprimir.", chkICMS, MsgKind::Information, ".:: Advertência ::.");
    return true;
}

std::vector<std::unique_ptr<TF_Apuracao_icms_ipi::Registro>> TF_Apuracao_icms_ipi::MontaRegistros() {
    platform::db::Query base;
    base.setDatabaseName("Data_Base");
    auto& c = base.connection();
    const auto inicio = DateTime::fromJulian(FDataInicial), fim = DateTime::fromJulian(FDataFinal);
    const auto empresa = static_cast<std::int64_t>(FCodigoEmpresa);
    const auto id = static_cast<std::int64_t>(FCodigoApuracao);
    const std::string periodo =
        platform::formatDate(inicio, "DD/MM/YYYY") + " a " + platform::formatDate(fim, "DD/MM/YYYY");
    const DateTime impressao = *dtedtImpressao->checkedDate();

    platform::db::Params pe;
    pe.set("CODIGO_EMPRESA", Variant(empresa));
    rp::MemoryPipeline dadosEmpresa;
    carrega(dadosEmpresa, c, fechamentoSql().text("relatorio/empresa"), pe);

    std::vector<std::unique_ptr<Registro>> registros;
    // A register from one summary row (`cur` positioned) whose columns end in `sufixo`.
    auto novo = [&](const std::string& titulo, platform::db::Cursor& cur, const std::string& sufixo) {
        auto r = std::make_unique<Registro>();
        r->titulo = titulo;
        std::vector<rp::FieldDef> campos;
        std::vector<Variant> linha;
        for (const char* v : kValores) {
            campos.emplace_back(v, rp::ColumnType::Float);
            const std::string coluna = colunaResumo(v, sufixo);
            Variant x;
            for (int i = 0; i < cur.columnCount(); ++i)
                if (cur.columnName(i) == coluna || RetiraBrancos(cur.columnName(i)) == coluna)
                    x = cur.value(i);
            linha.push_back(x.isNull() ? Variant(0.0) : x);
        }
        for (const char* extra : {"PERIODO", "DATA_IMPRESSAO", "NUMERO"})
            campos.emplace_back(extra);
        linha.emplace_back(periodo);
        linha.emplace_back(platform::formatDate(impressao, "DD/MM/YYYY"));
        linha.emplace_back(static_cast<std::int64_t>(id));
        r->valores.setFields(campos);
        r->valores.addRow(linha);
        dadosEmpresa.first();
        r->empresa.setFields(dadosEmpresa.fields());
        if (!dadosEmpresa.eof()) {
            std::vector<Variant> e;
            for (int i = 0; i < static_cast<int>(dadosEmpresa.fields().size()); ++i)
                e.push_back(dadosEmpresa.value(i));
            r->empresa.addRow(e);
        }
        return r;
    };
    auto linhas = [&](Registro& r, const char* arquivo, const char* chave, std::int64_t valorChave) {
        for (int k = 0; k < 5; ++k) {
            platform::db::Params p;
            p.set(chave, Variant(valorChave));
            p.set("TIPO", Variant(std::string(kClasses[k].tipo)));
            p.set("ESTORNO", Variant(kClasses[k].estorno));
            p.set("CLASSE", Variant(std::string(kClasses[k].codigo)));
            carrega(r.linhas[k], c, fechamentoSql().text(arquivo), p);
        }
    };
    auto observacoesIcms = [&](Registro& r) {
        for (int k = 0; k < 4; ++k) {
            platform::db::Params p;
            p.set("ID_APURACAO", Variant(id));
            p.set("TIPO", Variant(std::string(kClasses[k].tipo)));
            p.set("ESTORNO", Variant(kClasses[k].estorno));
            p.set("CLASSE", Variant(std::string(kClasses[k].codigo)));
            carrega(r.observacoes[k], c, fechamentoSql().text("relatorio/linhas_icms"), p);
            double total = 0;
            for (r.observacoes[k].first(); !r.observacoes[k].eof(); r.observacoes[k].next())
                total += r.observacoes[k].fieldValue("VALOR").asFloat();
            r.totaisObservacoes[k] = total;
        }
    };
    auto cfop = [&](Registro& r) {
        platform::db::Params p;
        p.set("DATA_INICIAL", Variant(inicio));
        p.set("DATA_FINAL", Variant(fim));
        p.set("CODIGO_EMPRESA", Variant(empresa));
        carrega(r.entradas, c, fechamentoSql().text("relatorio/cfop_entradas"), p);
        carrega(r.saidas, c, fechamentoSql().text("relatorio/cfop_saidas"), p);
        r.cfop = true;
    };

    if (chkICMS->isChecked() || chkIPI->isChecked()) {
        platform::db::Params p;
        p.set("DATA_INICIAL", Variant(inicio));
        p.set("DATA_FINAL", Variant(fim));
        p.set("CODIGO_EMPRESA", Variant(empresa));
        p.set("ID_APURACAO", Variant(id));
        p.set("ESCOPO_EMPRESAS", Variant(assessment::EscopoEmpresasResumo(c, inicio)));
        // A partial's registers are its own summary's, with the balance brought forward from
        // the sub-period before it, as its window shows them.
        const Variant principal = c.selectValue(fechamentoSql().text("relatorio/principal_da_parcial"), p);
        if (!principal.isNull()) p.set("ID_APURACAO_PRINCIPAL", Variant(principal.asInt64()));
        const std::string resumo = principal.isNull() ? std::string(assessment::kSqlQryResumo)
                                                      : parcialSql().text("resumo/qry_resumo");
        for (const bool ipi : {false, true}) {
            if (!(ipi ? chkIPI : chkICMS)->isChecked()) continue;
            auto cur = c.openCursor(resumo, p);
            if (!cur.next()) continue;
            auto r = novo(ipi ? "Registro de Apuração do IPI" : "Registro de Apuração do ICMS", cur,
                          ipi ? "IPI" : "ICMS");
            r->ipi = ipi;
            linhas(*r, ipi ? "relatorio/linhas_ipi" : "relatorio/linhas_icms", "ID_APURACAO", id);
            for (int k = 0; k < 4; ++k) {
                platform::db::Params pk;
                pk.set("ID_APURACAO", Variant(id));
                pk.set("TIPO", Variant(std::string(kClasses[k].tipo)));
                pk.set("ESTORNO", Variant(kClasses[k].estorno));
                pk.set("CLASSE", Variant(std::string(kClasses[k].codigo)));
                carrega(r->observacoes[k], c,
                        fechamentoSql().text(ipi ? "relatorio/linhas_ipi" : "relatorio/linhas_icms"), pk);
                r->valores.first();
                r->totaisObservacoes[k] = r->valores.fieldValue(kClasses[k].valor).asFloat();
            }
            cfop(*r);
            registros.push_back(std::move(r));
        }
    }
    struct PorEstado {
        CheckBox* chk;
        const char* sql;
        const char* chave;
        const char* sufixo;
        const char* titulo;
        const char* linhas;
    };
    for (const PorEstado& k : {PorEstado{chkST, assessment::kSqlResumoIcmsST, "ID_APURACAO_ICMS_ST", "ICMS",
                                         "Registro de Apuração do ICMS ST", "relatorio/linhas_st"},
                               PorEstado{chkDifal, assessment::kSqlResumoDIFAL, "ID_APURACAO_DIFAL", "DIFAL",
                                         "Registro de Apuração do DIFAL", "relatorio/linhas_difal"},
                               PorEstado{chkDifal, assessment::kSqlResumoFCP, "ID_APURACAO_DIFAL", "DIFAL",
                                         "Registro de Apuração do FCP", "relatorio/linhas_difal"}}) {
        if (!k.chk->isChecked()) continue;
        platform::db::Params p;
        p.set("p_id_apuracao_icms", Variant(id));
        auto cur = c.openCursor(k.sql, p);
        while (cur.next()) {
            auto r = novo(std::string(k.titulo) + " (" + cur.value("UF").asString() + ")", cur, k.sufixo);
            r->devolucao = std::string(k.sufixo) == "ICMS";
            r->observacoesSempre = true;
            linhas(*r, k.linhas, "ID_ESTADO", cur.value(k.chave).asInt64());
            observacoesIcms(*r);
            registros.push_back(std::move(r));
        }
    }
    return registros;
}

namespace {

// Builds one register's layout over its pipelines.
void monta(rp::Report& r, rp::MemoryPipeline& empresa, rp::MemoryPipeline& valores,
           rp::MemoryPipeline* entradas, rp::MemoryPipeline* saidas, bool ipi, rp::MemoryPipeline* linhas,
           bool devolucao, rp::MemoryPipeline* observacoes, const double* totaisObservacoes,
           bool observacoesSempre, const std::string& titulo) {
    r.title = titulo;
    r.page.marginTop = r.page.marginBottom = r.page.marginLeft = r.page.marginRight = 6.35;
    r.setPipeline(&valores, "valores");
    r.addPipeline("empresa", &empresa);

    rp::Band& h = r.pageHeader(30);
    auto& t = h.addText("lbTitulo", titulo, 0, 0, kLargura, 6);
    t.font = negrito(11);
    t.align = rp::Align::Center;
    h.addText("lbEmpresa", "Empresa:", 0, 8, 22, 4).font = negrito();
    h.addField("RAZAO_SOCIAL", "RAZAO_SOCIAL", 22, 8, 130, 4).pipeline = "empresa";
    h.addText("lbLivro", "Livro:", 150, 8, 14, 4).font = negrito();
    h.addText("vlLivro", "", 164, 8, 33, 4).align = rp::Align::Right;
    h.addText("lbCnpj", "CNPJ:", 0, 13, 22, 4).font = negrito();
    h.addField("CGC", "CGC", 22, 13, 50, 4, "99.999.999/9999-99;0;_").pipeline = "empresa";
    h.addText("lbIE", "Inscrição Estadual:", 75, 13, 32, 4).font = negrito();
    h.addField("INSCRICAO_ESTADUAL", "INSCRICAO_ESTADUAL", 107, 13, 40, 4, "999.999.999.999;0;_").pipeline =
        "empresa";
    h.addText("lbFolha", "Folha:", 150, 13, 14, 4).font = negrito();
    h.addText("vlFolha", "", 164, 13, 33, 4).align = rp::Align::Right;
    h.addText("lbPeriodo", "Período:", 0, 18, 22, 4).font = negrito();
    h.addField("PERIODO", "PERIODO", 22, 18, 80, 4);
    h.addLine("lnCabecalho", rp::LineKind::Horizontal, 0, 27, kLargura);

    rp::Band& rod = r.pageFooter(10);
    rod.addLine("lnRodape", rp::LineKind::Horizontal, 0, 0, kLargura);
    rod.addText("lbLegenda", LegendaRodape(), 0, 1, 90, 4);
    rod.addText("lbUsuario", "Usuário:", 0, 5, 14, 4);
    rod.addField("USUARIO", "USUARIO", 14, 5, 40, 4).pipeline = "empresa";
    rod.addText("lbEmissao", "Emissão:", 60, 5, 14, 4);
    rod.addSysData("dtEmissao", rp::SysDataKind::DateTime, 74, 5, 40, 4).displayFormat = "dd/mm/yyyy hh:nn";
    rod.addSysData("pagina", rp::SysDataKind::PageNofM, 140, 5, 57, 4).align = rp::Align::Right;

    // The CFOP summaries, each once: lines per CFOP, subtotals by the CFOP's first digit, totals.
    struct Coluna {
        const char* titulo;
        const char* campo;
    };
    const std::vector<Coluna> colunasIcms = {{"VALOR CONTÁBIL", "VALOR_CONTABIL"},
                                             {"BASE DE CÁLCULO", "BASE_CALCULO"},
                                             {"IMPOSTO", "VALOR"},
                                             {"ISENTAS", "VALOR_ISENTAS"},
                                             {"OUTRAS", "VALOR_OUTRAS"},
                                             {"IPI", "VALOR_IPI"},
                                             {"Substituição", "VALOR_ST"},
                                             {"Difal", "VALOR_DIFAL"}};
    const std::vector<Coluna> colunasIpi = {{"VALOR CONTÁBIL", "VALOR_CONTABIL"},
                                            {"BASE DE CÁLCULO", "BASE_CALCULO_IPI"},
                                            {"IMPOSTO", "VALOR_IPI"},
                                            {"ISENTAS", "VALOR_ISENTAS_IPI"},
                                            {"OUTRAS", "VALOR_OUTRAS_IPI"}};
    const auto& colunas = ipi ? colunasIpi : colunasIcms;
    constexpr double kCodigo = 33; // the CFOP and the subtotal captions (at 6 pt, bold)
    // The amounts as large as the room of their column takes a total of tens of millions: the lines
    // at 7.5 pt, the bold subtotals and totals at 7 pt; a larger amount in a smaller font, as large
    // as fits. Each amount keeps a gap after the column on its left, so two amounts never touch.
    constexpr double kCorpoValor = 7.5, kCorpoTotal = 7, kCorpoMinimo = 5;
    constexpr double kFolga = 0.4;
    const double largura = (kLargura - kCodigo) / static_cast<double>(colunas.size());
    const auto valorNaColuna = [&](rp::Element& e, double corpo) -> rp::Element& {
        e.align = rp::Align::Right;
        e.font.pointSize = corpo;
        e.shrinkTo = kCorpoMinimo;
        return e;
    };
    for (int lado = 0; lado < 2; ++lado) {
        rp::MemoryPipeline* p = lado == 0 ? entradas : saidas;
        if (!p) continue;
        const std::string nome = lado == 0 ? "entradas" : "saidas";
        r.addPipeline(nome, p);
        rp::Section& s = r.addSection(nome, nome);
        s.printWhenEmpty = true;
        rp::Band& ch = s.columnHeader(13);
        ch.addText(nome + "Titulo", lado == 0 ? "ENTRADAS" : "SAÍDAS", 0, 0, kLargura, 4).font = negrito();
        ch.addText(nome + "Cod", "CODIFICAÇÃO", 0, 8, kCodigo, 4).font = negrito(6.5);
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            std::string tt = colunas[i].titulo;
            if (tt == "IMPOSTO") tt = lado == 0 ? "IMPOSTO CREDITADO" : "IMPOSTO DEBITADO";
            if (ipi && lado == 1 && tt == "VALOR CONTÁBIL") tt = "VALOR CONTABIL";
            if (ipi && lado == 1 && tt == "BASE DE CÁLCULO") tt = "BASE DE CALCULO";
            // Two lines: the first word above the rest.
            const auto corte = tt.find(' ');
            const std::string cima = corte == std::string::npos ? "" : tt.substr(0, corte);
            const std::string baixo = corte == std::string::npos ? tt : tt.substr(corte + 1);
            for (int l = 0; l < 2; ++l) {
                auto& e = ch.addText(nome + "H" + std::to_string(i) + (l ? "b" : "a"), l ? baixo : cima,
                                     kCodigo + largura * static_cast<double>(i), 5 + 3.5 * l, largura, 3.5);
                e.font = negrito(6);
                e.align = rp::Align::Right;
            }
        }
        rp::Group& total = s.addGroup(nome + "Totais", "", 0, 6);
        total.footer->addText(nome + "Totais", "TOTAIS", 0, 1, kCodigo, 4).font = negrito();
        rp::Group& grupo = s.addGroup(nome + "Grupo", "GRUPO", 0, 5);
        auto& sub = grupo.footer->addText(nome + "Sub", "", 0, 0, kCodigo, 4);
        sub.font = negrito(6);
        const std::string rotuloSub = nome + "Sub";
        grupo.footer->beforePrint = [&r, rotuloSub, lado, nome](rp::PrintContext& ctx) {
            const std::string g = ctx.value("GRUPO", nome).asString();
            const int d = g.empty() ? 0 : g[0] - '0';
            const char* nomes[] = {"DO ESTADO", "DE OUTROS ESTADOS", "DO EXTERIOR"};
            const int i = lado == 0 ? d - 1 : d - 5;
            r.element(rotuloSub).text =
                i >= 0 && i < 3 ? fmt::format("{}.00{}{}", d, i == 0 ? " " : "  ", nomes[i]) : g + ".00";
        };
        rp::Band& det = s.detail(4);
        det.addField(nome + "CFOP", "CFOP", 0, 0, kCodigo, 4);
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const std::string campo = colunas[i].campo;
            const double x = kCodigo + largura * static_cast<double>(i) + kFolga, w = largura - kFolga;
            valorNaColuna(det.addField(nome + "D" + std::to_string(i), campo, x, 0, w, 4, "#,0.00"),
                          kCorpoValor);
            auto& g = grupo.footer->addCalc(nome + "G" + std::to_string(i), rp::CalcKind::Sum, campo, x, 0, w,
                                            4, "#,0.00");
            g.font = negrito(kCorpoTotal);
            valorNaColuna(g, kCorpoTotal);
            auto& tt = total.footer->addCalc(nome + "T" + std::to_string(i), rp::CalcKind::Sum, campo, x, 1,
                                             w, 4, "#,0.00");
            tt.reset = rp::ResetScope::Report;
            tt.font = negrito(kCorpoTotal);
            valorNaColuna(tt, kCorpoTotal);
        }
    }

    // A band of the values pipeline with captions and amounts.
    int n = 0;
    auto bloco = [&](const std::vector<std::pair<std::string, std::string>>& linhasBloco,
                     const char* cabecalho) {
        const std::string nome = "bloco" + std::to_string(++n);
        rp::Section& s = r.addSection(nome, "");
        const double alt = (cabecalho ? 7 : 0) + 4.5 * static_cast<double>(linhasBloco.size());
        rp::Band& b = s.detail(alt);
        double y = 0;
        if (cabecalho) {
            b.addText(nome + "T", cabecalho, 0, 1, 120, 5).font = negrito(9);
            b.addText(nome + "V", "VALORES", kValor, 1, kLargura - kValor, 5).align = rp::Align::Right;
            y = 7;
        }
        for (std::size_t i = 0; i < linhasBloco.size(); ++i) {
            b.addText(nome + "L" + std::to_string(i), linhasBloco[i].first, 4, y, 140, 4);
            valor(b, nome + "X" + std::to_string(i), linhasBloco[i].second, "valores", kValor, y);
            y += 4.5;
        }
    };
    // The lines of one class: its caption with the total, then one line per history.
    auto classe = [&](int k) {
        const std::string nome = std::string("linhas") + kClasses[k].codigo;
        r.addPipeline(nome, &linhas[k]);
        rp::Section& s = r.addSection(nome, nome);
        s.printWhenEmpty = true;
        rp::Group& g = s.addGroup(nome + "G", "", 4.5, 0);
        g.header->addText(nome + "T", kClasses[k].titulo, 4, 0, 140, 4);
        valor(*g.header, nome + "V", kClasses[k].valor, "valores");
        rp::Band& d = s.detail(4);
        d.addField(nome + "D", "DESCRICAO", 10, 0, 130, 4);
        valor(d, nome + "X", "VALOR", nome, kValor - 25).width = 25;
    };

    bloco({{"Por Saídas com Débito do Imposto", "DEBITO_SAIDAS"}}, "DÉBITO DO IMPOSTO");
    classe(0);
    classe(1);
    bloco({{"TOTAL", "TOTAL_DEBITO"}}, nullptr);
    bloco({{"Por entradas com Crédito do Imposto", "CREDITO_ENTRADAS"}}, "CRÉDITO DO IMPOSTO");
    classe(2);
    classe(3);
    if (devolucao) bloco({{"Devolução de Notas de Saída", "DEVOLUCAO"}}, nullptr);
    bloco({{"Subtotal", "SUBTOTAL"},
           {"Saldo Credor do Período Anterior", "SALDO_CREDOR"},
           {"TOTAL", "TOTAL_CREDITO"},
           {"Saldo Devedor", "SALDO_DEVEDOR"}},
          "APURAÇÃO DE SALDOS");
    classe(4);
    bloco({{"Imposto a Recolher", "IMPOSTO_RECOLHER"},
           {"Saldo Credor a Transportar para o Período Seguinte", "SALDO_TRANSPORTAR"}},
          nullptr);

    // Complementary information.
    {
        rp::Section& s = r.addSection("complementares", "");
        rp::Band& b = s.detail(22);
        b.addText("compT", "INFORMAÇÕES COMPLEMENTARES", 0, 1, 120, 5).font = negrito(9);
        // Each column as wide as its caption needs, the last one ending at the right margin.
        const char* cab[] = {"Número", "Data", "Valor", "Orgão Arrecadador", "Data Entrega", "Local Entrega"};
        const double x[] = {52, 71, 90, 114, 146, 170, kLargura};
        for (int i = 0; i < 6; ++i)
            b.addText(fmt::format("compH{}", i), cab[i], x[i], 7, x[i + 1] - x[i] - 1, 4).font = negrito(7);
        const char* guias[] = {"Guia de Recolhimento (GA)", "Guia de Informação (DMA)"};
        for (int g = 0; g < 2; ++g) {
            const double y = 12 + 5 * g;
            b.addText(fmt::format("compG{}", g), guias[g], 0, y, 52, 4);
            b.addField(fmt::format("compN{}", g), "NUMERO", x[0], y, x[1] - x[0] - 1, 4).pipeline = "valores";
            b.addField(fmt::format("compD{}", g), "DATA_IMPRESSAO", x[1], y, x[2] - x[1] - 1, 4).pipeline =
                "valores";
            auto& v = b.addField(fmt::format("compV{}", g), "VALOR_GUIA", x[2], y, x[3] - x[2] - 1, 4,
                                 ",0.00;-,0.00");
            v.align = rp::Align::Right;
            v.pipeline = "valores";
        }
    }

    // Observations: the lines of the four classes with their legal basis.
    bool algum = observacoesSempre;
    for (int k = 0; k < 4; ++k)
        algum = algum || totaisObservacoes[k] != 0;
    if (!algum) return;
    {
        rp::Section& s = r.addSection("observacoes", "");
        s.detail(7).addText("obsT", "OBSERVAÇÕES", 0, 1, 120, 5).font = negrito(9);
    }
    const int ordem[] = {0, 2, 1, 3}; // other debits, other credits, credit reversals, debit reversals
    for (int k : ordem) {
        if (!observacoesSempre && totaisObservacoes[k] == 0) continue;
        const std::string nome = std::string("obs") + kClasses[k].codigo;
        r.addPipeline(nome, &observacoes[k]);
        rp::Section& s = r.addSection(nome, nome);
        s.printWhenEmpty = true;
        rp::Group& g = s.addGroup(nome + "G", "", 5, 5);
        g.header->addText(nome + "T", kClasses[k].titulo, 0, 0, 120, 4).font = negrito();
        g.footer->addText(nome + "TT", "Total", 4, 0, 100, 4).font = negrito();
        auto& soma = g.footer->addCalc(nome + "S", rp::CalcKind::Sum, "VALOR", kValor, 0, kLargura - kValor,
                                       4, "#,0.00");
        soma.align = rp::Align::Right;
        rp::Band& d = s.detail(4);
        d.addField(nome + "D", "DESCRICAO", 4, 0, 100, 4);
        auto& v = d.addField(nome + "V", "VALOR", 105, 0, 25, 4, "#,0.00");
        v.align = rp::Align::Right;
        auto& f = d.addMemo(nome + "F", "FUNDAMENTACAO", 132, 0, kLargura - 132, 4);
        f.stretch = true;
    }
}

// A book setting of the configuration row; an installation whose configuration has no such
// column numbers without books (0).
int configuracaoLivro(const char* coluna) {
    try {
        return static_cast<int>(ValorConfig(coluna).asFloat());
    } catch (const std::exception& e) {
        if (std::string(e.what()).find("ORA-00904") == std::string::npos) throw;
        return 0;
    }
}

} // namespace

void TF_Apuracao_icms_ipi::Percorre(const std::function<void(platform::report::Report&)>& usa) {
    // Every register of the run, and the book's numbering, read from the database of one moment.
    platform::db::ReadSnapshot instante(ConexaoDataBase());
    auto registros = MontaRegistros();
    assessment::NumeracaoLivro num;
    num.folhaInicioRel = static_cast<int>(NumFolha->Value());
    num.livroRel = static_cast<int>(NumLivro->Value());
    for (auto& reg : registros) {
        monta(reg->report, reg->empresa, reg->valores, reg->cfop ? &reg->entradas : nullptr,
              reg->cfop ? &reg->saidas : nullptr, reg->ipi, reg->linhas, reg->devolucao, reg->observacoes,
              reg->totaisObservacoes, reg->observacoesSempre, reg->titulo);
        rp::Report& r = reg->report;
        r.beforePrint = [&num](rp::Report&) {
            num.inicioRegistro();
            num.paginasPorLivro = configuracaoLivro("numero_pagina_livro_entrada");
            num.paginaInicialLivro = configuracaoLivro("pagina_inicial_livro_entrada");
        };
        r.pageHeader().beforePrint = [&num, &r](rp::PrintContext& ctx) {
            num.pagina(ctx.pageNumber);
            r.element("vlLivro").text = platform::formatFloat("###,000", num.livro);
            r.element("vlFolha").text = platform::formatFloat("###,000", num.folha);
        };
        usa(r);
        num.fimRegistro();
    }
}

std::vector<rp::Document> TF_Apuracao_icms_ipi::Documentos() {
    std::vector<rp::Document> docs;
    Percorre([&docs](rp::Report& r) { docs.push_back(r.generate()); });
    return docs;
}

void TF_Apuracao_icms_ipi::Imprimir_Relatorio(QObject* Sender) {
    Valida();
    if (Sender == B_Exportar) {
        const std::string caminho = RetiraBrancos(edtArquivoPDF->text());
        if (caminho.empty()) {
            messageDlg("Por favor especifique o arquivo antes de continuar.", MsgKind::Information,
                       Buttons::Ok);
            if (edtArquivoPDF->isEnabled() && edtArquivoPDF->isVisible()) edtArquivoPDF->setFocus();
            throw platform::Abort();
        }
    }
    int registros = 0;
    // The preview and the PDF show the chosen registers one after the other, as one document
    // whose pages are those of the book.
    rp::Document todos;
    todos.title = "Apuração ICMS/IPI";
    Percorre([&](rp::Report& r) {
        ++registros;
        if (Sender == B_Imprime) {
            r.deviceType = rp::DeviceType::Printer;
            r.print();
            return;
        }
        rp::Document d = r.generate();
        for (auto& p : d.pages) {
            todos.pages.push_back(std::move(p));
            todos.pages.back().number = static_cast<int>(todos.pages.size());
        }
    });
    if (registros == 0) {
        messageDlg("Nenhum registro para o período.", MsgKind::Information, Buttons::Ok,
                   ".:: Informação ::.");
        if (NumLivro->isEnabled() && NumLivro->isVisible()) NumLivro->setFocus();
        throw platform::Abort();
    }
    if (Sender == B_Exportar) rp::writePdf(todos, RetiraBrancos(edtArquivoPDF->text()));
    if (Sender == B_Visualiza) Preview(Sender, [&todos] { return todos; });
}

// --------------------------------------------------------------------------------------------
// The detail window's "&Imprimir".

void TF_ApuracaoIcmsIPIDetalhe::btnImprimirApuracaoClick() {
    if (!QryResumo.active() || QryResumo.isEmpty()) return;
    platform::db::Query& r = *MainTable;
    auto* relatorio = platform::ui::Form::create<TF_Apuracao_icms_ipi>(this);
    relatorio->SetDataInicial(r.fieldByName("DATA_INICIAL").asDateTime().julian());
    relatorio->SetDataFinal(r.fieldByName("DATA_FINAL").asDateTime().julian());
    relatorio->SetCodigoEmpresa(r.fieldByName("CODIGO_EMPRESA").asFloat());
    relatorio->SetCodigoApuracao(r.fieldByName("ID_APURACAO_ICMS").asFloat());
    platform::ui::showModalAndFree(relatorio);
}
