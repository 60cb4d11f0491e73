// obrix-host: the ERP host stand-in. Opens the database, makes its own session with the ERP's
// settings, leaves the connection hand-over for the plug-ins, loads them from its own folder,
// calls DBSync, offers their windows in its menu (or plays a script of user actions), and at
// the end calls LibExit and unloads them.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSocketNotifier>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/configuracao.h"

#include "erpdb/demo.h"
#include "host/mainwindow.h"
#include "host/plugin.h"
#include "host/script.h"
#include "host/session.h"
#include "platform/ui/application.h"

namespace ui = platform::ui;

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: obrix-host --db DIR [--user NAME] [--demo] [--script FILE|DIR] [--config FILE]\n"
                 "                  [--language 1|2|3] [--company N]\n");
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "obrix-host: %s\n", problem.c_str());
    usage();
    return 2;
}

std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// A whole positive number in [low, high], else nullopt.
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return {};
    const int n = std::stoi(text);
    if (n < low || n > high) return {};
    return n;
}

// Removes the connection hand-over rows when the host ends, on
// every path: a plug-in that never ran its DBSync leaves them behind otherwise.
class HandOverCleanup {
public:
    explicit HandOverCleanup(platform::db::Connection& connection) : connection_(connection) {}
    HandOverCleanup(const HandOverCleanup&) = delete;
    HandOverCleanup& operator=(const HandOverCleanup&) = delete;
    ~HandOverCleanup() {
        try {
            removeHandOver(connection_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "obrix-host: the connection hand-over could not be removed: %s\n", e.what());
        }
    }

private:
    platform::db::Connection& connection_;
};

// SIGINT and SIGTERM end the event loop, so that the host leaves by its ordinary path.
int g_signalPipe[2] = {-1, -1};
bool g_signalled = false;

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

void quitOnSignals(QApplication& app) {
    if (::pipe(g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        std::fprintf(stderr, "obrix-host: ending on a signal\n");
        g_signalled = true;
        QApplication::exit(130);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    std::string dbDir, user, scriptPath, configFile;
    bool demo = false;
    int language = 1, company = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "-h" || a == "--help") {
            usage();
            return 0;
        }
        if (a == "--demo") {
            demo = true;
            continue;
        }
        if (a != "--db" && a != "--user" && a != "--script" && a != "--config" && a != "--language" &&
            a != "--company")
            return usageError("unknown argument '" + a + "'");
        if (!(v = value())) return usageError(a + " needs a value");
        if (a == "--db")
            dbDir = *v;
        else if (a == "--user")
            user = *v;
        else if (a == "--script")
            scriptPath = *v;
        else if (a == "--config")
            configFile = *v;
        else if (a == "--language") {
            const auto n = wholeNumber(*v, 1, 3);
            if (!n) return usageError("--language '" + *v + "': 1 (Portuguese), 2 (Spanish) or 3 (English)");
            language = *n;
        } else {
            const auto n = wholeNumber(*v, 1, 999999);
            if (!n) return usageError("--company '" + *v + "': a company code, a whole number from 1");
            company = *n;
        }
    }
    if (dbDir.empty()) return usageError("--db DIR is required");

    // The installation's settings: the same file for the host and the plug-ins. A file named
    // on purpose (--config, OBRIX_CONFIG) must exist; the default beside the host may not.
    const std::string bin = exeDir();
    bool explicitConfig = !configFile.empty();
    if (configFile.empty()) {
        const char* env = std::getenv("OBRIX_CONFIG");
        explicitConfig = env != nullptr && *env != '\0';
        configFile = explicitConfig ? env : bin + "/obrix.conf";
    }
    if (explicitConfig && !std::filesystem::is_regular_file(configFile)) {
        std::fprintf(stderr, "obrix-host: the configuration file %s does not exist\n", configFile.c_str());
        return 2;
    }
    setenv("OBRIX_CONFIG", configFile.c_str(), 1);
    const Configuracao config = Configuracao::leArquivo(configFile);

    // A script runs headless; without one the windows need a display.
    const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
                           std::getenv("QT_QPA_PLATFORM") == nullptr;
    if (noDisplay) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::application().setTitle("OBRIX");
    quitOnSignals(app);
    if (noDisplay && scriptPath.empty())
        std::fprintf(
            stderr,
            "obrix-host: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the windows "
            "open offscreen and the host waits for a user who cannot see them. Start it where there is "
            "a display, or play a script with --script; Ctrl+C ends it.\n");

    std::optional<Script> script;
    if (!scriptPath.empty()) {
        try {
            script = loadScript(scriptPath);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "obrix-host: %s\n", e.what());
            return 2;
        }
    }

    // The database: with --demo, the demo database is made first when the folder holds none, or
    // made again when an earlier generation did not finish.
    if (demo) {
        const auto state = erpdb::demoFolderState(dbDir);
        if (state == erpdb::DemoFolderState::Empty || state == erpdb::DemoFolderState::Incomplete) {
            try {
                const erpdb::DemoOptions options;
                const auto summary =
                    erpdb::createDemoDatabase(dbDir, options, [](const std::string& message) {
                        std::fprintf(stderr, "obrix-host: %s\n", message.c_str());
                    });
                std::printf("obrix-host: %s\n", erpdb::describeDemo(dbDir, options, summary).c_str());
                std::fflush(stdout);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "obrix-host: the demo database could not be created: %s\n",
                             erpdb::errorWithCause(e).c_str());
                return 2;
            }
        }
    }

    HostSettings settings;
    settings.databaseDir = std::filesystem::absolute(dbDir).string();
    settings.user = erpUserName(!user.empty() ? user : config.valor("USER NAME"));
    if (settings.user.empty()) settings.user = "OBRIX";
    settings.serverName = config.valor("SERVER NAME");
    settings.language = language;
    settings.company = company;

    std::unique_ptr<platform::db::Connection> connection;
    try {
        connection = openHostSession(settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "obrix-host: %s\n", erpdb::errorWithCause(e).c_str());
        return 2;
    }
    const HandOverCleanup cleanup(*connection);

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
        // Each plug-in reads (and deletes) the hand-over in its DBSync: leave it for each one.
        try {
            writeHandOver(*connection, settings);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "obrix-host: %s\n", e.what());
            return 2;
        }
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
        if (script) {
            player = std::make_unique<ScriptPlayer>(std::move(*script), callExport);
            player->beforeForcedExit = [&connection] {
                try {
                    removeHandOver(*connection);
                } catch (...) {
                }
            };
            player->start([&exitCode](int code) {
                exitCode = code;
                QApplication::exit(code);
            });
        }
        const int loop = app.exec();
        if (!player || g_signalled) exitCode = loop;
        player.reset();
        window->free();
    }

    // Each plug-in ends, then what a run stopped midway left of their windows goes (deferred frees,
    // windows still open) while their code is loaded; only then are they unloaded.
    for (auto it = plugins.rbegin(); it != plugins.rend(); ++it)
        (*it)->libExit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<ui::Form>> restantes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::Form*>(w); f != nullptr && f->parentWidget() == nullptr)
            restantes.push_back(f);
    for (const QPointer<ui::Form>& f : restantes)
        if (f) f->free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto it = plugins.rbegin(); it != plugins.rend(); ++it)
        (*it)->unload();
    plugins.clear();
    // Then the hand-over goes (cleanup) and the connection closes, in that order.
    return exitCode;
}
