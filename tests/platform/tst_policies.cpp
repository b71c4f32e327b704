/*
 * Tests the policies that run a list of Step callables: resumeNext, endSilently, stepRetry with
 * its Abort/Retry/Ignore box, and runUnhandled. Steps come from Run, which logs each call and
 * makes its failing steps call fail until a shared count runs out. Boxes are answered by
 * ScriptedPrompts, whose shown list records each box so its title, text and style can be checked.
 */
#include "core/failure.h"
#include "platform/policies.h"
#include "scriptedprompts.h"

#include <QTest>

using namespace quelt;

// Lets MsgResult be held in a QVariant, which QTest needs for the QList<MsgResult> column of
// stepRetry_data.
Q_DECLARE_METATYPE(quelt::MsgResult)

// Three steps; the middle one fails `failures` times (with `number`), the others
// never. Each run of a step is logged.
struct Run {
    QStringList log;
    // One count is shared by every failing step of this Run and by all reruns of it: with 2, a
    // retried step fails twice and then succeeds.
    int failuresLeft = 0;
    int number = err::FileNotFound;

    // The returned Step captures this, so the Run must outlive every policy call that runs it. The
    // name is logged before the failure, so a failing run still shows in the log.
    Step step(const QString &name, bool failing)
    {
        return [this, name, failing] {
            log << name;
            if (failing && failuresLeft > 0) {
                --failuresLeft;
                fail(number);
            }
        };
    }
};

