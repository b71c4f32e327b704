#include "viewer/downloadoffer.h"

#include "platform/commondialog.h"
#include "platform/policies.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace quelt {

namespace {

void offer(QWebEngineDownloadRequest *download, DialogHost *dialogs)
{
    CommonDialog saver(dialogs);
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
    const QFileInfo target(saver.FileName);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}

} // namespace

void offerDownloads(QWebEnginePage *page, DialogHost *dialogs)
{
    // The profile may serve other pages; each answers only for its own downloads.
    // A request left unanswered is cancelled by the engine.
    QObject::connect(page->profile(), &QWebEngineProfile::downloadRequested, page,
                     [page, dialogs](QWebEngineDownloadRequest *download) {
                         if (download->page() == page && download->state() == QWebEngineDownloadRequest::DownloadRequested)
                             offer(download, dialogs);
                     });
}

} // namespace quelt
