/*
 * Runs command steps under different failure policies. Each step goes through attempt, which turns
 * a Failure, bad_alloc or other std::exception into an optional Failure. resumeNext ignores it,
 * endSilently stops at the first one, stepRetry asks the user through Prompts, and runUnhandled
 * logs it and shows it. Exceptions outside these kinds are not caught by attempt.
 */
#include "platform/policies.h"

#include "core/failure.h"
#include "platform/prompts.h"

#include <QDebug>

#include <optional>

namespace quelt {

namespace {

// Runs one step and turns whatever it throws into a Failure.
std::optional<Failure> attempt(const Step &step)
{
    try {
        step();
        return std::nullopt;
    } catch (const Failure &failure) {
        return failure;
    } catch (const std::bad_alloc &) {
        // bad_alloc derives from std::exception, so it must be caught first or it would be
        // reported as an invalid procedure call.
        return Failure(7, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        return Failure(err::InvalidProcedureCall, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

void resumeNext(std::initializer_list<Step> steps)
{
    // The outcome is dropped, so every step runs whatever the earlier ones threw.
    for (const Step &step : steps)
        attempt(step);
}

bool endSilently(std::initializer_list<Step> steps)
{
    for (const Step &step : steps) {
        if (attempt(step))
            return false;
    }
    return true;
}

StepRetryOutcome stepRetry(Prompts &prompts, CancelRule cancelRule, std::initializer_list<Step> steps)
{
    // The overload without a RetryBox puts the number in the title.
    return stepRetry(prompts, cancelRule, RetryBox::NumberAsTitle, steps);
}

StepRetryOutcome stepRetry(Prompts &prompts, CancelRule cancelRule, RetryBox box, std::initializer_list<Step> steps)
{
    for (const Step &step : steps) {
        // Each step repeats while the answer is Retry. For example, a step that fails, gets Retry,
        // fails again and gets Ignore moves on to the next step.
        for (;;) {
            const std::optional<Failure> failure = attempt(step);
            if (!failure)
                break;
            // Under IsFailure a cancel falls through and is shown in the box like any other
            // failure.
            if (failure->isCancel() && cancelRule == CancelRule::EndsCommand)
                return StepRetryOutcome::Cancelled;
            const QString number = QString::number(failure->number());
            const MsgResult answer =
                box == RetryBox::NumberAsTitle
                    ? prompts.msgBox(failure->description(), MsgStyle::CriticalAbortRetryIgnore, number)
                    : prompts.msgBox(number + QLatin1Char(' ') + failure->description(),
                                     MsgStyle::CriticalAbortRetryIgnore,
                                     QStringLiteral("ERROR:  ") + failure->description());
            if (answer == MsgResult::Retry)
                continue;
            if (answer == MsgResult::Ignore)
                break;
            return StepRetryOutcome::Aborted; // Abort, or the box closed
        }
    }
    return StepRetryOutcome::Completed;
}

void runUnhandled(Prompts &prompts, const std::function<void()> &handler)
{
    const std::optional<Failure> failure = attempt(handler);
    if (!failure)
        return;
    qWarning().noquote() << "Unhandled failure" << failure->number() << failure->description();
    // msgBox may itself throw, and the catch-all keeps that from reaching the caller.
    try {
        prompts.msgBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(failure->number()).arg(failure->description()),
                       MsgStyle::ExclamationOk);
    } catch (...) {
        // Showing the failure failed too; the program goes on regardless.
    }
}

} // namespace quelt
