#include "framework/biblioteca.h"

#include <QApplication>
#include <QPointer>

#include <charconv>
#include <cstdio>

#include "framework/datamodule_library.h"
#include "framework/f_erro.h"
#include "framework/pesquisa_placeholder.h"
#include "framework/tf_filtroglobal2.h"
#include "framework/tf_listagem5.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace ui = platform::ui;

std::function<platform::DateTime()> RelogioLocal = [] { return platform::DateTime::now(); };

namespace {

// The exception handler that was in place before DBSync installed the error window's.
ui::ExceptionHandler tratadorAnterior;
bool tratadorInstalado = false;

template <class T> void libera(T*& global) {
    T* objeto = global;
    global = nullptr;
    if (objeto == nullptr) return;
    if constexpr (std::is_base_of_v<ui::Form, T>)
        objeto->free();
    else
        delete objeto;
}

int idiomaDe(const std::string& texto) {
    int valor = 0;
    const char* fim = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fim, valor);
    if (texto.empty() || ec != std::errc() || p != fim) return 1;
    return (valor >= 1 && valor <= 3) ? valor : 1;
}

} // namespace

TAplicacaoBiblioteca& TAplicacaoBiblioteca::instancia() {
    static TAplicacaoBiblioteca aplicacao;
    return aplicacao;
}

QWidget* TAplicacaoBiblioteca::garanteJanela() {
    if (janela_ == nullptr) {
        janela_ = new QWidget();
        janela_->setObjectName("Application");
        janela_->hide();
    }
    return janela_;
}

void TAplicacaoBiblioteca::possui(QObject* objeto) {
    possuidos_.push_back(objeto);
}

void TAplicacaoBiblioteca::liberaPossuidos() {
    // Without the application (the process is ending) nothing can be freed safely.
    if (QApplication::instance() == nullptr) return;
    std::vector<QPointer<QObject>> vivos;
    vivos.swap(possuidos_);
    for (auto it = vivos.rbegin(); it != vivos.rend(); ++it) {
        QObject* o = it->data();
        if (o == nullptr) continue;
        if (auto* f = qobject_cast<ui::Form*>(o))
            f->free();
        else
            delete o;
    }
    delete janela_;
    janela_ = nullptr;
}

bool RelogioDiferente(platform::DateTime servidor, platform::DateTime local) {
    return (servidor - 0.125) > local || (servidor + 0.125) < local;
}

void IniciaBiblioteca() {
    ui::application(); // the host's application object
    TAplicacaoBiblioteca& app = TAplicacaoBiblioteca::instancia();
    F_PesquisaGlobal = ui::Form::create<TF_PesquisaGlobal>();
    app.possui(F_PesquisaGlobal);
    F_PesquisaGlobal2 = ui::Form::create<TF_PesquisaGlobal2>();
    app.possui(F_PesquisaGlobal2);
    F_PesquisaGlobal5 = ui::Form::create<TF_PesquisaGlobal5>();
    app.possui(F_PesquisaGlobal5);
    F_PesquisaGlobal5Report = ui::Form::create<TF_PesquisaGlobal5Report>();
    app.possui(F_PesquisaGlobal5Report);
    F_Erro = ui::Form::create<TF_Erro>();
    app.possui(F_Erro);
    DataModule_Library = new TDataModule_Library();
    app.possui(DataModule_Library);
    ShortDateFormat = "dd/mm/yyyy";
    // The record list's "&Filtro" and "&Imprime" reach the criteria filter and the printed
    // listing through these hooks.
    InstalaFiltroGlobal2();
    InstalaListagem5();
}

void SincronizaBiblioteca(void* handle) {
    // 1. The application object's hidden window.
    TAplicacaoBiblioteca::instancia().garanteJanela();
    // 2. The error window handles every exception that escapes an event handler.
    if (!tratadorInstalado) {
        tratadorAnterior = ui::application().exceptionHandler();
        tratadorInstalado = true;
    }
    ui::application().setExceptionHandler([](QObject* sender, const std::exception& e) {
        if (F_Erro != nullptr)
            F_Erro->Translate(sender, e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    });
    if (DataModule_Library == nullptr) throw platform::Error("DBSync: o módulo de dados não existe");
    platform::db::Database& db = *DataModule_Library->Database1;
    // 3. Everything on Database1 closed.
    db.closeDataSets();
    db.close();
    // 4. The host's handle.
    auto* conexao = static_cast<platform::db::Connection*>(handle);
    if (conexao == nullptr) throw platform::Error("DBSync: o host não passou a conexão com o banco de dados");
    // The session's user as the ERP compares it, for the rights and the company permissions.
    conexao->setUser(NormalizaUsuario(conexao->user()));
    db.attach(conexao);
    // 5.-6. The hand-over, read on the host's connection.
    const std::string linhas = LeParametrosSessao();
    db.detach();
    // 7.-8. The host's parameters in place of the design-time ones, and the handle again.
    db.setParamsText(linhas);
    db.attach(conexao);
    // 9. The user-interface language.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(idiomaDe(db.paramValue("LANGUAGE")));
}

void ExibeJanelaPrincipal(ui::Form* janela, bool modal, const std::function<void()>& liberada) {
    struct Liberacao {
        ui::Form* janela;
        const std::function<void()>& liberada;
        bool ativa = true;
        ~Liberacao() {
            if (!ativa) return;
            if (liberada) liberada();
            if (janela != nullptr) janela->free();
        }
    } liberacao{janela, liberada};

    const platform::DateTime servidor = DataServidor();
    const platform::DateTime local = RelogioLocal();
    if (modal) {
        if (RelogioDiferente(servidor, local))
            ui::messageDlg("Data/hora do servidor é muito diferente do computador local.",
                           ui::MsgKind::Warning, ui::Buttons::Ok);
        else
            janela->showModal();
    } else {
        // The window stays alive; the library's application object frees it at unload at the
        // latest, while the library's code is still there.
        janela->show();
        liberacao.ativa = false;
        TAplicacaoBiblioteca::instancia().possui(janela);
    }
}

void FinalizaBiblioteca() {
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_Erro);
    libera(DataModule_Library);
    // The exception handler pointed into this library's error window.
    if (tratadorInstalado) {
        ui::application().setExceptionHandler(tratadorAnterior);
        tratadorAnterior = nullptr;
        tratadorInstalado = false;
    }
}

void DescarregaBiblioteca() {
    if (tratadorInstalado && QApplication::instance() != nullptr) {
        ui::application().setExceptionHandler(tratadorAnterior);
        tratadorInstalado = false;
    }
    TAplicacaoBiblioteca::instancia().liberaPossuidos();
    F_PesquisaGlobal5Report = nullptr;
}

void ReportaErro(const std::exception& erro) noexcept {
    try {
        if (F_Erro != nullptr) {
            F_Erro->Translate(nullptr, erro);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", erro.what());
}

void ExecutaExportacao(const std::function<void()>& corpo) noexcept {
    try {
        corpo();
    } catch (const platform::Abort&) {
    } catch (const std::exception& e) {
        ReportaErro(e);
    } catch (...) {
        ReportaErro(platform::Error("Erro desconhecido"));
    }
}

TCargaBiblioteca::TCargaBiblioteca(const char* biblioteca, const std::function<void()>& aposInicio) noexcept {
    try {
        IniciaBiblioteca();
        if (aposInicio) aposInicio();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", biblioteca, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: erro na carga da biblioteca\n", biblioteca);
    }
}

TCargaBiblioteca::~TCargaBiblioteca() {
    try {
        DescarregaBiblioteca();
    } catch (...) {
    }
}
