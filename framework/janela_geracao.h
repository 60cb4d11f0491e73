#pragma once
// One run of a generator window as the launch runs it (framework/geradores.h): the window is
// created under its global instance and, however the run ends (the user's answer, a refused
// run, an exception out of showModal or out of the generation itself), released with its
// global cleared.
//
//     JanelaGeracao<TF_ExportacaoDIME> janela(F_ExportacaoDIME, p, p.CodigoEmpresa, ...);
//     janela->showModal();
//     return janela.resultado();
//
// Given the launch's parameters, the window is created with the launch's owner (the detail
// window) as its own: it and every window it opens answer for the routine the user opened
// (basewindows::RotinaDe), so the rights rows of that routine decide what they may change. It
// takes the launch's check and record of its runs (TRegistroGeracao).
#include <type_traits>
#include <utility>

#include "framework/geradores.h"
#include "platform/ui/form.h"

template <class T> class JanelaGeracao {
public:
    // Creates the window with `args` (Form::create: the owner first) and sets `global` to it.
    template <class... A>
    requires(!(std::is_same_v<std::remove_cvref_t<A>, TParametrosGeracao> ||
               ...)) explicit JanelaGeracao(T*& global, A&&... args)
        : global_(global), janela_(platform::ui::Form::create<T>(std::forward<A>(args)...)) {
        global_ = janela_;
    }
    // The launch's run: the window owned by the launch's owner (p.Owner), then `args`.
    template <class... A>
    JanelaGeracao(T*& global, const TParametrosGeracao& p, A&&... args)
        : JanelaGeracao(global, p.Owner, std::forward<A>(args)...) {
        janela_->RegistroGeracao = p.Registro;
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
