#pragma once
// TF_Apuracao_icms_ipi ("Apuração ICMS/IPI"): the printed assessment books of one period: the
// ICMS register, the IPI register, and one ICMS ST and one DIFAL register per state. The user
// chooses the registers, the book, the first page and the print date; the registers are
// previewed, printed or saved as one PDF one after the other, their pages numbered on from one
// register to the next. Their figures are the detail window's summaries (the same statements).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/numericedit.h"
#include "framework/tf_print_form5.h"
#include "platform/core/datetime.h"
#include "platform/report/document.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/controls.h"

namespace assessment {

// Book and page numbering of the registers: the page header of page n (1-based, within one
// register) shows `livro` and `folha`.
struct NumeracaoLivro {
    int paginasPorLivro = 0;    // 0: no limit
    int paginaInicialLivro = 0; // first page of a new book
    int folhaInicioRel = 0;     // first page of the register about to print
    int livroRel = 0;
    int livro = 0, folha = 0;
    void inicioRegistro() { livro = folha = 0; }
    void pagina(int n);
    // After a register: the next starts on the page after its last one, in the same book.
    void fimRegistro() {
        folhaInicioRel = folha + 1;
        livroRel = livro;
    }
};

} // namespace assessment

class TF_Apuracao_icms_ipi : public TF_Print_Form5 {
    Q_OBJECT

public:
    explicit TF_Apuracao_icms_ipi(QWidget* owner = nullptr);

    TNumEdit* NumLivro;
    TNumEdit* NumFolha;
    platform::ui::DateEdit* dtedtImpressao;
    platform::ui::GroupBox* GroupBoxImprimir;
    platform::ui::CheckBox *chkICMS, *chkIPI, *chkST, *chkDifal;
    // Where "E&xportar" saves the chosen registers as one PDF file.
    platform::ui::Edit* edtArquivoPDF;

    double FCodigoEmpresa = 0, FCodigoApuracao = 0, FDataInicial = 0, FDataFinal = 0;
    void SetCodigoEmpresa(double v) { FCodigoEmpresa = v; }
    void SetCodigoApuracao(double v) { FCodigoApuracao = v; }
    void SetDataInicial(double v) { FDataInicial = v; }
    void SetDataFinal(double v) { FDataFinal = v; }

    void FormCreate() override;
    void FormShow() override;
    void B_VisualizaClick() override { Imprimir_Relatorio(B_Visualiza); }
    void B_ImprimeClick() override { Imprimir_Relatorio(B_Imprime); }
    void dtedtImpressaoExit();
    // The print run: validates, builds the chosen registers and shows (B_Visualiza), prints
    // (B_Imprime) or saves them as PDF (B_Exportar).
    void Imprimir_Relatorio(QObject* Sender);

    // The chosen registers laid out, their pages numbered, in print order (tests, PDF).
    std::vector<platform::report::Document> Documentos();

private:
    struct Registro;
    // Builds the chosen registers and hands each, numbered on from the one before, to `usa`.
    void Percorre(const std::function<void(platform::report::Report&)>& usa);
    std::vector<std::unique_ptr<Registro>> MontaRegistros();
    bool Valida();
};
