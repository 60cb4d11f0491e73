#pragma once
// Saving the rows of a grid as a spreadsheet file: the file-name dialog and the export.
#include <string>

namespace platform::ui {
class DBGrid;
}

// The save dialog "Exportar dados do grid" (XLSX or XLS). Returns the chosen file name, or
// the empty text when cancelled or when the user declines to replace an existing file. A
// name typed without an extension gets the extension of the spreadsheet type.
std::string EscolheArquivoExcel();

// Asks for a file name and writes every row of the grid's visible columns, the cells in
// their native types (numbers stay numbers, dates stay dates, texts stay texts so codes
// keep their leading zeros), under a bold row of the column captions; then shows
// "Exportação do grid concluída.". An extension other than .XLSX or .XLS (in any case)
// raises "Extensão de arquivo não suportada!".
void ExportaGridExcel(platform::ui::DBGrid* grid);

// The export into a given file (the extension chooses the format, as above).
void ExportaGridParaArquivo(platform::ui::DBGrid* grid, const std::string& arquivo);
