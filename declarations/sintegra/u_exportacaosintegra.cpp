#include "declarations/sintegra/u_exportacaosintegra.h"

#include <filesystem>

#include "framework/datamodule_library.h"
#include "framework/geradores.h"
#include "framework/janela_geracao.h"
#include "platform/core/errors.h"
#include "platform/core/textfile.h"
#include "platform/db/query.h"
#include "platform/office/opener.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
namespace fs = std::filesystem;

TF_ExportacaoSintegra* F_ExportacaoSintegra = nullptr;

namespace {
const char* const kListagem54 = "Inconsistência Registro54.txt";
const char* const kListagem71 = "Inconsistência Registro71.txt";

// A listing of the run, written whole (an old one was removed when the run began).
void GravaListagem(const fs::path& caminho, const std::vector<std::string>& linhas) {
    if (linhas.empty()) return;
    platform::TextFileWriter f(caminho.string());
    for (const auto& l : linhas)
        f.writeLine(l);
    f.commit();
}
} // namespace

TF_ExportacaoSintegra::TF_ExportacaoSintegra(QWidget* owner, std::string_view name)
    : TF_Print_Form5(owner, name) {
    setCaption("Sintegra");
    setClientSize(560, 330);
    B_Imprime->setVisible(false);
    B_Imprime->setCaption("");
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Visualiza->setHint("Gera o arquivo");
    B_Visualiza->setFixedSize(105, 26); // room for the whole caption
    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    b_Inconsistencia = new SpeedButton(ToolBar1, "b_Inconsistencia", "&Inconsistência");
    setFontColor(b_Inconsistencia, colors::navy);
    QFont fonte = b_Inconsistencia->font();
    fonte.setBold(true);
    b_Inconsistencia->setFont(fonte);
    b_Inconsistencia->setFixedSize(105, 26);
    b_Inconsistencia->setVisible(false);
    b_Inconsistencia->onClick = [this] { b_InconsistenciaClick(); };

    auto* painel = new Panel(this, "Panel1");
    painel->setAlign(Align::Client);
    Label1 = new Label(painel, "Label1", "UF");
    Label1->setBounds(12, 12, 30, 16);
    Edit1 = new Edit(painel, "Edit1");
    Edit1->setBounds(44, 10, 40, 21);
    Edit1->setMaxLength(2);
    Edit1->onChange = [this] {
        const std::string t = Edit1->text();
        std::string u;
        for (char c : t)
            u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u != t) Edit1->setText(u);
    };
    CheckBox1 = new CheckBox(painel, "CheckBox1", "Tipo 54, 75");
    CheckBox1->setBounds(100, 10, 100, 20);
    CheckBox2 = new CheckBox(painel, "CheckBox2", "Tipo 74");
    CheckBox2->setBounds(210, 10, 80, 20);
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    Label7 = new Label(painel, "Label7", "Data Base");
    Label7->setBounds(300, 12, 60, 16);
    Edit_Data_Base = new DateEdit(painel, "Edit_Data_Base");
    Edit_Data_Base->setBounds(360, 10, 90, 21);
    Label7->setVisible(false);
    Edit_Data_Base->setVisible(false);
    CheckBox3 = new CheckBox(painel, "CheckBox3", "Tipo 88 GRF");
    CheckBox3->setBounds(460, 10, 95, 20);
    CheckBox3->onClick = [this] { CheckBox3Click(); };
    rdgCodigoOperacao = new RadioGroup(painel, "rdgCodigoOperacao", "Código Operação");
    rdgCodigoOperacao->setBounds(12, 40, 536, 100);
    rdgCodigoOperacao->setItems(
        {"1 - Interestaduais - Somente Operações Sujeitas ao Regime de Substituição Tributária.",
         "2 - Interestaduais - Operações com ou sem Substituição Tributária.",
         "3 - Totalidade das Operações do Informante"});
    rdgCodigoOperacao->setItemIndex(2);
    Label_Finalidade = new Label(painel, "Label_Finalidade", "Finalidade");
    Label_Finalidade->setBounds(12, 152, 70, 16);
    ComboBox1 = new ComboBox(painel, "ComboBox1");
    ComboBox1->setItems({"1 - Normal", "2 - Retificação"});
    ComboBox1->setItemIndex(0);
    ComboBox1->setBounds(90, 150, 200, 21);
    tpArquivo = new RadioGroup(painel, "tpArquivo", "Gerar Arquivos");
    tpArquivo->setBounds(12, 184, 536, 50);
    tpArquivo->setItems({"Entrada", "Saída", "Ambos"});
    tpArquivo->setColumns(3);
    tpArquivo->setItemIndex(2);
}

