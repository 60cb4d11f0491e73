#include "declarations/gia/u_exportacaonovagia.h"

#include <QLineEdit>

#include <exception>

#include <fmt/format.h>

#include "framework/datamodule_library.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;

TF_ExportacaoNovaGIA* F_ExportacaoNovaGIA = nullptr;
TF_ExportacaoNovaGIA0210* F_ExportacaoNovaGIA0210 = nullptr;

// ---------------------------------------------------------------- TSpinEditGIA

TSpinEditGIA::TSpinEditGIA(QWidget* parent, std::string_view name, int digitos, int minimo, int maximo)
    : Edit(parent, name), digitos_(digitos), minimo_(minimo), maximo_(maximo) {
    setMaxLength(digitos);
    setTextAlign(TextAlign::Right);
    setValue(minimo);
}

int TSpinEditGIA::value() const {
    const std::string t = text();
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(t);
}

void TSpinEditGIA::setValue(int v) {
    setText(fmt::format("{:0{}}", v, digitos_));
}

bool TSpinEditGIA::valid() const {
    const int v = value();
    return !text().empty() && v >= minimo_ && v <= maximo_;
}

std::string TSpinEditGIA::shown() const {
    return fmt::format("{:0{}}", value(), digitos_);
}

void TSpinEditGIA::doExit() {
    Edit::doExit();
    if (!valid() && onValidate) onValidate();
    if (!text().empty()) setValue(value());
}

// ---------------------------------------------------------------- TF_ExportacaoNovaGIA

namespace {

ComboBox* Lista(QWidget* pai, std::string_view nome, const std::vector<std::string>& itens, int x, int y,
                int largura) {
    auto* c = new ComboBox(pai, nome);
    c->setItems(itens);
    c->setItemIndex(0);
    c->setBounds(x, y, largura, 21);
    return c;
}

Label* Rotulo(QWidget* pai, std::string_view nome, std::string_view texto, int x, int y, int largura = 150) {
    auto* l = new Label(pai, nome, texto);
    l->setBounds(x, y, largura, 16);
    return l;
}

char Primeiro(const ComboBox* c) {
    const std::string t = c->text();
    return t.empty() ? '1' : t[0];
}

} // namespace

