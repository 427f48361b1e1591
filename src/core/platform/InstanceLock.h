#pragma once
// One running copy of the program per program folder: a lock in the folder
// ("Brivex.lock"), held from the start to the end of the process. The lock is
// the system's file lock on that file, so it ends with the process that holds
// it however that process ends (a crash, a kill): a copy started after the
// holder died takes it over.
#include <QString>

namespace brivex::instancelock {

enum class Result {
    Acquired,    // this process holds the folder's lock (also when it already did)
    HeldByOther, // another running copy holds it
    Unavailable, // the lock file cannot be made (the caller goes on without it)
};

// The name of the lock file in the program folder.
QString fileName();

// Takes the lock of folder; a lock this process holds for another folder is
// let go first.
Result acquire(const QString &folder);

// Lets the lock go (the end of the process does so as well).
void release();

} // namespace brivex::instancelock
