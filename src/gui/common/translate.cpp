#include "gui/common/translate.h"

QString TranslateStr(const QString &text)
{
    return text;
}
