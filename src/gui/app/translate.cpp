/*
 * Returns the text unchanged, so every caller gets its input back.
 */
#include "app/translate.h"

QString TranslateStr(const QString &text)
{
    return text;
}
