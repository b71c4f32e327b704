/*
 * Supplies the application title to prompt boxes given no title.
 */
#include "platform/prompts.h"

namespace quelt {

QString effectiveTitle(const QString &title)
{
    return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}

} // namespace quelt
