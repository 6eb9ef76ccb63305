#pragma once

#include <array>

// The prefixes that make a token a link, in the order the markup passes visit
// them. Row 0 is the mail marker: its tokens are links only when they pass
// isMailAddress, never merely by beginning with "@". Every other row is a
// scheme and, for some, a host prefix whose links open with that row's scheme
// ("www.x" opens as "http://www.x"). Matching is case-sensitive.
struct UrlPrefix
{
    const char *scheme;
    const char *host; // nullptr when the row has none
};

inline constexpr std::array<UrlPrefix, 11> UrlPrefixes { {
    { "@", nullptr },
    { "http://", "www." },
    { "https://", nullptr },
    { "ftp://", "ftp." },
    { "file://", nullptr },
    { "news://", nullptr },
    { "nntp://", nullptr },
    { "gopher://", "gopher." },
    { "telnet://", nullptr },
    { "wais://", nullptr },
    { "irc://", "irc." },
} };

// Index of the mail marker row.
inline constexpr int MailPrefixRow = 0;
