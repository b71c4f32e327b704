/*
 * Decides which of a page's downloads reach a Save dialog, and follows each saved download to its
 * end. The constructor listens to the page profile's download requests. The viewer reports what
 * the user does through `userNavigates`, `userActed`, `mainFrameRequest` and `navigationEnded`.
 * These keep two pieces of state: the addresses of the user's current navigation and a timer since
 * the user's last unused action. `requested` checks that state through `startedByUser`, and
 * `offer` then asks for a target. `follow` reports progress, completion or failure through the
 * status sink.
 */
#include "viewer/downloadoffer.h"

#include "platform/commondialog.h"
#include "platform/policies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace quelt {

namespace {

QUrl comparable(const QUrl &url)
{
    return url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments | QUrl::RemoveFragment);
}

} // namespace

DownloadOffer::DownloadOffer(QWebEnginePage *page, DialogHost *dialogs, StatusSink status)
    : QObject(page), m_dialogs(dialogs), m_status(std::move(status))
{
    // The page's profile is its own (browsercontrol.cpp), so every request it asks
    // about comes from this page. A request left unanswered is cancelled by the engine.
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *download) {
        // Only a request still waiting for an answer goes on to the checks.
        if (download->state() == QWebEngineDownloadRequest::DownloadRequested)
            requested(download);
    });
}

// Starts a fresh list holding only this address, replacing any earlier navigation.
void DownloadOffer::userNavigates(const QUrl &url) { m_navigation = {comparable(url)}; }

void DownloadOffer::userActed() { m_action.start(); }

// Redirects extend the list, so a download at the end of a redirect chain still counts. A direct
// request for the first address keeps the list, and a request for any other address drops it.
void DownloadOffer::mainFrameRequest(const QUrl &url, bool redirect)
{
    if (m_navigation.isEmpty())
        return;
    if (redirect)
        m_navigation.append(comparable(url));
    else if (comparable(url) != m_navigation.constFirst())
        m_navigation.clear(); // another navigation took the place of the user's
}

void DownloadOffer::navigationEnded() { m_navigation.clear(); }

// Each allowance is used up once it matches: a navigation match clears the list, and an action
// match invalidates the timer. With a click at 0 s, a download at 3 s passes; a second download at
// 4 s is refused. A navigation match is tested first, so it leaves a pending click unspent.
bool DownloadOffer::startedByUser(const QUrl &url)
{
    if (m_navigation.contains(comparable(url))) {
        m_navigation.clear();
        return true;
    }
    if (m_action.isValid() && !m_action.hasExpired(kActionSpanMs)) {
        m_action.invalidate();
        return true;
    }
    return false;
}

void DownloadOffer::requested(QWebEngineDownloadRequest *download)
{
    const QString name = download->downloadFileName();
    // `m_dialogOpen` is tested first, so a request arriving while the Save dialog is open is
    // refused without using up the user's navigation or click.
    if (m_dialogOpen || !startedByUser(download->url())) {
        download->cancel();
        m_status(QStringLiteral("Refused a download the page started by itself: %1").arg(name));
        return;
    }
    m_dialogOpen = true;
    offer(download);
    m_dialogOpen = false;
}

void DownloadOffer::offer(QWebEngineDownloadRequest *download)
{
    CommonDialog saver(m_dialogs);
    saver.DialogTitle = QStringLiteral("Save As");
    // The profile's download folder when there is one, else the user's home.
    const QDir folder(download->downloadDirectory());
    saver.FileName = (folder.exists() ? folder : QDir::home()).filePath(download->downloadFileName());
    saver.Flags = cdl::OverwritePrompt;
    saver.CancelError = true;
    // Cancel, or a dialog that cannot be shown, leaves the download unaccepted.
    if (!endSilently({[&saver] { saver.ShowSave(); }})) {
        download->cancel();
        return;
    }
    // The chosen path is split into folder and file name because the request takes them
    // separately.
    const QFileInfo target(saver.FileName);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // Connects to the download's signals before accepting it, so its progress and end are
    // reported.
    follow(download);
    download->accept();
}

void DownloadOffer::follow(QWebEngineDownloadRequest *download)
{
    const auto progress = [this, download] {
        const QLocale locale;
        const qint64 total = download->totalBytes();
        const QString received = locale.formattedDataSize(download->receivedBytes());
        // When the total is unknown (0 or less), the "of" part is left out.
        m_status(total > 0 ? QStringLiteral("Downloading %1: %2 of %3")
                                 .arg(download->downloadFileName(), received, locale.formattedDataSize(total))
                           : QStringLiteral("Downloading %1: %2").arg(download->downloadFileName(), received));
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, progress);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        // The path is built from the folder and name that `offer` set.
        const QString path = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadCompleted: {
            // Saved as data: no one may run it from where it lies.
            QFile::setPermissions(path, QFile::permissions(path) & ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup
                                                                     | QFile::ExeOther));
            m_status(QStringLiteral("Download finished: %1").arg(path));
            break;
        }
        case QWebEngineDownloadRequest::DownloadCancelled:
            m_status(QStringLiteral("Download cancelled: %1").arg(download->downloadFileName()));
            break;
        // Covers an interrupted download and any other finished state, with the engine's reason.
        default:
            m_status(QStringLiteral("Download of %1 failed: %2")
                         .arg(download->downloadFileName(), download->interruptReasonString()));
            break;
        }
    });
}

} // namespace quelt
