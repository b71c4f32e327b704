#pragma once

#include <QString>
#include <QStringList>

// Fails the running test when scripted answers are left over: the test expected a
// box or a dialog that never came. Called as a scripted host goes. A test that has
// already failed keeps its first message; outside a test function the leftover is
// only reported.
void failOnLeftoverAnswers(const QString &what, const QStringList &left);
