#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace quelt {

// One option of a print job as the print system takes it (name, value).
using JobOption = QPair<QByteArray, QByteArray>;

// The options a job on a print queue carries: everything chosen in the printer
// dialog (paper, orientation, copies, collation, sides, colour, page order, and what
// the dialog's page set, pages per sheet and printer properties put on the printer).
QList<JobOption> jobOptions(const QPrinter &printer);

// Prints a document on the printer the printer dialog chose, as one job: laid out
// on the printer's page and written as PDF, then either saved to the file the
// printer prints to, or handed to the print system's queue of that printer with the
// dialog's choices as the job's options.
//
// The pages are laid out and written on a worker thread, on a copy of the document,
// while the window goes on repainting; `window` (the editor window) takes no input
// meanwhile, the program's other windows stay usable. A job that takes longer than
// a second shows a progress box ("Printing page 212 of 3,893") whose Cancel stops
// it: no partial job reaches the queue and no file is written.
//
// Returns "" or, when some characters have no font on this machine and are missing
// from the pages, one line saying which.
//
// Failures:
//   484 "No printer is available": no printer was chosen, or it names no queue and
//       no file;
//   482 "The printer refused the job: ...": the file cannot be written, or the
//       print system refuses the job (queue gone, stopped, not accepting jobs),
//       with the print system's own reason;
//   32755, the cancel condition: the user cancelled the job in the progress box.
QString printDocument(const QTextDocument &doc, QPrinter *printer, QWidget *window = nullptr);

} // namespace quelt
