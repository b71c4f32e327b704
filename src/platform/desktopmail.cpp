#include "platform/desktopmail.h"

#include <gio/gio.h>

namespace quelt {

namespace {

// GLib objects released when they go out of scope.
struct AppInfoRef {
    GAppInfo *info = g_app_info_get_default_for_uri_scheme("mailto");
    ~AppInfoRef()
    {
        if (info)
            g_object_unref(info);
    }
};

} // namespace

std::optional<MailProgram> defaultMailProgram()
{
    const AppInfoRef app;
    if (!app.info)
        return std::nullopt;
    return MailProgram{QString::fromUtf8(g_app_info_get_id(app.info)),
                       QString::fromUtf8(g_app_info_get_display_name(app.info))};
}

QString startMailProgram(const QByteArray &mailtoUri)
{
    const AppInfoRef app;
    if (!app.info)
        return QStringLiteral("no mail program is set up");
    // The program's Exec line is split into arguments by the .desktop rules and
    // the address is passed as one of them; nothing goes through a shell.
    GList uris{};
    uris.data = const_cast<char *>(mailtoUri.constData());
    GError *error = nullptr;
    if (!g_app_info_launch_uris(app.info, &uris, nullptr, &error)) {
        const QString reason = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown reason");
        g_clear_error(&error);
        return reason;
    }
    return {};
}

} // namespace quelt
