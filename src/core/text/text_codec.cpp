#include "text/text_codec.h"

QString decodeSystemText(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QByteArray encodeSystemText(const QString &text)
{
    return text.toLocal8Bit();
}