void TF_ExportacaoSintegra::FormCreate() {
    TF_Print_Form5::FormCreate();
    platform::db::Query q;
    q.setDatabaseName(kDataBase);
    q.sql().setText(sintegraSql().text("categoria_grf"));
    q.open();
    const bool grf = !q.eof() && q.fields(0).asInt64() > 0;
    if (!grf) CheckBox3->setChecked(false);
    CheckBox3->setVisible(grf);
}

void TF_ExportacaoSintegra::FormShow() {
    TF_Print_Form5::FormShow();
    ComboBox1->setItemIndex(0);
    b_Inconsistencia->setVisible(false);
    CheckBox2->setChecked(false);
}

void TF_ExportacaoSintegra::CheckBox2Click() {
    Label7->setVisible(CheckBox2->checked());
    Edit_Data_Base->setVisible(CheckBox2->checked());
}

void TF_ExportacaoSintegra::CheckBox3Click() {
    if (CheckBox3->checked()) {
        CheckBox2->setChecked(false);
        CheckBox2->setEnabled(false);
        CheckBox1->setChecked(true);
        CheckBox1->setEnabled(false);
        tpArquivo->setItemIndex(0);
        tpArquivo->setEnabled(false);
    } else {
        CheckBox2->setEnabled(true);
        CheckBox1->setEnabled(true);
        tpArquivo->setEnabled(true);
        tpArquivo->setItemIndex(0);
    }
}

TOpcoesSintegra TF_ExportacaoSintegra::Opcoes() const {
    TOpcoesSintegra o;
    o.Empresa = v_empresa;
    o.DataInicial = v_data_inicial;
    o.DataFinal = v_data_final;
    o.UfEmpresa = v_uf_empresa;
    o.Uf = Edit1->text();
    o.Registros5475 = CheckBox1->checked();
    o.Registro74 = CheckBox2->checked();
    o.DataBase = Edit_Data_Base->date();
    o.Grf = !CheckBox3->isHidden() && CheckBox3->checked(); // hidden: no GRF category
    o.NaturezaOperacao = rdgCodigoOperacao->itemIndex() + 1;
    o.Finalidade = ComboBox1->itemIndex() == 0 ? 1 : 2;
    const int tipo = tpArquivo->itemIndex();
    o.Saida = tipo != 0;
    o.Entrada = tipo != 1;
    return o;
}

void TF_ExportacaoSintegra::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    // Each run answers for itself: one refused or failed after a good one leaves no file to record.
    ArquivoGerado = false;
    const TOpcoesSintegra o = Opcoes();
    if (o.Registro74 && !Edit_Data_Base->checkedDate()) {
        messageDlg("Informe a Data Base do inventário (Tipo 74).", MsgKind::Information, Buttons::Ok);
        if (Edit_Data_Base->isVisible()) Edit_Data_Base->setFocus();
        throw platform::Abort();
    }
    ConfereGeracao(RegistroGeracao);
    // An old listing is never shown as the current one.
    const fs::path pasta = fs::path(v_arquivo).parent_path();
    std::error_code ec;
    fs::remove(pasta / kListagem54, ec);
    fs::remove(pasta / kListagem71, ec);
    TResultadoSintegra r;
    {
        CursorGuard espera(Cursor::HourGlass);
        platform::TextFileWriter arquivo(v_arquivo);
        r = GravaSintegra(o, arquivo);
        ConcluiGeracao(RegistroGeracao, arquivo);
    }
    ArquivoGerado = true;
    GravaListagem(pasta / kListagem54, r.inconsistencias54);
    GravaListagem(pasta / kListagem71, r.inconsistencias71);
    if (!r.inconsistencias54.empty() || !r.inconsistencias71.empty()) b_Inconsistencia->setVisible(true);
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

void TF_ExportacaoSintegra::b_InconsistenciaClick() {
    DiretorioSalvo = fs::path(v_arquivo).parent_path().string();
    for (const auto& [arquivo, texto] :
         {std::pair{kListagem54, "Arquivo de Inconsistência do Registro54 não encontrado!"},
          std::pair{kListagem71, "Arquivo de Inconsistência do Registro71 não encontrado!"}}) {
        const fs::path p = fs::path(DiretorioSalvo) / arquivo;
        if (fs::exists(p))
            platform::office::openInOfficeProgram(p.string());
        else
            messageDlg(texto, MsgKind::Information, Buttons::Ok);
    }
}

void RegistraGeradoresSintegra() {
    RegistraGerador("SINTEGRA", [](const TParametrosGeracao& p) {
        JanelaGeracao<TF_ExportacaoSintegra> janela(F_ExportacaoSintegra, p);
        janela->v_empresa = p.CodigoEmpresa;
        janela->v_data_inicial = p.DataInicial;
        janela->v_data_final = p.DataFinal;
        janela->v_arquivo = p.CaminhoArquivo;
        janela->v_uf_empresa = p.UfEmpresa;
        janela->showModal();
        return janela.resultado();
    });
}
