#pragma once
// The application's error window: every exception that escapes an event handler of a
// window of the library ends in Translate, which asks the database for the text the user
// should see, shows it in a borderless message window and keeps the raw text as technical
// information that the user can copy. An error of the on-line accounting posting
// ("CTB_ONLINE") lists the accounting-posting inconsistencies instead.
#include <exception>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

class TF_Erro : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* owner = nullptr);

    platform::ui::Image* Image1;
    platform::ui::Image* Image2;
    platform::ui::Memo* Memo1;
    platform::ui::SpeedButton* SpeedButton1;
    platform::ui::PopupMenu* PopupMenu1;
    platform::ui::MenuItem* Copiarinformaestcnicas1;
    platform::ui::MenuItem* Fechar1;

    // Raw text of the last translated error.
    std::string sMensagemTecnica;

    // The application's exception handler. Never raises.
    void Translate(QObject* Sender, const std::exception& E) noexcept;
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The text that "Copiar informações técnicas" puts on the clipboard.
    std::string InformacoesTecnicas() const;

private:
    void mostraMensagem(const std::string& mensagem, const std::string& tecnica = {}) noexcept;
    void processaContabilizacao(const std::string& mensagem) noexcept;
    void exibe() noexcept;
};

extern TF_Erro* F_Erro;
