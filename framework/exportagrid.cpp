#include "framework/exportagrid.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/errors.h"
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

// A number mask of the column ("#,##0.00"); empty: the general format.
std::string formatoNumero(const ui::GridColumn* c) {
    const std::string f = c->displayFormat();
    if (f.find('0') != std::string::npos || f.find('#') != std::string::npos) return f;
    return {};
}

// Both formats through the same typed cells; the binary one holds 65,536 rows and 256
// columns, checked before anything is written.
void exporta(ui::DBGrid* grid, const std::string& arquivo, Formato formato) {
    const std::vector<ui::GridColumn*> colunas = grid->visibleColumns();
    const int linhas = grid->rowCount();
    if (formato == Formato::Xls && (linhas + 1 > 65536 || colunas.size() > 256))
        throw platform::Error("O grid tem mais linhas ou colunas do que o formato XLS comporta; exporte em XLSX.");
    platform::office::Workbook livro(arquivo, formato == Formato::Xls ? platform::office::SpreadsheetFormat::Xls
                                                                       : platform::office::SpreadsheetFormat::Xlsx);
    platform::office::Sheet& folha = livro.addSheet("Planilha1");
    std::vector<std::string> titulos;
    for (const ui::GridColumn* c : colunas) titulos.push_back(c->caption());
    folha.writeHeader(0, titulos);
    for (size_t j = 0; j < colunas.size(); ++j) {
        const double largura = std::max<double>(static_cast<double>(titulos[j].size()) + 2, colunas[j]->width() / 7.0);
        folha.setColumnWidth(static_cast<int>(j), std::min(largura, 80.0));
    }
    for (int r = 1; r <= linhas; ++r) {
        for (size_t j = 0; j < colunas.size(); ++j) {
            const ui::GridColumn* c = colunas[j];
            const platform::Variant v = grid->valueAt(r, c);
            const int col = static_cast<int>(j);
            if (v.isNull()) continue;
            if (v.isDate()) folha.writeDate(r, col, v.asDateTime(), formatoData(c, v.asDateTime()));
            else if (v.type() == platform::VarType::Boolean) folha.writeBoolean(r, col, v.asBoolean());
            else if (v.isNumeric()) folha.writeNumber(r, col, v.asFloat(), formatoNumero(c));
            else folha.writeText(r, col, v.asString());
        }
    }
    livro.close();
}

}  // namespace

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
        if (ui::messageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgKind::Confirmation, ui::Buttons::YesNo) !=
            ui::mrYes)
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
