#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quelt {

// The desktop's mail program: the default handler of mailto: addresses that the
// XDG MIME applications settings name for x-scheme-handler/mailto (mimeapps.list
// and the installed .desktop files, as every desktop reads them).
struct MailProgram {
    QString desktopId; // "org.example.Mail.desktop"
    QString name;      // as the desktop shows it
};

std::optional<MailProgram> defaultMailProgram();

// The longest mailto: address that can be handed over: the program receives it as
// one command-line argument, which Linux limits to 128 KiB with its closing NUL.
inline constexpr qsizetype kLongestHandOver = 128 * 1024 - 1;

// Starts the desktop's mail program on the address, directly from its .desktop
// entry (never through a shell). Returns "" once it has started, otherwise why it
// could not be started.
QString startMailProgram(const QByteArray &mailtoUri);

} // namespace quelt
