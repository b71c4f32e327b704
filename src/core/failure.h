#pragma once

#include <QString>
#include <exception>

namespace quelt {

// The one failure model of the program, below everything that fails: the document
// files of the RTF codec and the adapters of platform number their failures here.

// Stable failure numbers the editor shows to the user (the number is the message
// box title of the step-retry policy, so they must not change).
namespace err {
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIO = 57;
inline constexpr int DiskFull = 61;
inline constexpr int BadFileName = 64;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int CannotSizeWindow = 384; // a minimised or maximised window cannot be sized
inline constexpr int InvalidPicture = 481;
inline constexpr int PrinterError = 482; // the printer or the print system refused the job
inline constexpr int NoPrinter = 484;    // no printer chosen, or none set up
inline constexpr int InvalidFileFormat = 321;
inline constexpr int ElementNotFound = 35601;    // no item of that key in a collection
inline constexpr int PropertyNotFound = 327; // a settings bag has no value of that name
inline constexpr int Cancel = 32755;         // the user cancelled a common dialog
// The mail session's failures (platform/mailsession.h says when each is raised).
inline constexpr int MailHandOverFailed = 32002;
inline constexpr int MailLoginFailed = 32003;
inline constexpr int MailDialogOnly = 32009;
inline constexpr int MailTooLong = 32012;
inline constexpr int MailNotSignedOn = 32053;
} // namespace err

// The one failure type of the program: a number and a description.
class Failure : public std::exception {
public:
    Failure(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    bool isCancel() const noexcept { return m_number == err::Cancel; }
    const char *what() const noexcept override { return m_what.constData(); }

    static Failure cancel();

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// The standard text of a failure number, "" when the number has none.
QString failureText(int number);

// Throws the failure of that number with its standard text.
[[noreturn]] void fail(int number);

} // namespace quelt
