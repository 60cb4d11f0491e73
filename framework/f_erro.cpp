#include "framework/f_erro.h"

#include <QPainter>
#include <QStyle>

#include <cstdio>
#include <memory>

#include "framework/f_processarcontabilizacaoinconsistencia.h"
#include "platform/db/db.h"
#include "platform/db/errors.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/application.h"

OBX_SQL_CATALOG(framework);

TF_Erro* F_Erro = nullptr;

namespace ui = platform::ui;

TF_Erro::TF_Erro(QWidget* owner) : Form(owner, "F_Erro") {
    setCaption("Mensagem");
    setBorderStyle(ui::BorderStyle::None);
    setPosition(ui::FormPosition::ScreenCenter);
    setColor(ui::colors::white);
    setClientSize(479, 208);

    Image1 = new ui::Image(this, "Image1");
    Image1->setAlign(ui::Align::Client);
    Image1->setStretch(true);
    Image2 = new ui::Image(this, "Image2");
    Image2->setBounds(16, 24, 48, 48);
    // The pictures are resources of the installation; the window draws plain ones of its own.
    QImage fundo(479, 208, QImage::Format_RGB32);
    fundo.fill(Qt::white);
    {
        QPainter p(&fundo);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(0, 0, fundo.width() - 1, fundo.height() - 1);
        p.fillRect(1, 1, fundo.width() - 2, 6, QColor(0, 0, 128));
    }
    Image1->setPicture(fundo);
    Image2->setPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48).toImage());

    Memo1 = new ui::Memo(this, "Memo1");
    Memo1->setBounds(80, 24, 383, 128);
    Memo1->setReadOnly(true);
    Memo1->setBorderless();
    Memo1->setWordWrap(true);
    Memo1->setColor(ui::colors::white);

    SpeedButton1 = new ui::SpeedButton(this, "SpeedButton1", "&OK");
    SpeedButton1->setBounds(384, 168, 79, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->add("Copiarinformaestcnicas1", "Copiar informações técnicas");
    Copiarinformaestcnicas1->onClick = [this] { Copiarinformaestcnicas1Click(); };
    Fechar1 = PopupMenu1->add("Fechar1", "Fechar", "Enter");
    Fechar1->onClick = [this] { SpeedButton1Click(); };
    PopupMenu1->attachTo(Memo1);
}

void TF_Erro::SpeedButton1Click() {
    setModalResult(ui::mrOk);
}

std::string TF_Erro::InformacoesTecnicas() const {
    // The memo's lines, each ended by CR LF, as the memo's text reads.
    std::string memo;
    for (const std::string& linha : Memo1->lines())
        memo.append(linha).append("\r\n");
    std::string texto;
    texto.append("****** Mensagem Exibida ******").append("\r\n");
    texto.append(memo).append("\r\n");
    texto.append("").append("\r\n");
    texto.append("****** Mensagem Técnica ******").append("\r\n");
    texto.append(sMensagemTecnica).append("\r\n");
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    ui::setClipboardText(InformacoesTecnicas());
}

void TF_Erro::exibe() noexcept {
    try {
        // A second error while the window is open only replaces its text.
        if (inModalRun()) return;
        showModal();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
    }
}

void TF_Erro::mostraMensagem(const std::string& mensagem, const std::string& tecnica) noexcept {
    sMensagemTecnica = tecnica.empty() ? mensagem : tecnica;
    try {
        platform::db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(frameworkSql().text("mensagem_erro"));
        q.paramByName("1").setAsString(mensagem);
        q.open();
        Memo1->setText(q.fieldByName("mensagem").asString());
    } catch (...) {
        // Without the database's text (connection lost, package failing) the raw text is
        // what the user can be told.
        Memo1->setText(mensagem);
    }
    exibe();
}

void TF_Erro::processaContabilizacao(const std::string& mensagem) noexcept {
    auto executa = [](const char* bloco) {
        platform::db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(frameworkSql().text(bloco));
        q.execSql();
    };
    try {
        executa("grava_inconsistencia");
    } catch (const std::exception& e) {
        // The list could not be produced: nothing is listed or cleared, and the user is told why.
        sMensagemTecnica = mensagem;
        Memo1->setText(e.what());
        exibe();
        return;
    }
    std::string falha;
    try {
        F_ProcessarContabilizacaoInconsistencia =
            ui::Form::create<TF_ProcessarContabilizacaoInconsistencia>();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->close();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->open();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (const std::exception& e) {
        falha = e.what();
    } catch (...) {
        falha = "Erro desconhecido";
    }
    if (F_ProcessarContabilizacaoInconsistencia != nullptr) {
        F_ProcessarContabilizacaoInconsistencia->release();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    }
    try {
        executa("zera_inconsistencia");
    } catch (const std::exception& e) {
        if (falha.empty()) falha = e.what();
    }
    if (!falha.empty()) mostraMensagem(falha);
}

void TF_Erro::Translate(QObject* Sender, const std::exception& E) noexcept {
    (void)Sender;
    try {
        const std::string mensagem = E.what();
        // A database error's technical detail names the engine's cause (the path, "no space
        // left on device") and the statement, beside the message.
        // A value beyond its column is told by the field's caption and limit; the database's
        // own error is the technical detail.
        const auto* bd = dynamic_cast<const platform::db::DatabaseError*>(&E);
        const auto* grande = dynamic_cast<const platform::db::FieldValueTooLarge*>(&E);
        const std::string tecnica = bd       ? bd->technicalDetail()
                                    : grande ? grande->technicalDetail()
                                             : std::string();
        if (mensagem.find("CTB_ONLINE") == std::string::npos)
            mostraMensagem(mensagem, tecnica);
        else
            processaContabilizacao(mensagem);
    } catch (...) {
    }
}
