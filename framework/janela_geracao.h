#pragma once
// One run of a generator window as the launch runs it (framework/geradores.h): the window is
// created under its global instance and, however the run ends (the user's answer, a refused
// run, an exception out of showModal or out of the generation itself), released with its
// global cleared.
//
//     JanelaGeracao<TF_ExportacaoDIME> janela(F_ExportacaoDIME, nullptr, p.CodigoEmpresa, ...);
//     janela->showModal();
//     return janela.resultado();
#include <utility>

#include "framework/geradores.h"
#include "platform/ui/form.h"

template <class T> class JanelaGeracao {
public:
    // Creates the window with `args` (Form::create) and sets `global` to it.
    template <class... A>
    explicit JanelaGeracao(T*& global, A&&... args)
        : global_(global), janela_(platform::ui::Form::create<T>(std::forward<A>(args)...)) {
        global_ = janela_;
    }
    // Clears the global (when it still names this window) and releases the window.
    ~JanelaGeracao() {
        if (global_ == janela_) global_ = nullptr;
        janela_->release();
    }
    JanelaGeracao(const JanelaGeracao&) = delete;
    JanelaGeracao& operator=(const JanelaGeracao&) = delete;

    T* operator->() const { return janela_; }
    T& operator*() const { return *janela_; }
    // Whether the run wrote its file (the window's ArquivoGerado).
    TResultadoGeracao resultado() const {
        return janela_->ArquivoGerado ? TResultadoGeracao::Gerado : TResultadoGeracao::NaoGerado;
    }

private:
    T*& global_;
    T* janela_;
};
