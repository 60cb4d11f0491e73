#include "framework/tf_print_form5.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "framework/f_preview.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/field.h"
#include "platform/office/opener.h"
#include "platform/office/xlsx.h"
#include "platform/report/query_pipeline.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;

TF_Print_Form5* F_Print_Form5 = nullptr;
TF_RelatorioExportar* F_RelatorioExportar = nullptr;

namespace {

const char* const kSobrescrever =
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const char* const kExportado = "Relatório exportado com sucesso";

// Characters of a UTF-8 text (the widths of a sheet's columns are in characters).
int comprimento(const std::string& s) {
    return static_cast<int>(platform::text::length(s));
}

bool existe(const std::string& caminho) {
    std::error_code ec;
    return std::filesystem::exists(caminho, ec);
}

// True when the user declined to overwrite an existing file.
bool recusaSobrescrever(const std::string& caminho) {
    return existe(caminho) && messageDlg(kSobrescrever, MsgKind::Warning, Buttons::YesNo) != mrYes;
}

// A text that holds an amount written with the decimal separator ("12,5", "-1234,50"):
// such a text is written as a number. Texts of digits alone are codes (CNPJ, CFOP, NCM,
// zip codes) and stay text, and so does any text whose integer part has a leading zero
// ("0012,5"), so that no code loses a character in the sheet.
std::optional<double> valorNumericoDeTexto(const std::string& texto) {
    const char sep = platform::defaultNls().decimalSep;
    const std::size_t pos = texto.find(sep);
    if (pos == std::string::npos) return std::nullopt;
    std::optional<double> v = platform::textToFloat(texto, sep);
    if (!v) return std::nullopt;
    std::size_t inicio = texto.find_first_not_of(" \t");
    if (inicio != std::string::npos && (texto[inicio] == '-' || texto[inicio] == '+')) ++inicio;
    if (inicio != std::string::npos && pos - inicio > 1 && texto[inicio] == '0') return std::nullopt;
    return v;
}

// One cell of the automation export: numbers as numbers, dates as dates, other texts as
// text (see valorNumericoDeTexto).
void escreveCelula(platform::office::Sheet& planilha, int linha, int coluna, Field& campo) {
    if (campo.isNull()) return;
    switch (campo.dataType()) {
    case FieldType::Integer:
    case FieldType::Float:
        planilha.writeNumber(linha, coluna, campo.asFloat());
        return;
    case FieldType::DateTime: {
        const platform::DateTime d = campo.asDateTime();
        const bool comHora = d.date() != d;
        planilha.writeDate(linha, coluna, d, comHora ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
        return;
    }
    default:
        break;
    }
    const std::string texto = campo.asString();
    if (std::optional<double> v = valorNumericoDeTexto(texto)) {
        planilha.writeNumber(linha, coluna, *v);
    } else if (std::optional<platform::DateTime> d = platform::parseDate(texto, "DD/MM/YYYY")) {
        planilha.writeDate(linha, coluna, *d, "dd/mm/yyyy");
    } else {
        planilha.writeText(linha, coluna, texto);
    }
}

} // namespace

// ---------------------------------------------------------------- TF_Print_Form5

TF_Print_Form5::TF_Print_Form5(QWidget* owner, std::string_view name) : Form(owner, name) {
    setCaption("Relatorio");
    setBorderStyle(BorderStyle::Single);
    setBorderIcons({true, false, false});
    setKeyPreview(true);
    setPosition(FormPosition::ScreenCenter);

    basewindows::MontaBarraFerramentas(*this);

    B_Visualiza =
        basewindows::CriaBotao(ToolBar1, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
    B_Imprime = basewindows::CriaBotao(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Exportar = basewindows::CriaBotao(ToolBar1, "B_Exportar", "E&xportar", "Exportar", false);
    B_Envia = basewindows::CriaBotao(ToolBar1, "B_Envia", "&Envia", "Enviar E-mail", false);
    B_Sair = basewindows::CriaBotao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    basewindows::CriaDivisor(ToolBar1, "ToolButton6");
    PrintDialog1 = new basewindows::TPrintDialog(this, "PrintDialog1");
    PrintDialog1->options.allowPageRange = true;

    siLang_F_Print_Form5 = new Translation(this, "siLang_F_Print_Form5");
    siLang_F_Print_Form5->addCaption("B_Visualiza", "&Visualiza");
    siLang_F_Print_Form5->addCaption("B_Imprime", "&Imprime");
    siLang_F_Print_Form5->addCaption("B_Exportar", "E&xportar");
    siLang_F_Print_Form5->addCaption("B_Envia", "&Envia");
    siLang_F_Print_Form5->addCaption("B_Sair", "&Sair");

    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
}

void TF_Print_Form5::FormCreate() {
    application().processMessages();
    EventoVisualizaFilho = B_Visualiza->onClick;
    EventoImprimeFilho = B_Imprime->onClick;
    B_Visualiza->onClick = [this] { ExecutaVisualizaFilho(); };
    B_Imprime->onClick = [this] { ExecutaImprimeFilho(); };
    BotaoClicado = false;
}

void TF_Print_Form5::ExecutaGuardado(const Event& handler) {
    setActiveControl(nullptr);
    if (BotaoClicado) throw platform::Abort();
    BotaoClicado = true;
    struct Limpa {
        bool& flag;
        ~Limpa() { flag = false; }
    } limpa{BotaoClicado};
    if (handler) handler();
}

void TF_Print_Form5::ExecutaVisualizaFilho() {
    ExecutaGuardado(EventoVisualizaFilho);
}
void TF_Print_Form5::ExecutaImprimeFilho() {
    ExecutaGuardado(EventoImprimeFilho);
}

void TF_Print_Form5::B_ConfiguraClick() {
    PrintDialog1->Execute();
}

void TF_Print_Form5::FormKeyPress(char16_t& Key) {
    navigateOnEnter(Key, true);
}

namespace {
// Runs `mostra` on a TF_Preview held in F_Preview and releases the window afterwards, also
// when the preview fails.
template <class F> void NaVisualizacao(F&& mostra) {
    F_Preview = platform::ui::Form::create<TF_Preview>(nullptr);
    struct Libera {
        ~Libera() {
            if (F_Preview) F_Preview->release();
            F_Preview = nullptr;
        }
    } libera;
    mostra(*F_Preview);
}
} // namespace

void TF_Print_Form5::Preview(QObject* Sender, platform::report::Report& Report) {
    (void)Sender;
    NaVisualizacao([&](TF_Preview& p) { p.Execute(Report); });
}

void TF_Print_Form5::Preview(QObject* Sender, std::function<platform::report::Document()> source) {
    (void)Sender;
    NaVisualizacao([&](TF_Preview& p) { p.Execute(std::move(source)); });
}

void TF_Print_Form5::exportar_excel(Query& Q_Registro, const std::string& caminho, int NumeroTotalColunas) {
    if (recusaSobrescrever(caminho)) return;
    platform::office::Workbook pasta(caminho);
    platform::office::Sheet& planilha = pasta.addSheet("Plan1");
    const int colunas = NumeroTotalColunas > 0 ? std::min(NumeroTotalColunas, Q_Registro.fieldCount())
                                               : Q_Registro.fieldCount();
    std::vector<int> larguras(static_cast<std::size_t>(colunas), 8);
    {
        CursorGuard espera(Cursor::SqlWait);
        Q_Registro.first();
        int linha = 1;
        bool primeira = true;
        while (!Q_Registro.eof()) {
            if (primeira) {
                for (int c = 0; c < colunas; ++c) {
                    const std::string titulo = Q_Registro.fields(c).displayLabel();
                    int& w = larguras[static_cast<std::size_t>(c)];
                    if (w < comprimento(titulo)) w = comprimento(titulo) + 3;
                    planilha.writeText(0, c, titulo);
                }
                primeira = false;
            }
            for (int c = 0; c < colunas; ++c) {
                Field& campo = Q_Registro.fields(c);
                int& w = larguras[static_cast<std::size_t>(c)];
                if (!campo.isNull() && w < comprimento(campo.asString()))
                    w = comprimento(campo.asString()) + 10;
                escreveCelula(planilha, linha, c, campo);
            }
            Q_Registro.next();
            ++linha;
        }
        for (int c = 0; c < colunas; ++c)
            planilha.setColumnWidth(c, larguras[static_cast<std::size_t>(c)]);
    }
    pasta.close();
    messageDlg(kExportado, MsgKind::Information, Buttons::Ok);
}

void TF_Print_Form5::exportar_excel2(Query& Q_Registro, const std::string& caminho) {
    try {
        platform::office::Workbook pasta(caminho);
        platform::office::Sheet& planilha = pasta.addSheet("Relatório");
        platform::report::QueryPipeline linhas(Q_Registro);
        platform::office::writeRows(planilha, linhas);
        pasta.close();
    } catch (const platform::office::XlsLimitError& e) {
        // Too many rows or columns for a .xls: say so, nothing was written.
        messageDlg(e.what(), MsgKind::Warning, Buttons::Ok);
        return;
    } catch (const std::exception&) {
        messageDlg(
            "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
            MsgKind::Information, Buttons::Ok);
        return;
    }
    if (messageDlg("Exportação concluída! \r\nDeseja visualizar a planilha?", MsgKind::Confirmation,
                   Buttons::YesNo, ".:: Processo Concluído ::.") == mrYes)
        AbreArquivoPlanilha(caminho);
}

void TF_Print_Form5::exportar_pdf(platform::report::Report& ppRelatorio, const std::string& caminho) {
    if (recusaSobrescrever(caminho)) return;
    ppRelatorio.deviceType = platform::report::DeviceType::PdfFile;
    ppRelatorio.outputFile = caminho;
    ppRelatorio.showPrintDialog = false;
    if (!ppRelatorio.print()) return;
    messageDlg(kExportado, MsgKind::Information, Buttons::Ok);
}

void TF_Print_Form5::exportar_relatorio(Query* Q_Registro, platform::report::Report* ppRelatorio,
                                        int NumeroTotalColunas) {
    F_RelatorioExportar = Form::create<TF_RelatorioExportar>(nullptr);
    struct Libera {
        ~Libera() {
            if (F_RelatorioExportar) F_RelatorioExportar->release();
            F_RelatorioExportar = nullptr;
        }
    } libera;
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->showModal();
}

// The desktop's office program opens the file (whichever suite is installed).
void TF_Print_Form5::AbreArquivoPlanilha(const std::string& arquivo) {
    try {
        platform::office::openInOfficeProgram(arquivo);
    } catch (const std::exception&) {
        messageDlg("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes "
                   "softwares "
                   "estão instalado!",
                   MsgKind::Warning, Buttons::Ok, ".:: Advertência ::.");
    }
}

// ---------------------------------------------------------------- TF_RelatorioExportar

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner, std::string_view name)
    : TF_Consult_Form5(owner, name) {
    setCaption("Exportar");
    B_Localiza->setCaption("&Salvar");
    B_Localiza->setHint("Salvar");
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    auto* painel = new Panel(this, "Panel1");
    painel->setAlign(Align::Client);
    Label1 = new Label(painel, "Label1", "Formato");
    Label1->setBounds(8, 8, 60, 16);
    cxComboFormaExportar = new ComboBox(painel, "cxComboFormaExportar", ComboStyle::DropDownList);
    cxComboFormaExportar->setItems({"Excel", "PDF"});
    cxComboFormaExportar->setBounds(8, 26, 120, 22);
    Label2 = new Label(painel, "Label2", "Caminho");
    Label2->setBounds(8, 54, 60, 16);
    caminho = new Edit(painel, "caminho");
    caminho->setBounds(8, 72, 360, 22);
    b_arquivo = new SpeedButton(painel, "b_arquivo", "...");
    b_arquivo->setBounds(372, 72, 24, 22);
    b_arquivo->setGlyph(QIcon::fromTheme("folder"));
    SaveDialog1.defaultExt = "xlsx";
    SaveDialog1.filter = "Excel (*.xlsx)|*.xlsx";
    setClientSize(420, 150);

    b_arquivo->onClick = [this] { b_arquivoClick(); };
}

void TF_RelatorioExportar::FormCreate() {
    TF_Consult_Form5::FormCreate();
    F_Print_Form5 = Form::create<TF_Print_Form5>(nullptr);
    F_Print_Form5->hide();
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setItemIndex(cxComboFormaExportar->indexOf("Excel"));
}

void TF_RelatorioExportar::FormDestroy() {
    TF_Consult_Form5::FormDestroy();
    if (F_Print_Form5) F_Print_Form5->release();
    F_Print_Form5 = nullptr;
}

void TF_RelatorioExportar::b_arquivoClick() {
    if (std::optional<std::string> arquivo = dialogs().saveFile(SaveDialog1)) caminho->setText(*arquivo);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    const std::string destino = caminho->text();
    if (destino.empty()) {
        messageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                   MsgKind::Information, Buttons::Ok);
        caminho->setFocus();
        return;
    }
    if (!F_Print_Form5) throw platform::Error("Janela de exportação não criada.");
    if (cxComboFormaExportar->text() == "PDF") {
        if (!ppRelatorio) throw platform::Error("Nenhum relatório para exportar.");
        F_Print_Form5->exportar_pdf(*ppRelatorio, destino + ".pdf");
    } else if (cxComboFormaExportar->text() == "Excel") {
        if (!Q_Registro) throw platform::Error("Nenhuma consulta para exportar.");
        F_Print_Form5->exportar_excel2(*Q_Registro, destino);
    }
}
