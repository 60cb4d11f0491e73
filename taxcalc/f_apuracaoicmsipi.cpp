#include "taxcalc/f_apuracaoicmsipi.h"

TF_ApuracaoIcmsIPI* F_ApuracaoIcmsIPI = nullptr;

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget* owner) : Form(owner, "F_ApuracaoIcmsIPI") {
    setCaption("Apuração ICMS e IPI");
    setPosition(platform::ui::FormPosition::ScreenCenter);
    setClientSize(900, 560);
}
