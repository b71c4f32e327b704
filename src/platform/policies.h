#pragma once

#include <functional>
#include <initializer_list>

namespace quelt {

class Prompts;

using Step = std::function<void()>;

// Runs every step; a failing step is skipped and nothing is shown.
void resumeNext(std::initializer_list<Step> steps);

// Runs the steps until one fails; the rest are skipped and nothing is shown.
// Returns true when every step ran.
bool endSilently(std::initializer_list<Step> steps);

enum class CancelRule {
    EndsCommand, // the dialog cancel condition ends the command silently
    IsFailure,   // the cancel condition is shown like any other failure
};

enum class StepRetryOutcome { Completed, Aborted, Cancelled };

// How the Abort / Retry / Ignore box words a failure.
enum class RetryBox {
    NumberAsTitle, // title: the number; message: the description
    ErrorTitle,    // title: "ERROR:  " and the description; message: the number, a blank, the description
};

// Runs the steps; a failing step shows the Abort / Retry / Ignore box (critical
// icon, the failure's text as message, its number as title). Abort ends, Retry runs
// the step again, Ignore goes on with the next.
StepRetryOutcome stepRetry(Prompts &prompts, CancelRule cancelRule, std::initializer_list<Step> steps);
// The same, with the box worded as `box` says.
StepRetryOutcome stepRetry(Prompts &prompts, CancelRule cancelRule, RetryBox box, std::initializer_list<Step> steps);

// The handling for handlers with no policy of their own: a failure is shown in a
// message box with its number and text and the program goes on. Any other C++
// exception is shown the same way; nothing escapes into the event loop.
void runUnhandled(Prompts &prompts, const std::function<void()> &handler);

} // namespace quelt
