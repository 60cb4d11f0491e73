#include "framework/pesquisaglobal.h"

#include <algorithm>
#include <cctype>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner)
    : TF_PesquisaComum(owner, "F_PesquisaGlobal", 426, 336, 60) {
    criaCampoPesquisa(6, 310, [this] { Localizar1Click(); });
    Word_Search->setText("%");
    B_Pesquisa = new ui::SpeedButton(Panel1, "B_Pesquisa", "&Pesquisar");
    B_Pesquisa->setBounds(322, 5, 96, 24);
    Label1 = new ui::Label(Panel1, "Label1", "Modo de Pesquisa:");
    Label1->setBounds(6, 36, 100, 18);
    RadioButton1 = new ui::RadioButton(Panel1, "RadioButton1", "Conteúdo");
    RadioButton1->setBounds(108, 36, 80, 18);
    RadioButton1->setChecked(true);
    RadioButton2 = new ui::RadioButton(Panel1, "RadioButton2", "Iniciado por");
    RadioButton2->setBounds(190, 36, 100, 18);
    RadioButton3 = new ui::RadioButton(Panel1, "RadioButton3", "Finalizado por");
    RadioButton3->setBounds(294, 36, 110, 18);
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };

    criaQuery();

    DBGrid1 = criaGradeDados(
        "DBGrid1", [this] { DBGrid1DblClick(); }, [this](ui::GridColumn& c) { DBGrid1TitleClick(c); });

    const ItensMenu itens = criaMenus(
        "Pesquisar1", "&Pesquisar", [this] { B_PesquisaClick(); }, "Localizar1",
        [this] { Localizar1Click(); });
    Pesquisar1 = itens.busca;
    Localizar1 = itens.localizar;
}

std::string TF_PesquisaGlobal::PadraoPesquisa() const {
    // Capitals with their accents, as the statements compare Upper(column).
    const std::string texto = pesquisa::textoNaCaixa(std::string(platform::text::trim(Word_Search->text())),
                                                     pesquisa::Caixa::Maiusculas);
    if (RadioButton2->checked()) return texto + "%";
    if (RadioButton3->checked()) return "%" + texto;
    return "%" + texto + "%";
}

platform::Variant TF_PesquisaGlobal::Open() {
    pesquisa::FechaAoSair fecha{Query};
    resultados_.clear();
    DBGrid1->clearColumns();
    platform::Variant resultado;
    if (showModal() == ui::mrOk && Query->active() && !Query->isEmpty()) {
        for (int i = 0; i < Query->fieldCount(); ++i)
            resultados_.push_back(pesquisa::valorCampo(*Query, i));
        resultado = pesquisa::valorCampo(*Query, ResultField - 1);
    }
    return resultado;
}

platform::Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(resultados_.size())) return {};
    return resultados_[static_cast<size_t>(index - 1)];
}

void TF_PesquisaGlobal::FormShow() {
    Form::FormShow();
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->setText("");
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus();
        Query->paramByName("WordSearch").setAsString(PadraoPesquisa());
    } else {
        Panel1->setVisible(false);
        DBGrid1->setFocus();
    }
    Query->close();
    abreQuery();
}

void TF_PesquisaGlobal::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal::Localizar1Click() {
    B_PesquisaClick();
    focaGrade();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    if (!WordSearch) return;
    ui::CursorGuard ampulheta;
    Query->close();
    Query->paramByName("WordSearch").setAsString(PadraoPesquisa());
    abreQuery();
}

namespace {
std::string semQuebraFinal(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}
} // namespace

std::string TF_PesquisaGlobal::OrdenaPorColuna(const std::string& sql, const std::string& campo) {
    const std::string minusculo = platform::text::lowerAscii(sql);
    const size_t a = minusculo.find("where");
    const size_t b = minusculo.find("order by");
    const std::string base = a != std::string::npos   ? sql.substr(0, a)
                             : b != std::string::npos ? sql.substr(0, b)
                                                      : sql;
    std::string condicao;
    if (a != std::string::npos) {
        const size_t inicio = a + 5;
        if (b != std::string::npos && b > inicio)
            condicao = sql.substr(inicio, b - inicio);
        else if (b == std::string::npos)
            condicao = semQuebraFinal(sql.substr(inicio));
    }
    std::string ordemAnterior;
    if (b != std::string::npos) ordemAnterior = semQuebraFinal(sql.substr(b + 8));
    const std::string coluna = pesquisa::colunaEntreAspas(campo);

    // The base loses its trailing blanks, so repeated clicks do not pile them up.
    std::string novo = base;
    while (!novo.empty() &&
           (novo.back() == ' ' || novo.back() == '\n' || novo.back() == '\r' || novo.back() == '\t'))
        novo.pop_back();
    condicao = std::string(platform::text::trim(condicao));
    if (!condicao.empty()) novo += " where " + condicao;
    if (platform::text::trim(ordemAnterior) != coluna) {
        const bool ascendente = sql.find(" order by " + coluna + " ASC /* ORDER ASC */") != std::string::npos;
        novo += " order by " + coluna + (ascendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    }
    return novo;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::GridColumn& coluna) {
    if (coluna.fieldName().empty()) return;
    ui::CursorGuard ampulheta;
    const db::Params valores = Query->params();
    auto restaura = [&] { db::assignParams(*Query, valores); };
    const std::string anterior = Query->sql().text();
    Query->close();
    Query->sql().setText(OrdenaPorColuna(anterior, coluna.fieldName()));
    restaura();
    try {
        abreQuery();
    } catch (const platform::Abort&) {
        throw;
    } catch (const std::exception&) {
        ui::messageDlg("Erro no filtro!", ui::MsgKind::Error, ui::Buttons::Ok);
        Query->close();
        Query->sql().setText(anterior);
        restaura();
        abreQuery();
        platform::abortSilently();
    }
}
