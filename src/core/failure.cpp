/*
 * Implements the program's failure type and its table of standard texts. A Failure keeps its
 * number, its description and a UTF-8 "number: description" byte string, built once so that what()
 * can return a pointer that stays valid. fail and Failure::cancel both take their text from
 * failureText.
 */
#include "core/failure.h"

#include <QHash>

namespace quelt {

// m_what reads m_description, which is already set because members initialise in declaration
// order; number 53 with "File not found" gives "53: File not found".
Failure::Failure(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QByteArray::number(number) + ": " + m_description.toUtf8())
{
}

Failure Failure::cancel()
{
    return Failure(err::Cancel, failureText(err::Cancel));
}

QString failureText(int number)
{
    static const QHash<int, QString> texts = {
        {err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")},
        {err::Overflow, QStringLiteral("Overflow")},
        {err::TypeMismatch, QStringLiteral("Type mismatch")},
        {err::FileNotFound, QStringLiteral("File not found")},
        {err::BadFileMode, QStringLiteral("Bad file mode")},
        {err::FileAlreadyOpen, QStringLiteral("File already open")},
        {err::DeviceIO, QStringLiteral("Device I/O error")},
        {err::DiskFull, QStringLiteral("Disk full")},
        {err::BadFileName, QStringLiteral("Bad file name")},
        {err::PermissionDenied, QStringLiteral("Permission denied")},
        {err::PathFileAccess, QStringLiteral("Path/File access error")},
        {err::PathNotFound, QStringLiteral("Path not found")},
        {err::InvalidFileFormat, QStringLiteral("Invalid file format")},
        {err::PropertyNotFound, QStringLiteral("Data value named not found")},
        {err::InvalidPropertyValue, QStringLiteral("Invalid property value")},
        {err::CannotSizeWindow, QStringLiteral("A form can't be moved or sized while minimized or maximized")},
        {err::InvalidPicture, QStringLiteral("Invalid picture")},
        {err::PrinterError, QStringLiteral("Printer error")},
        {err::NoPrinter, QStringLiteral("No printer is available")},
        {err::ElementNotFound, QStringLiteral("Element not found")},
        {err::Cancel, QStringLiteral("Cancel was selected.")},
    };
    // QHash::value gives an empty QString for a number not in the table, such as any of the mail
    // numbers.
    return texts.value(number);
}

void fail(int number)
{
    throw Failure(number, failureText(number));
}

} // namespace quelt
