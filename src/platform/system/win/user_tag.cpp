/*
 * The USERNAME environment value, or the fixed word user when it is unset.
 */
#include "platform/system/user_tag.h"

QString userTag()
{
    const QString user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? QStringLiteral("user") : user;
}