TF_ExportacaoNovaGIA::TF_ExportacaoNovaGIA(QWidget* owner, std::string_view name)
    : TF_Print_Form5(owner, name) {
    setCaption("Gera arquivo GIA");
    setClientSize(530, 37);
    B_Visualiza->setVisible(false);
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setHint("Gerar o arquivo GIA");
    B_Imprime->setFixedSize(105, 26); // room for the whole caption
    B_Imprime->onClick = [this] { B_VisualizaClick(); };

    Panel7 = new GroupBox(this, "Panel7", "Identificação"); // the group's caption above its fields
    Panel7->setAlign(Align::Top);
    Panel7->resize(530, 82);
    Label_Tipo = Rotulo(Panel7, "Label_Tipo", "Tipo", 8, 18);
    ComboBox_tipo = Lista(Panel7, "ComboBox_tipo", {"1 - Normal", "2 - Substitutiva"}, 120, 16, 200);
    ComboBox_tipo->onChange = [this] { ComboBox_tipoChange(); };
    Panel6 = new Panel(Panel7, "Panel6");
    Panel6->setBounds(0, 42, 530, 36);
    Label_Motivo = Rotulo(Panel6, "Label_Motivo", "Motivo", 8, 8);
    ComboBox_Motivo = Lista(Panel6, "ComboBox_Motivo",
                            {"1 - Normal", "2 - Baixa", "3 - Paralisação temporária", "4 - Reativação",
                             "5 - Mudança de Domicílio Fiscal", "6 - Revisão de Estimativa"},
                            120, 6, 280);

    Panel1 = new GroupBox(this, "Panel1", "Outras Informações");
    Panel1->setAlign(Align::Top);
    Panel1->resize(530, 176);
    Rotulo(Panel1, "Label_Periodicidade", "Periodicidade", 8, 18);
    ComboBox_Periodicidade =
        Lista(Panel1, "ComboBox_Periodicidade", {"1 - Mensal", "2 - Anual", "3 - Semestral"}, 160, 16, 200);
    Rotulo(Panel1, "Label_CaixaInicio", "Caixa Início", 8, 44);
    CurrencyEdit_CaixaInicio = new CurrencyEdit(Panel1, "CurrencyEdit_CaixaInicio", 2);
    CurrencyEdit_CaixaInicio->setBounds(160, 42, 100, 21);
    Rotulo(Panel1, "Label_CaixaFinal", "Caixa Final", 270, 44, 140);
    CurrencyEdit_CaixaFinal = new CurrencyEdit(Panel1, "CurrencyEdit_CaixaFinal", 2);
    CurrencyEdit_CaixaFinal->setBounds(412, 42, 100, 21);
    Rotulo(Panel1, "Label_FuncionariosInicio", "No. Funcionários Início", 8, 70);
    CurrencyEdit_FuncionariosInicio = new CurrencyEdit(Panel1, "CurrencyEdit_FuncionariosInicio", 0);
    CurrencyEdit_FuncionariosInicio->setBounds(160, 68, 100, 21);
    Rotulo(Panel1, "Label_FuncionariosFinal", "No. Funcionários Final", 270, 70, 140);
    CurrencyEdit_FuncionariosFinal = new CurrencyEdit(Panel1, "CurrencyEdit_FuncionariosFinal", 0);
    CurrencyEdit_FuncionariosFinal->setBounds(412, 68, 100, 21);
    Rotulo(Panel1, "Label_TipoContabilista", "Tipo Contabilista", 8, 96);
    ComboBox_TipoContabilista =
        Lista(Panel1, "ComboBox_TipoContabilista",
              {"1 - para Contabilista", "2 - Escritório", "3 - Individual"}, 160, 94, 200);
    auto* grupoPeriodo = new GroupBox(Panel1, "GroupBox_MovimentacaoPeriodo", "Movimentação Período");
    grupoPeriodo->setBounds(8, 122, 220, 46);
    RadioButton1 = new RadioButton(grupoPeriodo, "RadioButton1", "Sim");
    RadioButton1->setBounds(10, 18, 60, 20);
    RadioButton2 = new RadioButton(grupoPeriodo, "RadioButton2", "Não");
    RadioButton2->setBounds(90, 18, 60, 20);
    RadioButton1->setChecked(true);
    auto* grupoExercicio = new GroupBox(Panel1, "GroupBox_MovimentacaoExercicio", "Movimentação Exercício");
    grupoExercicio->setBounds(236, 122, 220, 46);
    RadioButton3 = new RadioButton(grupoExercicio, "RadioButton3", "Sim");
    RadioButton3->setBounds(10, 18, 60, 20);
    RadioButton4 = new RadioButton(grupoExercicio, "RadioButton4", "Não");
    RadioButton4->setBounds(90, 18, 60, 20);
    RadioButton3->setChecked(true);

    Panel4 = new GroupBox(this, "Panel4", "Retificadora");
    Panel4->setAlign(Align::Top);
    Panel4->resize(530, 168);
    Rotulo(Panel4, "Label_TipoGiaSubstituta", "Tipo GIA Substituta", 8, 18);
    CB_Tipo_GIA_Substituta = Lista(Panel4, "CB_Tipo_GIA_Substituta", {"1 - Normal"}, 160, 16, 200);
    Rotulo(Panel4, "Label_TipoGiaSubstituida", "Tipo GIA Substituida", 8, 44);
    CB_Tipo_GIA_Substituida =
        Lista(Panel4, "CB_Tipo_GIA_Substituida", {"1 - Normal", "3 - Retificadora"}, 160, 42, 200);
    Rotulo(Panel4, "Label_FormaEntrSubst", "Forma Entr. Substituida", 8, 70);
    CB_Forma_Entr_Subst = Lista(Panel4, "CB_Forma_Entr_Subst", {"1 - Mensal", "2 - Anual"}, 160, 68, 200);
    Rotulo(Panel4, "Label_JustifCodigo", "Justif. Código", 8, 96);
    CB_Justif_Codigo =
        Lista(Panel4, "CB_Justif_Codigo",
              {"1 - Reativação de Atividade de Contribuínte",
               "2 - Início de Atividade após Início do Período", "3 - Mudança na Forma de Entrega"},
              160, 94, 300);
    auto* substituida = new GroupBox(Panel4, "GroupBox_Substituida", "Substituida");
    substituida->setBounds(8, 120, 270, 44);
    Rotulo(substituida, "Label_MesISubstituida", "Mês Inicial", 6, 18, 56);
    cxSEMesISubstituida = new TSpinEditGIA(substituida, "cxSEMesISubstituida", 2, 1, 12);
    cxSEMesISubstituida->setBounds(62, 16, 30, 21);
    Rotulo(substituida, "Label_MesFSubstituida", "Mês Final", 98, 18, 50);
    cxSEMesFSubstituida = new TSpinEditGIA(substituida, "cxSEMesFSubstituida", 2, 1, 12);
    cxSEMesFSubstituida->setBounds(148, 16, 30, 21);
    Rotulo(substituida, "Label_AnoSubstituida", "Ano", 184, 18, 24);
    edtAnoSubstituida = new TSpinEditGIA(substituida, "edtAnoSubstituida", 4, 0, 9999);
    edtAnoSubstituida->setBounds(210, 16, 50, 21);
    auto* mudanca = new GroupBox(Panel4, "GroupBox_Mudanca", "Mudança");
    mudanca->setBounds(286, 120, 176, 44);
    Rotulo(mudanca, "Label_MesMudanca", "Mês", 6, 18, 26);
    cxSEMesMudanca = new TSpinEditGIA(mudanca, "cxSEMesMudanca", 2, 1, 12);
    cxSEMesMudanca->setBounds(34, 16, 30, 21);
    Rotulo(mudanca, "Label_AnoMudanca", "Ano", 70, 18, 24);
    cxSEAnoMudanca = new TSpinEditGIA(mudanca, "cxSEAnoMudanca", 4, 0, 9999);
    cxSEAnoMudanca->setBounds(96, 16, 50, 21);
    Panel4->setVisible(false);

    edtAnoSubstituida->onExit = [this] { edtAnoSubstituidaExit(); };
    cxSEAnoMudanca->onExit = [this] { cxSEAnoMudancaExit(); };
    edtAnoSubstituida->onKeyPress = [this](char16_t& k) { edtAnoSubstituidaKeyPress(k); };
    cxSEAnoMudanca->onKeyPress = [this](char16_t& k) { cxSEAnoMudancaKeyPress(k); };
    cxSEMesISubstituida->onKeyPress = [this](char16_t& k) { cxSEMesISubstituidaKeyPress(k); };
    cxSEMesFSubstituida->onKeyPress = [this](char16_t& k) { cxSEMesFSubstituidaKeyPress(k); };
    cxSEMesMudanca->onKeyPress = [this](char16_t& k) { cxSEMesMudancaKeyPress(k); };
    for (TSpinEditGIA* mes : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca})
        mes->onValidate = [this] { cxSEMesFSubstituidaPropertiesValidate(); };

    setClientSize(530, 37 + Panel7->height() + Panel1->height() + Panel4->height());
    Q_Empresa.setName("Q_Empresa");
}

