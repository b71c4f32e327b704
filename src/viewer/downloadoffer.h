#pragma once

class QWebEnginePage;

namespace quelt {

class DialogHost;

// Offers every download the page starts for saving, through a save dialog on
// `dialogs` that proposes the download's own file name. Cancelling the dialog
// cancels the download. Nothing downloaded is ever opened or run: the file is
// only written where the user chose.
void offerDownloads(QWebEnginePage *page, DialogHost *dialogs);

} // namespace quelt
