/*
 * The real user id as decimal text: uid 1000 gives "1000".
 */
#include "platform/system/user_tag.h"

#include <unistd.h>

QString userTag()
{
    return QString::number(::getuid());
}
