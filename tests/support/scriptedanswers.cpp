/*
 * Builds one message counting and listing the leftover answers, then fails the current test with
 * it, or only warns when no test function runs or one has already failed.
 */
#include "scriptedanswers.h"

#include <QTest>

void failOnLeftoverAnswers(const QString &what, const QStringList &left)
{
    if (left.isEmpty())
        return;
    const QString message = QStringLiteral("%1 scripted %2 answer(s) never used: %3")
                                .arg(left.size())
                                .arg(what, left.join(QStringLiteral(", ")));
    if (!QTest::currentTestFunction() || QTest::currentTestFailed()) {
        qWarning("%s", qPrintable(message));
        return;
    }
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}