std::string TF_ExportacaoNovaGIA::LeUfEmpresa() {
    Q_Empresa.close();
    Q_Empresa.setDatabaseName(kDataBase);
    Q_Empresa.sql().setText(giaSql().text("empresa"));
    Q_Empresa.paramByName("CODIGO_EMPRESA").setAsInteger(v_empresa);
    Q_Empresa.open();
    return Q_Empresa.eof() ? std::string() : Q_Empresa.fieldByName("UF").asString();
}

void TF_ExportacaoNovaGIA::FormShow() {
    TF_Print_Form5::FormShow();
    AlturaLayout = height() - Panel4->height();
    const platform::DateTime hoje = platform::DateTime::now();
    edtAnoSubstituida->setValue(hoje.year());
    cxSEAnoMudanca->setValue(hoje.year());
    for (TSpinEditGIA* mes : {cxSEMesISubstituida, cxSEMesFSubstituida, cxSEMesMudanca})
        mes->setValue(hoje.month());
    for (ComboBox* c :
         {CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setItemIndex(0);
    uf_ = LeUfEmpresa();
    if (uf_ != "MS" && uf_ != "MT") {
        Panel1->setVisible(false);
        Panel7->setVisible(false);
        AjustaAltura(AlturaLayout - Panel1->height() - Panel7->height());
        return;
    }
    Panel1->setVisible(true);
    AjustaAltura(AlturaLayout);
    for (ComboBox* c :
         {ComboBox_tipo, ComboBox_Motivo, ComboBox_Periodicidade, ComboBox_TipoContabilista,
          CB_Tipo_GIA_Substituta, CB_Tipo_GIA_Substituida, CB_Forma_Entr_Subst, CB_Justif_Codigo})
        c->setItemIndex(0);
    if (uf_ == "MS") {
        ComboBox_tipo->setItems({"1 - Normal", "3 - Retificadora"});
        ComboBox_tipo->setItemIndex(0);
        Panel6->setVisible(false);
        Panel1->setVisible(false);
        AjustaAltura(AlturaLayout - Panel1->height());
    }
}

void TF_ExportacaoNovaGIA::ComboBox_tipoChange() {
    const int semOutras = Panel1->isVisible() ? 0 : Panel1->height();
    if (Primeiro(ComboBox_tipo) == '3') {
        Panel4->setVisible(true);
        AjustaAltura(AlturaLayout + Panel4->height() - semOutras);
    } else {
        Panel4->setVisible(false);
        AjustaAltura(AlturaLayout - semOutras);
    }
}

void TF_ExportacaoNovaGIA::CompletaAno(TSpinEditGIA* campo) {
    const std::string t = campo->text();
    const std::string ano = std::to_string(platform::DateTime::now().year());
    if (t.size() == 2)
        campo->setText(ano.substr(0, 2) + t);
    else if (t.size() == 3)
        campo->setText(ano.substr(0, 1) + t);
}

void TF_ExportacaoNovaGIA::edtAnoSubstituidaExit() {
    CompletaAno(edtAnoSubstituida);
}
void TF_ExportacaoNovaGIA::cxSEAnoMudancaExit() {
    CompletaAno(cxSEAnoMudanca);
}

void TF_ExportacaoNovaGIA::LimitaDigitos(TSpinEditGIA* campo, char16_t& Key) {
    if (Key == 13 || Key == 8) return;
    if (Key < u'0' || Key > u'9') {
        Key = 0; // a numeric field takes digits only
        return;
    }
    if (static_cast<int>(campo->text().size()) >= campo->digitos() && !campo->hasSelectedText()) Key = 0;
}

void TF_ExportacaoNovaGIA::edtAnoSubstituidaKeyPress(char16_t& Key) {
    LimitaDigitos(edtAnoSubstituida, Key);
}
void TF_ExportacaoNovaGIA::cxSEAnoMudancaKeyPress(char16_t& Key) {
    LimitaDigitos(cxSEAnoMudanca, Key);
}
void TF_ExportacaoNovaGIA::cxSEMesISubstituidaKeyPress(char16_t& Key) {
    LimitaDigitos(cxSEMesISubstituida, Key);
}
void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaKeyPress(char16_t& Key) {
    LimitaDigitos(cxSEMesFSubstituida, Key);
}
void TF_ExportacaoNovaGIA::cxSEMesMudancaKeyPress(char16_t& Key) {
    LimitaDigitos(cxSEMesMudanca, Key);
}

void TF_ExportacaoNovaGIA::cxSEMesFSubstituidaPropertiesValidate() {
    messageDlg("Mês inválido!", MsgKind::Error, Buttons::Ok);
}

TDadosGIA TF_ExportacaoNovaGIA::DadosGIA() const {
    TDadosGIA d;
    d.Empresa = v_empresa;
    d.DataInicial = v_data_inicial;
    d.DataFinal = v_data_final;
    d.Versao0210 = Versao0210;
    d.IdApuracao = IdApuracao;
    d.Tipo = Primeiro(ComboBox_tipo);
    d.TipoGiaSubstituta = Primeiro(CB_Tipo_GIA_Substituta);
    d.TipoGiaSubstituida = Primeiro(CB_Tipo_GIA_Substituida);
    d.FormaEntrSubstituida = Primeiro(CB_Forma_Entr_Subst);
    d.JustifCodigo = Primeiro(CB_Justif_Codigo);
    d.AnoSubstituida = edtAnoSubstituida->shown();
    d.MesISubstituida = cxSEMesISubstituida->shown();
    d.MesFSubstituida = cxSEMesFSubstituida->shown();
    d.AnoMudanca = cxSEAnoMudanca->shown();
    d.MesMudanca = cxSEMesMudanca->shown();
    d.Motivo = Primeiro(ComboBox_Motivo);
    d.Periodicidade = Primeiro(ComboBox_Periodicidade);
    d.TipoContabilista = Primeiro(ComboBox_TipoContabilista);
    if (!CurrencyEdit_CaixaInicio->text().empty()) d.CaixaInicio = CurrencyEdit_CaixaInicio->value();
    if (!CurrencyEdit_CaixaFinal->text().empty()) d.CaixaFinal = CurrencyEdit_CaixaFinal->value();
    if (!CurrencyEdit_FuncionariosInicio->text().empty())
        d.FuncionariosInicio = static_cast<long long>(CurrencyEdit_FuncionariosInicio->value());
    if (!CurrencyEdit_FuncionariosFinal->text().empty())
        d.FuncionariosFinal = static_cast<long long>(CurrencyEdit_FuncionariosFinal->value());
    d.MovimentacaoPeriodo = RadioButton1->checked();
    d.MovimentacaoExercicio = RadioButton3->checked();
    return d;
}

void TF_ExportacaoNovaGIA::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    // Each run answers for itself: one refused or failed after a good one leaves no file to record.
    ArquivoGerado = false;
    if (uf_ == "MS" && cxSEMesISubstituida->value() > cxSEMesFSubstituida->value()) {
        messageDlg("O mês inicial do período substituído não pode ser posterior ao mês final.",
                   MsgKind::Warning, Buttons::Ok);
        if (cxSEMesISubstituida->isVisible()) cxSEMesISubstituida->setFocus();
        throw platform::Abort();
    }
    const std::string uf = LeUfEmpresa();
    if (uf == "MT") {
        // A cash balance or a number of employees below zero describes no company.
        for (auto [campo, titulo] : {std::pair{CurrencyEdit_CaixaInicio, "Caixa Início"},
                                     std::pair{CurrencyEdit_CaixaFinal, "Caixa Final"},
                                     std::pair{CurrencyEdit_FuncionariosInicio, "No. Funcionários Início"},
                                     std::pair{CurrencyEdit_FuncionariosFinal, "No. Funcionários Final"}}) {
            if (!campo->text().empty() && campo->value() < 0) {
                messageDlg(std::string("O campo \"") + titulo + "\" não pode ser negativo.", MsgKind::Warning,
                           Buttons::Ok);
                if (campo->isVisible()) campo->setFocus();
                throw platform::Abort();
            }
        }
    }
    ConfereGeracao(RegistroGeracao);
    const TDadosGIA dados = DadosGIA();
    {
        CursorGuard espera(Cursor::HourGlass);
        // The file appears under its name only once the whole declaration was written.
        // The Mato Grosso GIA is an XML document in ISO 8859-1; the fixed-width files, Windows-1252.
        platform::TextFileWriter arquivo(v_arquivo, uf == "MT" ? platform::CodePage::Latin1
                                                               : platform::CodePage::Windows1252);
        if (uf == "MT") {
            GravaGiaMT(dados, arquivo);
        } else {
            try {
                if (uf == "MS")
                    GravaGiaMS(dados, arquivo);
                else
                    GravaGiaSP(dados, arquivo);
                arquivo.finish();
            } catch (const platform::Abort&) {
                throw;
            } catch (const std::exception& e) {
                throw platform::Error(std::string("Erro na geração do arquivo!!!\r\r") + e.what());
            }
        }
        ConcluiGeracao(RegistroGeracao, arquivo);
    }
    ArquivoGerado = true;
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

// ---------------------------------------------------------------- TF_ExportacaoNovaGIA0210

TF_ExportacaoNovaGIA0210::TF_ExportacaoNovaGIA0210(QWidget* owner, std::string_view name)
    : TF_ExportacaoNovaGIA(owner, name) {
    Versao0210 = true;
}

void TF_ExportacaoNovaGIA0210::B_VisualizaClick() {
    IdApuracao = v_id_apuracao;
    TF_ExportacaoNovaGIA::B_VisualizaClick();
}

// ---------------------------------------------------------------- the launch

namespace {

template <class T> TResultadoGeracao ExecutaGIA(const TParametrosGeracao& p, T*& global) {
    JanelaGeracao<T> janela(global, p);
    janela->v_empresa = p.CodigoEmpresa;
    janela->v_data_inicial = p.DataInicial;
    janela->v_data_final = p.DataFinal;
    janela->v_arquivo = p.CaminhoArquivo;
    if constexpr (std::is_same_v<T, TF_ExportacaoNovaGIA0210>) janela->v_id_apuracao = p.IdApuracaoIcms;
    if (p.UfEmpresa != "MS" && p.UfEmpresa != "MT")
        janela->B_VisualizaClick();
    else
        janela->showModal();
    return janela.resultado();
}

} // namespace

void RegistraGeradoresGIA() {
    RegistraGerador("GIA", [](const TParametrosGeracao& p) { return ExecutaGIA(p, F_ExportacaoNovaGIA); });
    RegistraGerador("GIA0210",
                    [](const TParametrosGeracao& p) { return ExecutaGIA(p, F_ExportacaoNovaGIA0210); });
}
