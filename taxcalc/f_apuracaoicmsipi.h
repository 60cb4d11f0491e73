#pragma once
// The assessment period list "Apuração ICMS e IPI", the library's main window. Only the
// window itself exists so far; its list, detail and generators come with the assessment.
#include "platform/ui/form.h"

class TF_ApuracaoIcmsIPI : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_ApuracaoIcmsIPI(QWidget* owner = nullptr);
};

extern TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI;
