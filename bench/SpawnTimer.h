#pragma once
// Times whole processes for the benchmarks that set a program of ours
// against another one: each round starts the program with posix_spawn (so
// the start does not copy the big benchmark process first, as QProcess's
// fork would), throws its output away and waits for it.
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace brivex::bench {

// Seconds of one run of `program` with `args`, or -1 when it cannot be run
// or fails (the benchmark is then skipped with an error).
inline double spawnSeconds(benchmark::State &state, const QString &program,
                           const QStringList &args) {
    if (program.isEmpty()) {
        state.SkipWithError("program not found");
        return -1;
    }
    QList<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &a : args)
        argBytes << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    qint64 ns = 0;
    bool ok = true;
    for (auto _ : state) {
        t.start();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ok = false;
            break;
        }
        ns += t.nsecsElapsed();
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) {
        state.SkipWithError("the program failed");
        return -1;
    }
    return double(ns) / 1e9 / double(state.iterations());
}

} // namespace brivex::bench
