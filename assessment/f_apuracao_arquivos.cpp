// The group "Arquivos" of the detail window and the launch of the period's file generators.
#include "assessment/f_apuracao_arquivos.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "assessment/apuracao_passo.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_lista.h"
#include "framework/geradores.h"
#include "framework/rotinas.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;
using platform::db::DataSetState;
using platform::db::Query;

namespace assessment {

std::string TipoGeradorEFD(const std::string& versaoEFD) {
    return "EFD:" + RetiraBrancos(versaoEFD);
}
std::string TipoGeradorPGVAT(const std::string& versaoPGVAT) {
    return "PGVAT:" + RetiraBrancos(versaoPGVAT);
}

std::string MensagemApuracaoAberta(const std::string& tipo) {
    return "Atenção! Para gerar o Arquivo " + tipo +
           " é necessário que a Apuração ICMS para este período esteja Fechada! Por favor, verifique! ";
}

std::string MensagemGeradorIndisponivel(const std::string& declaracao) {
    return "A geração do arquivo " + declaracao + " não está disponível nesta versão.";
}

std::string NomeArquivoPadrao(const std::string& tipo, DateTime dataInicial, int codigoEmpresa) {
    const std::string mes = fmt::format("{:02d}-", dataInicial.month());
    const std::string empresa = fmt::format("Empresa{}.txt", codigoEmpresa);
    if (tipo == "EFD") return "EFD-" + mes + empresa;
    if (tipo == "SINTEGRA") return "Sintegra-" + mes + empresa;
    if (tipo == "GIA") return "NOVAGIA-" + mes + empresa;
    if (tipo == "PGVAT") return "PGVAT-" + mes + empresa;
    if (tipo == "DMA") return "ADMA-" + empresa;
    if (tipo == "DIME") return "DIME-" + empresa;
    return "DIEF-" + empresa;
}

namespace {

std::string minusculas(std::string s) {
    for (auto& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string maiusculas(std::string s) {
    for (auto& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

} // namespace

bool GravaArquivoApuracao(platform::db::Connection& c, std::int64_t id, const std::string& texto,
                          const std::string& tipo) {
    const std::string k = maiusculas(tipo);
    if (k != "EFD" && k != "GIA" && k != "SINTEGRA" && k != "PGVAT" && k != "DIEF") return false;
    platform::db::Params p;
    p.set("ARQUIVO", Variant(texto));
    p.set("ID_APURACAO_ICMS", Variant(id));
    c.execute(fechamentoSql().text("arquivos/arquivo_" + minusculas(k)), p);
    return true;
}

void GravaCarimboGeracao(platform::db::Connection& c, std::int64_t id, const std::string& tipo,
                         const std::string& usuario, DateTime data) {
    platform::db::Params p;
    p.set("USUARIO", Variant(usuario));
    p.set("DATA", Variant(data));
    p.set("ID_APURACAO_ICMS", Variant(id));
    c.execute(fechamentoSql().text("arquivos/geracao_" + minusculas(tipo)), p);
}

std::string OrdensProducaoAbertas(platform::db::Connection& c, int codigoEmpresa, DateTime dataInicial,
                                  DateTime dataFinal, DateTime hoje) {
    platform::db::Params p;
    p.set("CODIGO_EMPRESA", Variant(codigoEmpresa));
    p.set("DATA_INICIAL", Variant(dataInicial));
    p.set("DATA_FINAL", Variant(dataFinal));
    p.set("HOJE", Variant(hoje));
    auto cur = c.openCursor(fechamentoSql().text("arquivos/ordens_abertas"), p);
    std::string lista;
    int n = 0;
    while (cur.next()) {
        if (n > 0) lista += ", ";
        lista +=
            cur.value(0).asString() + "-" + platform::formatDate(cur.value(1).asDateTime(), "DD/MM/YYYY");
        if (++n == 10) {
            lista += " e mais ...";
            break;
        }
    }
    return lista;
}

} // namespace assessment

// --------------------------------------------------------------------------------------------
// The group "Arquivos".

namespace {

struct AbaArquivo {
    const char* aba;
    const char* titulo;
    platform::ui::TabSheet* TF_ApuracaoIcmsIPIDetalhe::*pagina;
    const char* edit;
    platform::ui::Edit* TF_ApuracaoIcmsIPIDetalhe::*caminho;
    const char* diretorio;
    platform::ui::SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botaoDiretorio;
    const char* gerar;
    const char* legenda;
    platform::ui::SpeedButton* TF_ApuracaoIcmsIPIDetalhe::*botaoGerar;
    const char* tipo; // kind of the default file name and of the stamps
    const char* campoUsuario;
    const char* campoData;
};

using D = TF_ApuracaoIcmsIPIDetalhe;
const AbaArquivo kAbas[] = {
    {"TabEFD", "EFD", &D::TabEFD, "EdtSalvarEmEFD", &D::EdtSalvarEmEFD, "b_diretorioEFD", &D::b_diretorioEFD,
     "SpeedButton10", "G&erar Arquivo", &D::SpeedButton10, "EFD", "USUARIO_GERACAO_EFD", "DATA_GERACAO_EFD"},
    {"TabSintegra", "Sintegra", &D::TabSintegra, "EdtSalvarEmSintegra", &D::EdtSalvarEmSintegra,
     "b_diretorioSintegra", &D::b_diretorioSintegra, "SpeedButton12", "Gerar &Arquivo", &D::SpeedButton12,
     "SINTEGRA", "USUARIO_GERACAO_SINTEGRA", "DATA_GERACAO_SINTEGRA"},
    {"TabGIA", "GIA", &D::TabGIA, "EdtSalvarEmGIA", &D::EdtSalvarEmGIA, "b_diretorioGIA", &D::b_diretorioGIA,
     "b_GerarArquivoGIA", "Gerar Arquivo", &D::b_GerarArquivoGIA, "GIA", "USUARIO_GERACAO_GIA",
     "DATA_GERACAO_GIA"},
    {"TabDMA", "DMA", &D::TabDMA, "EdtSalvarEmDma", &D::EdtSalvarEmDma, "b_diretorioDMA", &D::b_diretorioDMA,
     "b_GerarArquivoDMA", "Gerar Arquivo", &D::b_GerarArquivoDMA, "DMA", "USUARIO_GERACAO_DMA",
     "DATA_GERACAO_DMA"},
    {"TabDIME", "DIME", &D::TabDIME, "EdtSalvarEmDIME", &D::EdtSalvarEmDIME, "b_diretorioDIME",
     &D::b_diretorioDIME, "b_GerarArquivoDIME", "Gerar Arquivo", &D::b_GerarArquivoDIME, "DIME",
     "USUARIO_GERACAO_DIME", "DATA_GERACAO_DIME"},
    {"TabPGVAT", "PGVAT", &D::TabPGVAT, "EdtSalvarEmPGVAT", &D::EdtSalvarEmPGVAT, "b_diretorioPGVAT",
     &D::b_diretorioPGVAT, "b_GerarArquivoPGVAT", "Gerar Arquivo", &D::b_GerarArquivoPGVAT, "PGVAT",
     "USUARIO_GERACAO_PGVAT", "DATA_GERACAO_PGVAT"},
    {"TabDIEF", "DIEF", &D::TabDIEF, "edtSalvarEmDIEF", &D::edtSalvarEmDIEF, "b_DiretorioDIEF",
     &D::b_DiretorioDIEF, "b_GerarArquivoDIEF", "Gerar Arquivo", &D::b_GerarArquivoDIEF, "DIEF",
     "USUARIO_GERACAO_DIEF", "DATA_GERACAO_DIEF"},
};

// An information message followed by a silent stop.
[[noreturn]] void recusa(const std::string& texto, MsgKind tipo = MsgKind::Information,
                         QWidget* foco = nullptr) {
    messageDlg(texto, tipo, Buttons::Ok);
    if (foco && foco->isEnabled() && foco->isVisible()) foco->setFocus();
    throw platform::Abort();
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::CriaAbaArquivos() {
    DataSource* ds = Lista->DS_MainTable;
    // Its place and width beside the closing group are the tab's (ArrumaAbaFechamento); its
    // height holds a tab's controls whole.
    GroupBoxArquivos = new GroupBox(pnlFechamento, "GroupBoxArquivos", "Arquivos");
    GroupBoxArquivos->setBounds(388, 4, 390, 176);
    PgcArquivos = new PageControl(GroupBoxArquivos, "PgcArquivos");
    PgcArquivos->setBounds(4, 16, 382, 156);
    for (const AbaArquivo& a : kAbas) {
        auto* aba = new TabSheet(PgcArquivos, a.aba, a.titulo);
        this->*a.pagina = aba;
        auto* lbl = new Label(aba, std::string("lblSalvarEm") + a.titulo, "Salvar em");
        lbl->setBounds(4, 4, 100, 14);
        auto* edit = new Edit(aba, a.edit);
        edit->setBounds(4, 20, 176, 21);
        this->*a.caminho = edit;
        auto* pasta = new SpeedButton(aba, a.diretorio, "...");
        pasta->setBounds(182, 20, 22, 21);
        this->*a.botaoDiretorio = pasta;
        const std::string tipo = a.tipo;
        pasta->onClick = [this, edit, tipo] { DiretorioClick(edit, tipo); };
        auto* ultima = new Label(aba, std::string("lblUltimaGeracao") + a.titulo, "Última geração");
        ultima->setBounds(4, 48, 100, 14);
        auto* usuario = new DBEdit(aba, std::string("DBTextUsuarioGeracao") + a.titulo);
        usuario->setDataSource(ds);
        usuario->setDataField(a.campoUsuario);
        usuario->setReadOnly(true);
        auto* dataGeracao = new DBEdit(aba, std::string("DBTextDataGeracao") + a.titulo);
        dataGeracao->setDataSource(ds);
        dataGeracao->setDataField(a.campoData);
        dataGeracao->setReadOnly(true);
        // The date and time of the last run whole, seconds included (frame and margins around
        // the text); the user's edit takes the rest of the row.
        const int larguraData = std::max(
            112, dataGeracao->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
        usuario->setBounds(4, 64, 196 - larguraData, 21);
        dataGeracao->setBounds(204 - larguraData, 64, larguraData, 21);
        auto* gerar = new SpeedButton(aba, a.gerar, a.legenda);
        gerar->setBounds(4, 96, 200, 26);
        this->*a.botaoGerar = gerar;
    }
    SpeedButton10->onClick = [this] { ConferindoPeriodo([this] { SpeedButton10Click(); }); };
    SpeedButton12->onClick = [this] { ConferindoPeriodo([this] { SpeedButton12Click(); }); };
    b_GerarArquivoGIA->onClick = [this] { ConferindoPeriodo([this] { b_GerarArquivoGIAClick(); }); };
    b_GerarArquivoDMA->onClick = [this] { ConferindoPeriodo([this] { b_GerarArquivoDMAClick(); }); };
    b_GerarArquivoDIME->onClick = [this] { ConferindoPeriodo([this] { b_GerarArquivoDIMEClick(); }); };
    b_GerarArquivoPGVAT->onClick = [this] { ConferindoPeriodo([this] { b_GerarArquivoPGVATClick(); }); };
    b_GerarArquivoDIEF->onClick = [this] { ConferindoPeriodo([this] { b_GerarArquivoDIEFClick(); }); };

    // The EFD button's inconsistency checks.
    ConsultaInconsistencia = [this](const std::string& tipo) { return ExisteInconsistencia(tipo); };
    ConsultaInconsistenciaContingencia = [this] { return ExisteInconsistenciaContingencia(); };

    // The reports.
    btnVisualizarDocInconsistencias->onClick = [this] { btnVisualizarDocInconsistenciasClick(); };
    btnImprimirApuracao->setEnabled(true);
    btnImprimirApuracao->onClick = [this] { btnImprimirApuracaoClick(); };

    // Closing and reopening.
    btnReabrir->setEnabled(true);
    btnReabrir->onClick = [this] { ConferindoPeriodo([this] { btnReabrirClick(); }); };
}

void TF_ApuracaoIcmsIPIDetalhe::FormShowArquivos() {
    PgcArquivos->setActivePage(TabEFD);
    for (Edit* e : {EdtSalvarEmEFD, EdtSalvarEmGIA, EdtSalvarEmSintegra, EdtSalvarEmDIME, EdtSalvarEmDma})
        e->setText("");
    Query& emp = Lista->QryEmpresa;
    const std::string uf =
        emp.active() && !emp.isEmpty() ? RetiraBrancos(emp.fieldByName("UF").asString()) : "";
    TabDIME->setTabVisible(uf == "SC");
    TabDMA->setTabVisible(uf == "BA");
}

void TF_ApuracaoIcmsIPIDetalhe::DiretorioClick(Edit* caminho, const std::string& tipo) {
    FileDialogRequest pedido;
    pedido.filter = "Arquivo Texto (*.txt)|*.TXT|Todos (*.*)|*.*";
    pedido.defaultExt = "txt";
    pedido.fileName =
        assessment::NomeArquivoPadrao(tipo, MainTable->fieldByName("DATA_INICIAL").asDateTime(),
                                      static_cast<int>(MainTable->fieldByName("CODIGO_EMPRESA").asInt64()));
    if (auto escolhido = dialogs().saveFile(pedido)) caminho->setText(*escolhido);
}

// --------------------------------------------------------------------------------------------
// The launch.

namespace {

void registraGeracao(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo, const std::string& texto,
                     const std::function<void()>& daJanela);
void guardaFechada(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo);

// What a generate button needs of the edited row and of the list's company row, and the check and
// record of each run of the kind's window (`tipo`, the kind of the stamps: "EFD", "SINTEGRA", ...).
TParametrosGeracao parametros(TF_ApuracaoIcmsIPIDetalhe& d, Edit* caminho, const std::string& tipo) {
    Query& r = *d.MainTable;
    TParametrosGeracao p;
    p.Owner = &d;
    p.IdApuracaoIcms = static_cast<int>(r.fieldByName("ID_APURACAO_ICMS").asInt64());
    p.CodigoEmpresa = static_cast<int>(r.fieldByName("CODIGO_EMPRESA").asInt64());
    p.GeraBloco1010 = static_cast<int>(r.fieldByName("GERA_BLOCO_1010_EFD_FISCAL").asInt64());
    p.DataInicial = r.fieldByName("DATA_INICIAL").asDateTime();
    p.DataFinal = r.fieldByName("DATA_FINAL").asDateTime();
    // A text account: empty means none.
    const std::string conta = RetiraBrancos(r.fieldByName("CODIGO_CONTA_CONTABIL").asString());
    p.ContaContabil = conta.empty() ? Variant() : Variant(conta);
    p.CaminhoArquivo = caminho ? RetiraBrancos(caminho->text()) : "";
    Query& emp = d.Lista->QryEmpresa;
    if (emp.active() && !emp.isEmpty()) p.UfEmpresa = RetiraBrancos(emp.fieldByName("UF").asString());
    // A period another session changed since the window read it: the user is told its stored state
    // and the window reads it again, before the run writes anything or, when that happens while the
    // file is written, instead of recording it.
    p.Registro.Confere = [&d, tipo] { d.ConferindoPeriodo([&] { guardaFechada(d, tipo); }); };
    p.Registro.Registra = [&d, tipo](const std::string& texto, const std::function<void()>& daJanela) {
        d.ConferindoPeriodo([&] { registraGeracao(d, tipo, texto, daJanela); });
    };
    return p;
}

// The stored row decides: a period another session reopened (or closed) since the window read it
// is read again, and a period open as stored is refused.
void guardaFechada(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo) {
    assessment::ConferePeriodoGravado(*d.MainTable);
    if (!assessment::ApuracaoFechadaNaLinha(*d.MainTable)) recusa(assessment::MensagemApuracaoAberta(tipo));
}

// Saves pending edits of the row (one transaction) and puts it back in edit.
void gravaPendencias(TF_ApuracaoIcmsIPIDetalhe& d) {
    Query& r = *d.MainTable;
    if (!r.editing()) return;
    d.Grava();
    if (r.state() == DataSetState::Browse && !r.isEmpty()) r.edit();
}

// Runs the registered generator of a kind; false (after the not-available message) when this
// version has none.
bool executa(const std::string& tipo, const std::string& declaracao, const TParametrosGeracao& p) {
    const TGerador* gerador = ProcuraGerador(tipo);
    if (!gerador || !*gerador) {
        messageDlg(assessment::MensagemGeradorIndisponivel(declaracao), MsgKind::Information, Buttons::Ok);
        return false;
    }
    return (*gerador)(p) == TResultadoGeracao::Gerado;
}

// Records a run of a generator that wrote its file (its text, not yet under its name): the kind's
// stamps and the stored copy of the text written, with what the window records itself
// (`daJanela`: the DIEF's settings, stamps and copy) and the row keyed as the window read it, in
// one transaction committed before the file replaces the earlier one. What the generator itself
// wrote into the row (the EFD's inventory account, the DIEF's stamps) is read back so that the
// next save keeps it. Nothing committed (another session changed the period, the database
// refused the commit): the row shows what the database holds and the error goes on.
void registraGeracao(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo, const std::string& texto,
                     const std::function<void()>& daJanela) {
    Query& r = *d.MainTable;
    auto& c = r.connection();
    const std::int64_t id = r.fieldByName("ID_APURACAO_ICMS").asInt64();
    const std::string usuario = UsuarioAtual();
    const DateTime agora = DataServidor();
    try {
        // The commit stays the caller's inside a caller's transaction (the editor's save does not
        // commit a transaction it did not open).
        platform::db::TransactionScope tx(c);
        if (daJanela) daJanela();
        Variant conta, usuarioDief, dataDief;
        {
            platform::db::Params p;
            p.set("ID_APURACAO_ICMS", Variant(id));
            auto lida = c.openCursor(fechamentoSql().text("arquivos/geracao_lida"), p);
            if (lida.next()) {
                conta = lida.value("CODIGO_CONTA_CONTABIL");
                usuarioDief = lida.value("USUARIO_GERACAO_DIEF");
                dataDief = lida.value("DATA_GERACAO_DIEF");
            }
        }
        if (!r.editing()) r.edit();
        if (tipo == "DIEF") {
            // The DIEF window stamps and stores its own file.
            r.fieldByName("USUARIO_GERACAO_DIEF").setValue(usuarioDief);
            r.fieldByName("DATA_GERACAO_DIEF").setValue(dataDief);
        } else {
            assessment::GravaCarimboGeracao(c, id, tipo, usuario, agora);
            assessment::GravaArquivoApuracao(c, id, texto, tipo);
            r.fieldByName("USUARIO_GERACAO_" + tipo).setValue(Variant(usuario));
            r.fieldByName("DATA_GERACAO_" + tipo).setValue(Variant(agora));
            if (tipo == "EFD") r.fieldByName("CODIGO_CONTA_CONTABIL").setValue(conta);
        }
        d.Grava(); // the row keyed as read, with the stamps
        tx.commit();
    } catch (...) {
        assessment::RestauraLinhaGravada(r);
        throw;
    }
    if (r.state() == DataSetState::Browse && !r.isEmpty()) r.edit();
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton10Click() {
    if (ConsultaInconsistencia && ConsultaInconsistencia("S"))
        recusa("Não é possível gerar o arquivo EFD. O período possui Notas \"Em Digitação\" e \"Em "
               "Processamento\" ! "
               "Favor verificar as notas com problema, apurar e tentar novamente!");
    if (ConsultaInconsistenciaContingencia && ConsultaInconsistenciaContingencia() &&
        messageDlg("Encontramos notas em Contingência no período não autorizadas! Deseja continuar? ",
                   MsgKind::Confirmation, Buttons::YesNo) != mrYes)
        throw platform::Abort();
    guardaFechada(*this, "EFD");
    Query& r = *MainTable;
    const DateTime hoje = DataServidor().date();
    if (r.fieldByName("DATA_FINAL").asDateTime().date() < hoje &&
        r.fieldByName("GERA_BLOCO_K").asInt64() == 1) {
        const std::string ops = assessment::OrdensProducaoAbertas(
            r.connection(), static_cast<int>(r.fieldByName("CODIGO_EMPRESA").asInt64()),
            r.fieldByName("DATA_INICIAL").asDateTime(), r.fieldByName("DATA_FINAL").asDateTime(), hoje);
        if (!ops.empty())
            recusa("Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário que as "
                   "Ordens de "
                   "Produção do Período da Apuração estejam Fechadas!\r OPs: " +
                       ops,
                   MsgKind::Error);
    }
    const std::string versao = RetiraBrancos(r.fieldByName("VERSAO_EFD").asString());
    if (ExigenciasEFD(versao).EmailDoContador) {
        if (r.fieldByName("ID_ENTIDADE_ESCRITORIO").isNull())
            recusa("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e por isso tem "
                   "que ser "
                   "preechido o campo \"Escritório Contabilidade\" na aba \"Parâmetros\"! Por favor, reabra "
                   "a apuração "
                   "e verifique! ");
        platform::db::Params p;
        p.set("ID_ENTIDADE", Variant(r.fieldByName("ID_ENTIDADE_ESCRITORIO").asInt64()));
        if (RetiraBrancos(
                r.connection().selectValue(fechamentoSql().text("arquivos/email_escritorio"), p).asString())
                .empty())
            recusa("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por favor, "
                   "verifique o "
                   "cadastro de entidade do contador informado nos Parâmetros! ");
    }
    gravaPendencias(*this);
    const TParametrosGeracao p = parametros(*this, EdtSalvarEmEFD, "EFD");
    // Each run of the window records itself (the stamps, the copy of its bytes) before its file
    // replaces the earlier one.
    GerenciarExportacaoEFD(p.IdApuracaoIcms, p.CodigoEmpresa, p.GeraBloco1010, p.DataInicial, p.DataFinal,
                           versao, EdtSalvarEmEFD->text());
}

namespace {

// The managing routines of the EFD and the PGVAT: the company and the path checked, then the
// layout's generator. nullopt when a check refused (its message shown).
std::optional<TParametrosGeracao> gerencia(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo,
                                           int idApuracaoIcms, int codigoEmpresa, DateTime dataInicial,
                                           DateTime dataFinal, const std::string& versao,
                                           const std::string& caminhoArquivo, Edit* caminho) {
    if (codigoEmpresa <= 0) {
        messageDlg("É necessário informar a empresa!", MsgKind::Warning, Buttons::Ok);
        return std::nullopt;
    }
    TParametrosGeracao p = parametros(d, nullptr, tipo);
    p.CaminhoArquivo = RetiraBrancos(caminhoArquivo);
    if (p.CaminhoArquivo.empty()) {
        messageDlg("Por favor especifique o arquivo antes de continuar.", MsgKind::Information, Buttons::Ok);
        if (caminho->isEnabled() && caminho->isVisible()) caminho->setFocus();
        return std::nullopt;
    }
    p.IdApuracaoIcms = idApuracaoIcms;
    p.CodigoEmpresa = codigoEmpresa;
    p.DataInicial = dataInicial;
    p.DataFinal = dataFinal;
    p.Versao = RetiraBrancos(versao);
    return p;
}

} // namespace

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa,
                                                       int geraBloco1010, DateTime dataInicial,
                                                       DateTime dataFinal, const std::string& versaoEFD,
                                                       const std::string& caminhoArquivo) {
    auto p = gerencia(*this, "EFD", idApuracaoIcms, codigoEmpresa, dataInicial, dataFinal, versaoEFD,
                      caminhoArquivo, EdtSalvarEmEFD);
    if (!p) return false;
    p->GeraBloco1010 = geraBloco1010;
    return executa(assessment::TipoGeradorEFD(p->Versao), "EFD (leiaute " + p->Versao + ")", *p);
}

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton12Click() {
    guardaFechada(*this, "SINTEGRA");
    if (RetiraBrancos(EdtSalvarEmSintegra->text()).empty())
        recusa("Por favor especifique o caminho do arquivo antes de continuar.", MsgKind::Information,
               EdtSalvarEmSintegra);
    gravaPendencias(*this);
    executa("SINTEGRA", "Sintegra", parametros(*this, EdtSalvarEmSintegra, "SINTEGRA"));
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIAClick() {
    guardaFechada(*this, "GIA");
    if (RetiraBrancos(EdtSalvarEmGIA->text()).empty())
        recusa("Por favor especifique o caminho do arquivo antes de continuar.", MsgKind::Information,
               EdtSalvarEmGIA);
    gravaPendencias(*this);
    Query& emp = Lista->QryEmpresa;
    const std::string pref =
        emp.active() && !emp.isEmpty() ? RetiraBrancos(emp.fieldByName("VERSAO_PREF").asString()) : "";
    executa(pref == "0210" ? "GIA0210" : "GIA", "GIA", parametros(*this, EdtSalvarEmGIA, "GIA"));
}

namespace {

// DMA, DIME and DIEF: closed period, pending edits, then the path.
void guardasDeclaracao(TF_ApuracaoIcmsIPIDetalhe& d, const std::string& tipo, Edit* caminho) {
    guardaFechada(d, tipo);
    gravaPendencias(d);
    if (RetiraBrancos(caminho->text()).empty())
        recusa("Por favor especifique o arquivo antes de continuar.", MsgKind::Information, caminho);
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMAClick() {
    guardasDeclaracao(*this, "DMA", EdtSalvarEmDma);
    executa("DMA", "DMA", parametros(*this, EdtSalvarEmDma, "DMA"));
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIMEClick() {
    guardasDeclaracao(*this, "DIME", EdtSalvarEmDIME);
    executa("DIME", "DIME", parametros(*this, EdtSalvarEmDIME, "DIME"));
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEFClick() {
    guardasDeclaracao(*this, "DIEF", edtSalvarEmDIEF);
    TParametrosGeracao p = parametros(*this, edtSalvarEmDIEF, "DIEF");
    p.Versao = RetiraBrancos(MainTable->fieldByName("VERSAO_DIEF").asString()); // the header's "Versão"
    executa("DIEF", "DIEF", p);
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVATClick() {
    guardaFechada(*this, "PGVAT");
    gravaPendencias(*this);
    Query& r = *MainTable;
    const TParametrosGeracao p = parametros(*this, EdtSalvarEmPGVAT, "PGVAT");
    GerenciarExportacaoPGVAT(p.IdApuracaoIcms, p.CodigoEmpresa, p.DataInicial, p.DataFinal,
                             r.fieldByName("VERSAO_PGVAT").asString(), EdtSalvarEmPGVAT->text());
}

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa,
                                                         DateTime dataInicial, DateTime dataFinal,
                                                         const std::string& versaoPGVAT,
                                                         const std::string& caminhoArquivo) {
    auto p = gerencia(*this, "PGVAT", idApuracaoIcms, codigoEmpresa, dataInicial, dataFinal, versaoPGVAT,
                      caminhoArquivo, EdtSalvarEmPGVAT);
    if (!p) return false;
    return executa(assessment::TipoGeradorPGVAT(p->Versao), "PGVAT (leiaute " + p->Versao + ")", *p);
}
