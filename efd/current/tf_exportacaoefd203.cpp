#include "efd/current/tf_exportacaoefd203.h"

#include <QColor>

#include "efd/current/perfil018.h"
#include "efd/current/tf_exportacaoefd316.h"
#include "framework/datamodule_library.h"
#include "framework/rotinas.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/builder.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;

TF_ExportacaoEFD203* F_ExportacaoEFD203 = nullptr;
TF_ExportacaoEFD* F_ExportacaoEFD = nullptr;
TF_ExportacaoEFD202* F_ExportacaoEFD202 = nullptr;

namespace {
const QColor kCorMenu(240, 240, 240);
} // namespace

TF_ExportacaoEFD203::TF_ExportacaoEFD203(QWidget* AOwner)
    : TF_ExportacaoEFD203(efd::PerfilEFD("004"), AOwner) {}

TF_ExportacaoEFD203::TF_ExportacaoEFD203(const efd::TPerfilEFD& perfil, QWidget* AOwner)
    : TF_Print_Form5(AOwner, "F_" + perfil.Janela.substr(3)), perfil_(perfil) {
    setCaption(perfil.Legenda);
    setPosition(FormPosition::ScreenCenter);
    B_Visualiza->setVisible(false);
    B_Imprime->setCaption("&Gerar Arquivo");
    B_Imprime->setHint("Gerar arquivo");

    Label1 = build::label(this, "Label1", "Empresas", {8, 60, 100, 20});
    OBX_CREATE(MemoEmpresa, Memo, this);
    build::place(MemoEmpresa, {8, 80, 120, 80});
    OBX_CREATE(SpeedButton2, SpeedButton, this, "...");
    build::place(SpeedButton2, {130, 80, 22, 20});
    Label2 = build::label(this, "Label2", "Período", {170, 60, 100, 20});
    OBX_CREATE(Edit_Data_Inicial, DateEdit, this);
    build::place(Edit_Data_Inicial, {170, 80, 100, 20});
    OBX_CREATE(Edit_Data_Final, DateEdit, this);
    build::place(Edit_Data_Final, {280, 80, 100, 20});
    Label3 = build::label(this, "Label3", "Arquivo", {170, 110, 100, 20});
    OBX_CREATE(Edit1, Edit, this);
    build::place(Edit1, {170, 130, 330, 20});
    OBX_CREATE(SpeedButton1, SpeedButton, this, "...");
    build::place(SpeedButton1, {502, 130, 22, 20});
    OBX_CREATE(cxRadioGroup1, RadioGroup, this, "Finalidade do Arquivo");
    cxRadioGroup1->setItems({"Remessa do Arquivo Original", "Remessa do Arquivo Substituto"});
    cxRadioGroup1->setItemIndex(0);
    build::place(cxRadioGroup1, {8, 170, 300, 70});
    OBX_CREATE(CheckBox2, CheckBox, this, "Gerar Bloco H - Inventário Físico");
    build::place(CheckBox2, {320, 170, 260, 20});
    Label4 = build::label(this, "Label4", "Data Base", {320, 195, 70, 20});
    OBX_CREATE(cxDateEdit1, DateEdit, this);
    build::place(cxDateEdit1, {390, 195, 100, 20});
    setClientSize(600, 260);
}

void TF_ExportacaoEFD203::Trava(bool travar) {
    MemoEmpresa->setReadOnly(travar);
    SpeedButton2->setEnabled(!travar);
    Edit_Data_Inicial->setReadOnly(travar);
    Edit_Data_Final->setReadOnly(travar);
    Edit1->setReadOnly(travar);
    SpeedButton1->setEnabled(!travar);
    for (QWidget* w : {static_cast<QWidget*>(MemoEmpresa), static_cast<QWidget*>(Edit_Data_Inicial),
                       static_cast<QWidget*>(Edit_Data_Final), static_cast<QWidget*>(Edit1)})
        platform::ui::setColor(w, kCorMenu);
}

void TF_ExportacaoEFD203::GerenciarExportacaoEFD(int CodigoEmpresa, platform::DateTime dataInicial,
                                                 platform::DateTime dataFinal,
                                                 const std::string& caminhoArquivo) {
    MemoEmpresa->addLine(std::to_string(CodigoEmpresa));
    Edit_Data_Inicial->setDate(dataInicial);
    Edit_Data_Final->setDate(dataFinal);
    cxDateEdit1->setDate(dataFinal);
    Edit1->setText(caminhoArquivo);
    Trava(true);
    showModal();
}

efd::TOpcoesEFD TF_ExportacaoEFD203::Opcoes() const {
    efd::TOpcoesEFD o;
    for (const std::string& linha : MemoEmpresa->lines()) {
        const std::string codigo = RetiraBrancos(linha);
        if (codigo.empty()) continue;
        const bool numero = codigo.size() <= 6 && codigo.find_first_not_of("0123456789") == std::string::npos;
        if (!numero) throw efd::TGeracaoRecusada("Empresa (" + linha + ") não cadastrada!");
        o.Empresas.push_back(std::stoi(codigo));
    }
    if (o.Empresas.empty()) throw efd::TGeracaoRecusada("É necessário informar a empresa!");
    o.CodigoEmpresa = o.Empresas.front();
    o.IdApuracaoIcms = v_idApuracaoIcms;
    const auto ini = Edit_Data_Inicial->checkedDate(), fim = Edit_Data_Final->checkedDate();
    if (!ini || !fim) throw efd::TGeracaoRecusada("Informe o período do arquivo!");
    o.DataInicial = *ini;
    o.DataFinal = *fim;
    o.Caminho = RetiraBrancos(Edit1->text());
    if (o.Caminho.empty()) throw efd::TGeracaoRecusada("Por favor especifique o arquivo antes de continuar.");
    o.CodigoFinalidade = cxRadioGroup1->itemIndex() < 0 ? 0 : cxRadioGroup1->itemIndex();
    o.GeraBlocoH = CheckBox2->checked();
    o.DataBase = cxDateEdit1->date();
    return o;
}

void TF_ExportacaoEFD203::B_ImprimeClick() {
    TF_Print_Form5::B_ImprimeClick();
    ArquivoGerado = false;
    GeraArquivoEFD(Perfil(), [this] { return Opcoes(); });
    ArquivoGerado = true;
    messageDlg("Processamento Concluído!", MsgKind::Information, Buttons::Ok);
}

TF_ExportacaoEFD::TF_ExportacaoEFD(QWidget* AOwner) : TF_ExportacaoEFD203(efd::PerfilEFD("003"), AOwner) {}

TF_ExportacaoEFD202::TF_ExportacaoEFD202(QWidget* AOwner)
    : TF_ExportacaoEFD203(efd::PerfilEFD("002"), AOwner) {}
