#pragma once

#include <QString>

// Tells the user apart in names that all users of the machine share, such as
// the single-instance server's: the numeric user id on Unix, the user name on
// Windows. Never empty, and the same in every process of the user.
QString userTag();
