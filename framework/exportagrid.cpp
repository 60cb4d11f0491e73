#include "framework/exportagrid.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/db/field.h"
#include "platform/office/xlsx.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace ui = platform::ui;

namespace {

enum class Formato { Xlsx, Xls };

Formato formatoDoArquivo(const std::string& arquivo) {
    const QString ext = ui::qs(std::filesystem::path(arquivo).extension().string()).toUpper();
    if (ext == ".XLSX") return Formato::Xlsx;
    if (ext == ".XLS") return Formato::Xls;
    throw platform::Error("Extensão de arquivo não suportada!");
}

bool temHora(platform::DateTime d) {
    const double f = d.julian() - std::floor(d.julian());
    return std::fabs(f) > 1e-9;
}

// A date mask of the column, or the short date format (with the time when it has one).
std::string formatoData(const ui::GridColumn* c, platform::DateTime d) {
    const std::string f = c->displayFormat();
    if (!f.empty() && (f.find('d') != std::string::npos || f.find('y') != std::string::npos)) return f;
    return temHora(d) ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy";
}

// The display format of the column, else of its field.
std::string formatoExibicao(const ui::GridColumn* c) {
    std::string f = c->displayFormat();
    if (f.empty())
        if (const platform::db::Field* campo = c->field()) f = campo->displayFormat();
    return f;
}

// A number mask ("#,##0.00"); empty: the general format.
std::string formatoNumero(const std::string& f) {
    if (f.find('0') != std::string::npos || f.find('#') != std::string::npos) return f;
    return {};
}

// A mask made only of number placeholders and separators, which a spreadsheet reads as its own.
bool soNumero(const std::string& f) {
    return !f.empty() && f.find_first_not_of("#0,.;-") == std::string::npos;
}

// The totals footer as the user saw it, in the row after the data: a plain number mask gives
// a number cell, a mask with text ("Total:,0") the footer's text.
void escreveTotais(ui::DBGrid* grid, platform::office::Sheet& folha, int linha,
                   const std::vector<ui::GridColumn*>& colunas) {
    for (size_t j = 0; j < colunas.size(); ++j) {
        const ui::GridColumn* c = colunas[j];
        if (c->summaryKind() == ui::SummaryKind::None) continue;
        const int col = static_cast<int>(j);
        const platform::Variant v = grid->summaryValue(c);
        const std::string f = c->summaryFormat();
        if (v.isNumeric() && (f.empty() || soNumero(f)))
            folha.writeNumber(linha, col, platform::roundToFormat(f, v.asFloat()), formatoNumero(f));
        else
            folha.writeText(linha, col, grid->footerText(c));
    }
}

bool temTotais(ui::DBGrid* grid, const std::vector<ui::GridColumn*>& colunas) {
    if (!grid->showFooter()) return false;
    return std::any_of(colunas.begin(), colunas.end(),
                       [](const ui::GridColumn* c) { return c->summaryKind() != ui::SummaryKind::None; });
}

// Both formats through the same typed cells; the binary one holds 65,536 rows and 256
// columns, checked before anything is written.
void exporta(ui::DBGrid* grid, const std::string& arquivo, Formato formato) {
    const std::vector<ui::GridColumn*> colunas = grid->visibleColumns();
    const int linhas = grid->rowCount();
    const bool totais = temTotais(grid, colunas);
    if (formato == Formato::Xls && (linhas + 1 + (totais ? 1 : 0) > 65536 || colunas.size() > 256))
        throw platform::Error(
            "O grid tem mais linhas ou colunas do que o formato XLS comporta; exporte em XLSX.");
    platform::office::Workbook livro(arquivo, formato == Formato::Xls
                                                  ? platform::office::SpreadsheetFormat::Xls
                                                  : platform::office::SpreadsheetFormat::Xlsx);
    platform::office::Sheet& folha = livro.addSheet("Planilha1");
    std::vector<std::string> titulos;
    for (const ui::GridColumn* c : colunas)
        titulos.push_back(c->caption());
    folha.writeHeader(0, titulos);
    for (size_t j = 0; j < colunas.size(); ++j) {
        const double largura =
            std::max<double>(static_cast<double>(titulos[j].size()) + 2, colunas[j]->width() / 7.0);
        folha.setColumnWidth(static_cast<int>(j), std::min(largura, 80.0));
    }
    std::vector<std::string> formatos;
    for (const ui::GridColumn* c : colunas)
        formatos.push_back(formatoExibicao(c));
    for (int r = 1; r <= linhas; ++r) {
        for (size_t j = 0; j < colunas.size(); ++j) {
            const ui::GridColumn* c = colunas[j];
            const std::string& mascara = formatos[j];
            const platform::Variant v = grid->valueAt(r, c);
            const int col = static_cast<int>(j);
            if (v.isNull()) continue;
            if (v.isDate())
                folha.writeDate(r, col, v.asDateTime(), formatoData(c, v.asDateTime()));
            else if (v.type() == platform::VarType::Boolean)
                folha.writeBoolean(r, col, v.asBoolean());
            // Amounts as the grid shows them: rounded to their decimals, never with binary noise.
            else if (v.isNumeric())
                folha.writeNumber(r, col, platform::roundToFormat(mascara, v.asFloat()),
                                  formatoNumero(mascara));
            else
                folha.writeText(r, col, v.asString());
        }
    }
    if (totais) escreveTotais(grid, folha, linhas + 1, colunas);
    livro.close();
}

} // namespace

std::string EscolheArquivoExcel() {
    ui::FileDialogRequest pedido;
    pedido.title = "Exportar dados do grid";
    pedido.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
    // A name typed without an extension becomes a spreadsheet of the first type.
    pedido.defaultExt = "xlsx";
    std::optional<std::string> escolhido = ui::dialogs().saveFile(pedido);
    if (!escolhido || escolhido->empty()) return {};
    std::string arquivo = *escolhido;
    if (std::filesystem::path(arquivo).extension().empty()) arquivo += ".xlsx";
    std::error_code erro;
    if (std::filesystem::exists(arquivo, erro)) {
        if (ui::messageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgKind::Confirmation,
                           ui::Buttons::YesNo) != ui::mrYes)
            return {};
    }
    return arquivo;
}

void ExportaGridParaArquivo(ui::DBGrid* grid, const std::string& arquivo) {
    if (!grid) throw platform::Error("Nenhum grid para exportar.");
    exporta(grid, arquivo, formatoDoArquivo(arquivo));
}

void ExportaGridExcel(ui::DBGrid* grid) {
    const std::string arquivo = EscolheArquivoExcel();
    if (arquivo.empty()) return;
    ExportaGridParaArquivo(grid, arquivo);
    ui::messageDlg("Exportação do grid concluída.", ui::MsgKind::Information, ui::Buttons::Ok);
}
