#include "viewer/frmbrowser.h"

#include "platform/policies.h"
#include "viewer/browsercontrol.h"

#include <QLineEdit>

namespace quelt {

void frmBrowser::mnuOpen_Click()
{
    // The chosen path goes to the control and to the address box as the dialog
    // returned it. Cancel ends the command silently; any other failure offers
    // Abort, Retry and Ignore.
    stepRetry(m_host.prompts(), CancelRule::EndsCommand, RetryBox::ErrorTitle,
              {
                  [this] { Opener.DialogTitle = QStringLiteral("Browse for offline web pages"); },
                  [this] { Opener.Filter = QStringLiteral("WebPages|*.htm; *.html"); },
                  [this] { Opener.ShowOpen(); },
                  [this] { WebBrowser->Navigate(Opener.FileName); },
                  [this] { txtURL->setText(Opener.FileName); },
              });
}

} // namespace quelt
