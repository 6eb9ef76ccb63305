#include "core/search/search_folding.h"

#include <array>
#include <memory>
#include <mutex>

namespace {

// Letters with a stroke have no decomposition; they fold by hand.
char16_t strokeFree(char16_t c)
{
    switch (c) {
    case u'ø':
        return u'o';
    case u'ł':
        return u'l';
    case u'đ':
        return u'd';
    case u'ı':
        return u'i';
    case u'ħ':
        return u'h';
    default:
        return c;
    }
}

char16_t baseLetter(char16_t c)
{
    // A canonical decomposition starts with the base letter; it may itself
    // decompose again (ǖ: ü and a macron).
    for (int depth = 0; depth < 4; ++depth) {
        const QChar ch(c);
        if (ch.decompositionTag() != QChar::Canonical)
            break;
        const QString d = ch.decomposition();
        if (d.isEmpty() || d[0].isSurrogate())
            break;
        c = d[0].unicode();
    }
    return c;
}

// 0: the character is dropped (a combining accent). NUL never reaches a
// search: it ends a note's text when the file is read.
using FoldTable = std::array<char16_t, 0x10000>;

const FoldTable &foldTable()
{
    static std::unique_ptr<FoldTable> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = std::make_unique<FoldTable>();
        for (unsigned u = 0; u < 0x10000; ++u) {
            const char16_t c = char16_t(u);
            const QChar ch(c);
            if (ch.isSurrogate()) {
                (*table)[u] = c;
                continue;
            }
            if (ch.category() == QChar::Mark_NonSpacing && u != 0) {
                (*table)[u] = 0;
                continue;
            }
            char16_t f = baseLetter(c);
            f = QChar(f).toCaseFolded().unicode();
            f = strokeFree(baseLetter(f));
            (*table)[u] = f == 0 ? c : f;
        }
        (*table)[0] = 0;
    });
    return *table;
}

} // namespace

QString foldForSearch(QStringView text, QList<qsizetype> *origin)
{
    const FoldTable &table = foldTable();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char16_t *src = text.utf16();
    qsizetype n = 0;
    bool dropped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t f = table[src[i]];
        if (f == 0) {
            if (!dropped && origin) {
                origin->resize(n);
                for (qsizetype k = 0; k < n; ++k)
                    (*origin)[k] = k;
            }
            dropped = true;
            continue;
        }
        if (dropped && origin)
            origin->append(i);
        dst[n++] = f;
    }
    out.truncate(n);
    if (origin) {
        if (dropped)
            origin->append(text.size());
        else
            origin->clear();
    }
    return out;
}