class TestPolicies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resumeNextSkipsOnlyTheFailingStep()
    {
        Run run;
        run.failuresLeft = 1;
        // resumeNext goes on past the failure of b and runs b only once, so nothing is retried.
        resumeNext({run.step("a", false), run.step("b", true), run.step("c", false)});
        QCOMPARE(run.log, (QStringList{"a", "b", "c"}));
    }

    void endSilentlyStopsAtTheFirstFailure()
    {
        Run run;
        run.failuresLeft = 1;
        // false reports that a step failed, and c after it never runs.
        QVERIFY(!endSilently({run.step("a", false), run.step("b", true), run.step("c", false)}));
        QCOMPARE(run.log, (QStringList{"a", "b"}));
        Run clean;
        QVERIFY(endSilently({clean.step("a", false), clean.step("b", false)}));
        QCOMPARE(clean.log, (QStringList{"a", "b"}));
    }

    void stepRetry_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("cancelRule");
        QTest::addColumn<QList<MsgResult>>("answers");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("outcome");

        // Enums travel as ints through the table and are cast back in stepRetry. The number 53 is
        // err::FileNotFound, as the text checked in errorTitleBoxNamesTheFailureInItsTitle shows.
        const int ends = int(CancelRule::EndsCommand);
        const int shows = int(CancelRule::IsFailure);
        const int completed = int(StepRetryOutcome::Completed);
        const int aborted = int(StepRetryOutcome::Aborted);
        const int cancelled = int(StepRetryOutcome::Cancelled);
        QTest::newRow("no failure") << 53 << 0 << ends << QList<MsgResult>{} << QStringList{"a", "b", "c"} << 0 << completed;
        QTest::newRow("abort ends") << 53 << 1 << ends << QList<MsgResult>{MsgResult::Abort} << QStringList{"a", "b"} << 1 << aborted;
        QTest::newRow("ignore goes on") << 53 << 1 << ends << QList<MsgResult>{MsgResult::Ignore} << QStringList{"a", "b", "c"} << 1 << completed;
        // Retry reruns the failing step, which logs b again; with one failure left, the second run
        // succeeds and c follows.
        QTest::newRow("retry succeeds") << 53 << 1 << ends << QList<MsgResult>{MsgResult::Retry} << QStringList{"a", "b", "b", "c"} << 1 << completed;
        QTest::newRow("retry fails again, then abort")
            << 53 << 2 << ends << QList<MsgResult>{MsgResult::Retry, MsgResult::Abort} << QStringList{"a", "b", "b"} << 2 << aborted;
        // Closing the box answers Cancel, which ends the steps like Abort.
        QTest::newRow("box closed counts as abort") << 53 << 1 << ends << QList<MsgResult>{MsgResult::Cancel} << QStringList{"a", "b"} << 1 << aborted;
        // Under EndsCommand a Cancel failure ends the steps with no box and reports Cancelled;
        // under IsFailure it is shown and answered like any other failure.
        QTest::newRow("cancel ends silently") << int(err::Cancel) << 1 << ends << QList<MsgResult>{} << QStringList{"a", "b"} << 0 << cancelled;
        QTest::newRow("cancel shown without exemption")
            << int(err::Cancel) << 1 << shows << QList<MsgResult>{MsgResult::Ignore} << QStringList{"a", "b", "c"} << 1 << completed;
    }

    void stepRetry()
    {
        QFETCH(int, number);
        QFETCH(int, failures);
        QFETCH(int, cancelRule);
        QFETCH(QList<MsgResult>, answers);
        QFETCH(QStringList, expectedLog);
        QFETCH(int, boxes);
        QFETCH(int, outcome);

        // Answers are queued in order, one for each box shown; a row with more boxes than answers
        // would have no reply queued.
        ScriptedPrompts prompts;
        for (MsgResult answer : answers)
            prompts.answer(answer);
        Run run;
        run.failuresLeft = failures;
        run.number = number;
        const StepRetryOutcome result = quelt::stepRetry(prompts, CancelRule(cancelRule),
                                                         {run.step("a", false), run.step("b", true), run.step("c", false)});
        QCOMPARE(run.log, expectedLog);
        QCOMPARE(int(result), outcome);
        QCOMPARE(prompts.shown.size(), boxes);
        // The default box has the failure number as its title and failureText as its text.
        for (const auto &box : prompts.shown) {
            QCOMPARE(box.style, MsgStyle::CriticalAbortRetryIgnore);
            QCOMPARE(box.title, QString::number(number));
            QCOMPARE(box.text, failureText(number));
        }
    }

    void errorTitleBoxNamesTheFailureInItsTitle()
    {
        ScriptedPrompts prompts;
        prompts.answer(MsgResult::Ignore);
        Run run;
        run.failuresLeft = 1;
        run.number = err::FileNotFound;
        // RetryBox::ErrorTitle moves the failure text into the title and puts the number followed
        // by the text in the body.
        const StepRetryOutcome result = quelt::stepRetry(prompts, CancelRule::EndsCommand, RetryBox::ErrorTitle,
                                                         {run.step("a", true), run.step("b", false)});
        QCOMPARE(int(result), int(StepRetryOutcome::Completed));
        QCOMPARE(run.log, QStringList({"a", "b"}));
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.at(0).title, QStringLiteral("ERROR:  File not found"));
        QCOMPARE(prompts.shown.at(0).text, QStringLiteral("53 File not found"));
        QCOMPARE(prompts.shown.at(0).style, MsgStyle::CriticalAbortRetryIgnore);
    }

    void unhandledFailureIsShownAndSwallowed()
    {
        ScriptedPrompts prompts;
        prompts.answer(MsgResult::Ok);
        bool rest = false;
        // runUnhandled must catch the failure and show it in one box, so no exception leaves the
        // call.
        QVERIFY_THROWS_NO_EXCEPTION(runUnhandled(prompts, [&rest] {
            fail(err::PathFileAccess);
            rest = true;
        }));
        QVERIFY(!rest); // the handler ends at the failure
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY(prompts.shown[0].text.contains("75"));
        QVERIFY(prompts.shown[0].text.contains("Path/File access error"));
        QCOMPARE(prompts.shown[0].title, QStringLiteral("QueltEditor"));

        // Any other exception is caught the same way rather than reaching the event loop.
        prompts.answer(MsgResult::Ok);
        // An exception that is not a Failure is shown too, with its message in the box text.
        QVERIFY_THROWS_NO_EXCEPTION(runUnhandled(prompts, [] { throw std::runtime_error("boom"); }));
        QCOMPARE(prompts.shown.size(), 2);
        QVERIFY(prompts.shown[1].text.contains("boom"));
    }
};

// Only a core application is created, which is enough because these tests make no widgets.
QTEST_GUILESS_MAIN(TestPolicies)
#include "tst_policies.moc"
