#pragma once
// The one data module of the library: the connection "Data_Base" that every query of the
// library names (attached to the host's handle by DBSync), the translation dispatcher
// that every window's translation component follows, and the grid pack's texts.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/ui/styles.h"
#include "platform/ui/translation.h"

// The name of the data module's database, which every query of the library names.
inline constexpr const char* kDataBase = "Data_Base";
// The session of "Data_Base" (what the library's queries run on); raises when it is not connected.
platform::db::Connection& ConexaoDataBase();

class TDataModule_Library : public QObject {
    Q_OBJECT

public:
    // Creates the module and runs its creation handler.
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    // The design-time parameter list of Database1 (DBSync replaces it by the host's lines):
    // the fixed lines plus the server alias, user name and password of the installation.
    static std::vector<std::string> ParametrosProjeto();

    std::unique_ptr<platform::db::Database> Database1;
    platform::ui::LangDispatcher* siLangDispatcher_Main;
    // The grid styles of the common look: sheets "Default" (plain grid views) and
    // "Default2" (banded ones), both captioned "Windows Standard".
    platform::ui::StyleRepository* Main_StyleRepository = nullptr;
    // The grid pack's localizer: active once the translation file was loaded.
    bool cxLocalizerAtivo = false;

    void DataModuleCreate(QObject* Sender);
    void Database1AfterConnect(platform::db::Database& Sender);
    // Makes the company the current company of the database session.
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;
