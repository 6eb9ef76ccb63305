#pragma once

// Keeps the process's memory out of core dumps from now on, for as long as
// it lives: a crash while a password or an unlocked note is in memory must
// not write them to disk. Called before the first secret is read (the tool
// before it reads a password, the program before a lock dialog asks for
// one). It cannot be undone, and need not be: a dump of this process would
// be a copy of the user's notes.
//
// On Linux the core size limit goes to 0, soft and hard, and the process is
// marked not dumpable (which also keeps other processes of the user from
// reading its memory through ptrace or /proc). Elsewhere in POSIX only the
// limit. On Windows nothing: no core files are written there. True when
// everything asked of the system was granted.
bool keepSecretsOutOfCoreDumps();
