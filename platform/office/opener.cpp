#include "platform/office/opener.h"

#include <filesystem>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace platform::office {

namespace {
FileOpener& current() {
    static FileOpener opener;
    return opener;
}
} // namespace

FileOpener desktopOpener() {
    return [](const std::string& path) {
        if (!QGuiApplication::instance()) return false;
        const QString file = QString::fromStdString(path);
        // The desktop's opener starts even when no program is registered for the type and
        // fails later, out of sight: ask the desktop first whether there is one.
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (!xdgMime.isEmpty()) {
            QProcess query;
            query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                                  QMimeDatabase().mimeTypeForFile(file).name()});
            if (query.waitForFinished(10000) && query.exitStatus() == QProcess::NormalExit &&
                query.exitCode() == 0 && query.readAllStandardOutput().trimmed().isEmpty())
                return false;
        }
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return true;
        // platforms without desktop services (offscreen): the desktop's opener itself
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        return !xdgOpen.isEmpty() && QProcess::startDetached(xdgOpen, {file});
    };
}

void setFileOpener(FileOpener opener) {
    current() = std::move(opener);
}

void openInOfficeProgram(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        throw Error(fmt::format("Arquivo não encontrado: {}.", path));
    FileOpener opener = current() ? current() : desktopOpener();
    if (!opener(path)) throw Error(fmt::format("Nenhum programa instalado para abrir o arquivo {}.", path));
}

} // namespace platform::office
