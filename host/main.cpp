// obrix-host: the ERP host stand-in. Opens the database, makes its own session with the ERP's
// settings, leaves the connection hand-over for the plug-ins, loads them from its own folder,
// calls DBSync, offers their windows in its menu (or plays a script of user actions), and at
// the end calls LibExit and unloads them.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/mainwindow.h"
#include "host/plugin.h"
#include "host/script.h"
#include "host/session.h"
#include "platform/ui/application.h"

namespace ui = platform::ui;

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: obrix-host --db DIR [--user NAME] [--demo] [--script FILE] [--config FILE]\n"
                 "                  [--language N] [--company N]\n");
}

std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

bool emptyOrMissing(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return true;
    return std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dbDir, user, scriptFile, configFile;
    bool demo = false;
    int language = 1, company = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--db") dbDir = value();
        else if (a == "--user") user = value();
        else if (a == "--demo") demo = true;
        else if (a == "--script") scriptFile = value();
        else if (a == "--config") configFile = value();
        else if (a == "--language") language = std::atoi(value().c_str());
        else if (a == "--company") company = std::atoi(value().c_str());
        else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (dbDir.empty()) {
        usage();
        return 2;
    }

    // The installation's settings: the same file for the host and the plug-ins.
    const std::string bin = exeDir();
    if (configFile.empty()) {
        const char* env = std::getenv("OBRIX_CONFIG");
        configFile = env != nullptr && *env != '\0' ? env : bin + "/obrix.conf";
    }
    setenv("OBRIX_CONFIG", configFile.c_str(), 1);
    const auto config = readConfigFile(configFile);
    auto setting = [&](const char* key) {
        auto it = config.find(key);
        return it == config.end() ? std::string() : it->second;
    };

    if (scriptFile.empty() && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!scriptFile.empty() && std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::application().setTitle("OBRIX");

    std::vector<ScriptStep> steps;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile);
        if (!in) {
            std::fprintf(stderr, "obrix-host: cannot read the script %s\n", scriptFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            steps = parseScript(text.str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "obrix-host: %s: %s\n", scriptFile.c_str(), e.what());
            return 2;
        }
    }

    // The database: the demo database when asked for and the directory is empty.
    if (demo && emptyOrMissing(dbDir)) {
        std::filesystem::create_directories(dbDir);
        const QString tool = QString::fromStdString(bin + "/erpdb-demo");
        if (!QFileInfo::exists(tool)) {
            std::fprintf(stderr, "obrix-host: erpdb-demo not found beside the host\n");
            return 2;
        }
        if (QProcess::execute(tool, {"--db", QString::fromStdString(dbDir)}) != 0) {
            std::fprintf(stderr, "obrix-host: the demo database could not be created\n");
            return 2;
        }
    }

    HostSettings settings;
    settings.databaseDir = std::filesystem::absolute(dbDir).string();
    settings.user = !user.empty() ? user : (!setting("USER NAME").empty() ? setting("USER NAME") : "OBRIX");
    settings.password = setting("PASSWORD");
    settings.serverName = setting("SERVER NAME");
    settings.language = language;
    settings.company = company;

    std::unique_ptr<platform::db::Connection> connection;
    try {
        connection = openHostSession(settings);
        writeHandOver(*connection, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "obrix-host: %s\n", e.what());
        return 2;
    }

    // The plug-ins, from the host's own folder.
    std::vector<std::unique_ptr<PlugIn>> plugins;
    for (const char* name : {"libtaxcalc.so", "libtaxbooks.so"}) {
        const std::string path = bin + "/" + name;
        if (!std::filesystem::exists(path)) continue;
        auto p = std::make_unique<PlugIn>();
        if (!p->load(path)) {
            std::fprintf(stderr, "obrix-host: %s\n", p->error().c_str());
            continue;
        }
        // Each plug-in reads (and deletes) the hand-over in its DBSync: leave it again for the next.
        if (!plugins.empty()) writeHandOver(*connection, settings);
        p->dbSync(connection.get());
        plugins.push_back(std::move(p));
    }
    if (plugins.empty()) {
        std::fprintf(stderr, "obrix-host: no plug-in could be loaded from %s\n", bin.c_str());
        return 2;
    }

    auto callExport = [&plugins](const std::string& name, bool modal) {
        for (auto& p : plugins)
            if (p->callWindow(name, modal)) return true;
        return false;
    };

    std::vector<HostMainWindow::Entry> entries;
    const std::pair<const char*, const char*> windows[] = {
        {"Ex_F_ApuracaoIcmsIPI", "Apuração ICMS e IPI"},
        {"Ex_F_ParametroLivros", "Parâmetros Livros Fiscais"},
    };
    for (const auto& [exportName, caption] : windows) {
        for (auto& p : plugins) {
            if (!p->hasExport(exportName)) continue;
            std::string item = std::string(exportName).substr(5) + "1";
            PlugIn* plugin = p.get();
            std::string e = exportName;
            entries.push_back({item, caption, [plugin, e] { plugin->callWindow(e, true); }});
            break;
        }
    }

    int exitCode = 0;
    {
        auto* window = ui::Form::create<HostMainWindow>(entries);
        window->setSessionText("Banco de dados: " + settings.databaseDir + "    Usuário: " + settings.user +
                             "    Empresa: " + std::to_string(settings.company));
        window->onQuit = [] { QApplication::exit(0); };
        window->show();

        std::unique_ptr<ScriptPlayer> player;
        if (!steps.empty() || !scriptFile.empty()) {
            player = std::make_unique<ScriptPlayer>(std::move(steps), callExport);
            player->start([&exitCode](int code) {
                exitCode = code;
                QApplication::exit(code);
            });
        }
        const int loop = app.exec();
        if (!player) exitCode = loop;
        player.reset();
        window->free();
    }

    for (auto it = plugins.rbegin(); it != plugins.rend(); ++it) (*it)->unload();
    plugins.clear();
    connection.reset();
    return exitCode;
}
