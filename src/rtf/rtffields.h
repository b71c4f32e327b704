#pragma once

#include <QString>

namespace quelt::rtf {

// The target of a HYPERLINK field instruction (`HYPERLINK "url" \l "mark"`), with
// the bookmark as a fragment; empty for any other field.
QString hyperlinkTarget(const QString &instruction);

// The instruction text that hyperlinkTarget() reads back as `target`.
QString hyperlinkInstruction(const QString &target);

} // namespace quelt::rtf
