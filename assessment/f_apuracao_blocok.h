#pragma once
// TF_ApuracaoIcmsIPIDetalheBlocoK ("Detalhes Bloco K"): which Block K records each scope of the
// period options produces ("Completo", "Simplificados", "Saldos").
#include "framework/tf_single_form5.h"
#include "platform/ui/controls.h"

class TF_ApuracaoIcmsIPIDetalheBlocoK : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget* owner = nullptr);

    platform::ui::Panel* PanelRegistros;
    // One row per record: the record's text and its "Sim"/"Não" for each scope.
    struct Registro {
        const char* texto;
        bool completo, simplificado, saldos;
    };
    static const std::vector<Registro>& Registros();
};
