// Start-up time: from launching Brivex to its main window shown, against a
// bare Qt window started and ended the same way in the same run. Both run
// under the offscreen platform; each launch ends itself once its window is
// shown (BRIVEX_QUIT_WHEN_SHOWN). Brivex starts in a fresh program and config
// folder that a first launch has filled, so every timed launch is an
// ordinary (not a first) start.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

QTemporaryDir *g_home = nullptr;
QTemporaryDir *g_config = nullptr;

double launch(const char *exe) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("BRIVEX_HOME=", 0) == 0 || s.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            s.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("BRIVEX_QUIT_WHEN_SHOWN=1");
    env.push_back("BRIVEX_HOME=" + g_home->path().toStdString());
    env.push_back("XDG_CONFIG_HOME=" + g_config->path().toStdString());
    std::vector<char *> envp;
    for (auto &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe), nullptr};

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_StartBrivex(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BRIVEX_EXE);
        if (s < 0) st.SkipWithError("brivex did not start and end cleanly");
        st.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartBrivex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartBareWindow(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BARE_WINDOW_EXE);
        if (s < 0) st.SkipWithError("the bare window did not start and end cleanly");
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
    QTemporaryDir home, config;
    g_home = &home;
    g_config = &config;
    launch(BRIVEX_EXE); // first start: writes the settings files and the store

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio, from interleaved launches so both see the same machine load.
    std::vector<double> app, bare;
    for (int i = 0; i < 15; ++i) {
        app.push_back(launch(BRIVEX_EXE));
        bare.push_back(launch(BARE_WINDOW_EXE));
    }
    const double a = median(app), b = median(bare);
    std::printf("start-up median: brivex %.1f ms, bare window %.1f ms, ratio %.2f\n", a * 1000, b * 1000,
                b > 0 ? a / b : 0.0);
    return 0;
}
