// Start-up time: from launching Brivex to its main window shown, against a
// bare Qt window started the same way in the same run. Both run under the
// offscreen platform; with BRIVEX_QUIT_WHEN_SHOWN each prints "shown" once
// its window is shown and then ends itself. The time is taken at that line. Brivex starts in a
// fresh program and config folder that a first launch has filled, so every timed launch is an
// ordinary (not a first) start. A second program folder holds the same files
// with a Brivex.ini grown to 10 MB ("Indexp2=500" and 500 legacy sections of
// 200 keys each): its start is compared with the ordinary one.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

QTemporaryDir *g_home = nullptr;
QTemporaryDir *g_largeHome = nullptr;
QTemporaryDir *g_config = nullptr;
QTemporaryDir *g_runtime = nullptr;

// Launches exe and returns the seconds until it reports its window shown
// (a line on its standard output), or -1 when it did not start and end
// cleanly. Also waits for the process to end.
double launch(const char *exe, const QTemporaryDir *home = g_home) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("BRIVEX_HOME=", 0) == 0 || s.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            s.rfind("QT_QPA_PLATFORM=", 0) == 0 || s.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("BRIVEX_QUIT_WHEN_SHOWN=1");
    env.push_back("BRIVEX_HOME=" + home->path().toStdString());
    env.push_back("XDG_CONFIG_HOME=" + g_config->path().toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + g_runtime->path().toStdString());
    std::vector<char *> envp;
    for (auto &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe), nullptr};

    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    double shownAt = -1;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        out.append(buf, size_t(n));
        if (shownAt < 0 && out.find("shown\n") != std::string::npos)
            shownAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return shownAt;
}

void BM_StartBrivex(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BRIVEX_EXE);
        if (s < 0)
            st.SkipWithError("brivex did not start and end cleanly");
        st.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartBrivex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartBrivexWith10MBDataFile(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BRIVEX_EXE, g_largeHome);
        if (s < 0)
            st.SkipWithError("brivex did not start and end cleanly");
        st.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartBrivexWith10MBDataFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The files of the first start, with Brivex.ini grown to about 10 MB.
void makeLargeHome() {
    const QDir from(g_home->path());
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(g_largeHome->path()).filePath(name));
    QFile f(QDir(g_largeHome->path()).filePath(QStringLiteral("Brivex.ini")));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    f.close();
    bytes.replace("Indexp2=1", "Indexp2=500");
    bytes.reserve(11 * 1024 * 1024);
    const QByteArray filler(80, 'x');
    for (int n = 1; n <= 500; ++n) {
        bytes += "[Einstellungen" + QByteArray::number(n) +
                 "]\r\nPreise2=" + QByteArray::number(n) + ".00 EUR\r\n";
        for (int k = 0; k < 200; ++k)
            bytes += "Wert" + QByteArray::number(k) + "=" + filler + "\r\n";
    }
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void BM_StartBareWindow(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BARE_WINDOW_EXE);
        if (s < 0)
            st.SkipWithError("the bare window did not start and end cleanly");
        st.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home, largeHome, config, runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    g_home = &home;
    g_largeHome = &largeHome;
    g_config = &config;
    g_runtime = &runtime;
    launch(BRIVEX_EXE); // first start: writes the settings files and the store
    makeLargeHome();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio, from interleaved launches so both see the same machine load.
    std::vector<double> app, bare, large;
    for (int i = 0; i < 15; ++i) {
        app.push_back(launch(BRIVEX_EXE));
        bare.push_back(launch(BARE_WINDOW_EXE));
        large.push_back(launch(BRIVEX_EXE, g_largeHome));
    }
    const double a = median(app), b = median(bare), l = median(large);
    std::printf("start-up median: brivex %.1f ms, bare window %.1f ms, ratio %.2f\n", a * 1000,
                b * 1000, b > 0 ? a / b : 0.0);
    // The start-up waits on purpose for its 100 ms one-shot timer between
    // the two stages; the second figure leaves that wait out.
    const double work = std::max(0.0, a - 0.100);
    std::printf("without the 100 ms start-up timer: brivex %.1f ms, ratio %.2f\n", work * 1000,
                b > 0 ? work / b : 0.0);
    std::printf("with a 10 MB Brivex.ini: brivex %.1f ms, %.2f times the ordinary start\n",
                l * 1000, a > 0 ? l / a : 0.0);
    return 0;
}
