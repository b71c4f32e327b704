#pragma once

class QPrinter;
class QTextDocument;

namespace quelt {

// Prints a document on the printer the printer dialog chose, as one job: laid out
// on the printer's page and written as PDF, then either saved to the file the
// printer prints to, or handed to the print system's queue of that printer.
//
// Failures:
//   484 "No printer is available": no printer was chosen, or it names no queue and
//       no file;
//   482 "The printer refused the job: ...": the file cannot be written, or the
//       print system refuses the job (queue gone, stopped, not accepting jobs),
//       with the print system's own reason.
void printDocument(const QTextDocument &doc, QPrinter *printer);

} // namespace quelt
