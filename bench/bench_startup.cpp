// Start-up time: from launching Brivex to the first painted frame of its main
// window, against a bare Qt window (bench_bare_window) started the same way in
// the same run, plus the 100 ms one-shot timer that Brivex's start-up waits
// for between its two stages. Both start as on the user's desktop: under
// LANG=de_DE.UTF-8 (BRIVEX_BENCH_LANG gives another), on the desktop of
// DISPLAY with its window manager and session bus when one is given, else on
// an X server of their own (Xvfb on a free display) with a session bus of
// their own (dbus-daemon), where windows really paint; the first lines say
// which. With BRIVEX_FIRST_PAINT set each
// prints the monotonic time of its first painted frame and, after a short idle
// moment, its resident memory, and then ends itself. Brivex starts in a fresh
// program and config folder that a first launch has filled, so every timed
// launch is an ordinary (not a first) start. A second program folder holds the
// same files with a Brivex.ini grown to 10 MB ("Indexp2=500" and 500 legacy
// sections of 200 keys each): its start is compared with the ordinary one.
// With BRIVEX_BENCH_SHOP=DIR a third program folder holds the same files with
// the data files of DIR (a shop's price lists and appointments, made by
// bench/make_shop_data.sh): its start gets its own cost and memory against
// the bare window of the same rounds, and its steps.
// Both programs also print their start-up marks (StartupMarks.h); the median
// time between each mark and the next is printed after the ratios.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

QTemporaryDir *g_home = nullptr;
QTemporaryDir *g_largeHome = nullptr;
QTemporaryDir *g_shopHome = nullptr; // nullptr without BRIVEX_BENCH_SHOP
QTemporaryDir *g_config = nullptr;
QTemporaryDir *g_runtime = nullptr;

std::string g_display;
std::string g_lang;
std::string g_bus; // the session bus's address, "" for none

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Start {
    double seconds = -1; // to the first painted frame; -1 when it failed
    long rssKb = -1;     // idle resident memory after that frame
    // The start-up marks in the order printed, in seconds after the launch;
    // the first painted frame ends them as "first_paint".
    std::vector<std::pair<std::string, double>> marks;
};

// A pipe, and spawn actions that make its writing end the child's standard
// output and send its standard error to /dev/null; false without a pipe.
// The caller destroys the actions and closes both ends.
bool outputToPipe(int fds[2], posix_spawn_file_actions_t &actions) {
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    return true;
}

// Launches exe and returns the seconds until its first painted frame and its
// idle resident memory as it reports them, or seconds -1 when it did not start
// and end cleanly. Also waits for the process to end.
Start launch(const char *exe, const QTemporaryDir *home = g_home) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("BRIVEX_HOME=", 0) == 0 || s.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            s.rfind("XDG_CACHE_HOME=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            s.rfind("XDG_RUNTIME_DIR=", 0) == 0 || s.rfind("DISPLAY=", 0) == 0 ||
            s.rfind("WAYLAND_DISPLAY=", 0) == 0 || s.rfind("LANG=", 0) == 0 ||
            s.rfind("LC_ALL=", 0) == 0 || s.rfind("LANGUAGE=", 0) == 0 ||
            s.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + g_display);
    env.push_back("LANG=" + g_lang);
    if (!g_bus.empty())
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + g_bus);
    env.push_back("BRIVEX_FIRST_PAINT=1");
    env.push_back("BRIVEX_HOME=" + home->path().toStdString());
    env.push_back("XDG_CONFIG_HOME=" + g_config->path().toStdString());
    // The icon cache goes with the settings: a fresh settings folder is a
    // first start in every respect.
    env.push_back("XDG_CACHE_HOME=" + g_config->path().toStdString() + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + g_runtime->path().toStdString());
    std::vector<char *> envp;
    for (auto &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe), nullptr};

    int fds[2];
    posix_spawn_file_actions_t actions;
    if (!outputToPipe(fds, actions))
        return {};

    const long long t0 = monotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Start r;
    if (const auto at = out.find("painted "); at != std::string::npos)
        r.seconds = double(std::atoll(out.c_str() + at + 8) - t0) / 1e9;
    if (const auto at = out.find("rss "); at != std::string::npos)
        r.rssKb = std::atol(out.c_str() + at + 4);
    for (std::size_t at = 0; (at = out.find("mark ", at)) != std::string::npos;) {
        if (at > 0 && out[at - 1] != '\n') {
            at += 5;
            continue;
        }
        const std::size_t nameEnd = out.find(' ', at + 5);
        if (nameEnd == std::string::npos)
            break;
        r.marks.emplace_back(out.substr(at + 5, nameEnd - at - 5),
                             double(std::atoll(out.c_str() + nameEnd + 1) - t0) / 1e9);
        at = nameEnd;
    }
    if (r.seconds >= 0)
        r.marks.emplace_back("first_paint", r.seconds);
    return r;
}

// An X server of the benchmark's own on the first free display from :77 on.
pid_t startXvfb() {
    for (int d = 77; d < 200; ++d) {
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(d);
        const std::string lock = "/tmp/.X" + std::to_string(d) + "-lock";
        struct stat st {};
        if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0)
            continue;
        const std::string disp = ":" + std::to_string(d);
        char *argv[] = {const_cast<char *>("Xvfb"),         const_cast<char *>(disp.c_str()),
                        const_cast<char *>("-screen"),      const_cast<char *>("0"),
                        const_cast<char *>("1280x1024x24"), const_cast<char *>("-nolisten"),
                        const_cast<char *>("tcp"),          nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return 0;
        for (int i = 0; i < 200 && stat(sock.c_str(), &st) != 0; ++i)
            usleep(20000);
        if (stat(sock.c_str(), &st) != 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            continue;
        }
        g_display = disp;
        return pid;
    }
    return 0;
}

// A session bus of the benchmark's own, for its own X server: its address
// (and the daemon's pid in pid), or "" when dbus-daemon cannot be started.
std::string startSessionBus(pid_t &pid) {
    pid = 0;
    int fds[2];
    posix_spawn_file_actions_t actions;
    if (!outputToPipe(fds, actions))
        return {};
    char *argv[] = {const_cast<char *>("dbus-daemon"), const_cast<char *>("--session"),
                    const_cast<char *>("--nofork"), const_cast<char *>("--print-address=1"),
                    nullptr};
    const int rc = posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        pid = 0;
        return {};
    }
    std::string address;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        address += c;
    close(fds[0]);
    return address;
}

void BM_StartBrivex(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BRIVEX_EXE).seconds;
        if (s < 0)
            st.SkipWithError("brivex did not start and end cleanly");
        st.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartBrivex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartBrivexWith10MBDataFile(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BRIVEX_EXE, g_largeHome).seconds;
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

// The files of the first start with the shop's data files of dir.
void makeShopHome(const QString &dir) {
    const QDir from(g_home->path()), shop(dir), to(g_shopHome->path());
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), to.filePath(name));
    for (const QString &name : shop.entryList(QDir::Files)) {
        QFile::remove(to.filePath(name));
        QFile::copy(shop.filePath(name), to.filePath(name));
    }
}

void BM_StartBareWindow(benchmark::State &st) {
    for (auto _ : st) {
        const double s = launch(BARE_WINDOW_EXE).seconds;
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

// The median time of each step between two consecutive marks over the
// launches, in the order the steps first appear, from the launch itself.
void printPhases(const char *program, const std::vector<Start> &starts) {
    std::vector<std::pair<std::string, std::vector<double>>> phases;
    for (const Start &s : starts) {
        std::string from = "launch";
        double at = 0;
        for (const auto &[name, t] : s.marks) {
            const std::string step = from + " -> " + name;
            auto it = std::find_if(phases.begin(), phases.end(),
                                   [&](const auto &p) { return p.first == step; });
            if (it == phases.end())
                it = phases.insert(phases.end(), {step, {}});
            it->second.push_back(t - at);
            from = name;
            at = t;
        }
    }
    std::printf("%s by step, median of %zu launches:\n", program, starts.size());
    for (const auto &[step, times] : phases)
        std::printf("  %-46s %7.1f ms\n", step.c_str(), median(times) * 1000);
}

} // namespace

int main(int argc, char **argv) {
    const char *lang = std::getenv("BRIVEX_BENCH_LANG");
    g_lang = lang && *lang ? lang : "de_DE.UTF-8";
    // The desktop the user has, when there is one: its window manager and its
    // session bus take part in every start as they do for the user.
    const char *display = std::getenv("DISPLAY");
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    pid_t xvfb = 0, busDaemon = 0;
    if (display && *display) {
        g_display = display;
        g_bus = bus ? bus : "";
    } else {
        xvfb = startXvfb();
        if (!xvfb) {
            std::fprintf(stderr, "no X server: Xvfb could not be started\n");
            return 1;
        }
        g_bus = startSessionBus(busDaemon);
    }
    std::printf("desktop %s (%s), session bus %s, LANG=%s%s\n", g_display.c_str(),
                xvfb ? "an X server of its own, no window manager" : "given by DISPLAY",
                g_bus.empty() ? "none" : (busDaemon ? "of its own" : "given"), g_lang.c_str(),
                std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ? ", accessibility always on" : "");
    QTemporaryDir home, largeHome, shopHome, config, runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    g_home = &home;
    g_largeHome = &largeHome;
    g_config = &config;
    g_runtime = &runtime;
    launch(BRIVEX_EXE); // first start: writes the settings files and the store
    makeLargeHome();
    const QString shopData = qEnvironmentVariable("BRIVEX_BENCH_SHOP");
    if (!shopData.isEmpty()) {
        g_shopHome = &shopHome;
        makeShopHome(shopData);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratios, from interleaved launches so both see the same machine load.
    std::vector<double> app, bare, large, appRss, bareRss, shopOwn, shopRss;
    std::vector<Start> appStarts, bareStarts, shopStarts;
    for (int i = 0; i < 15; ++i) {
        const Start a = launch(BRIVEX_EXE), b = launch(BARE_WINDOW_EXE),
                    l = launch(BRIVEX_EXE, g_largeHome);
        if (g_shopHome) {
            const Start s = launch(BRIVEX_EXE, g_shopHome);
            shopStarts.push_back(s);
            shopOwn.push_back(s.seconds - b.seconds - 0.100);
            shopRss.push_back(b.rssKb > 0 ? double(s.rssKb) / double(b.rssKb) : 0.0);
        }
        appStarts.push_back(a);
        bareStarts.push_back(b);
        app.push_back(a.seconds);
        bare.push_back(b.seconds);
        large.push_back(l.seconds);
        appRss.push_back(double(a.rssKb));
        bareRss.push_back(double(b.rssKb));
    }
    for (const pid_t pid : {xvfb, busDaemon})
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }

    const double a = median(app), b = median(bare), l = median(large);
    // The start-up waits on purpose for its 100 ms one-shot timer between the
    // two stages: the yardstick is the bare window plus that wait.
    const double yard = b + 0.100;
    std::printf("first painted frame, median of 15: brivex %.1f ms, bare window %.1f ms, "
                "bare + 100 ms timer %.1f ms\n",
                a * 1000, b * 1000, yard * 1000);
    std::printf("own cost (brivex - bare - 100 ms timer) %.1f ms (goal at most 15); "
                "ratio brivex / (bare + 100 ms) %.2f; brivex / bare %.2f\n",
                (a - yard) * 1000, a / yard, b > 0 ? a / b : 0.0);
    const double ra = median(appRss), rb = median(bareRss);
    std::printf("idle resident memory after the first frame: brivex %.0f kB, bare window %.0f kB, "
                "ratio %.3f (goal at most 1.5)\n",
                ra, rb, rb > 0 ? ra / rb : 0.0);
    std::printf("with a 10 MB Brivex.ini: brivex %.1f ms, %.2f times the ordinary start\n",
                l * 1000, a > 0 ? l / a : 0.0);
    if (g_shopHome)
        std::printf("with the shop's data of %s: own cost (brivex - bare - 100 ms timer), "
                    "median of the pairs %.1f ms; idle memory / bare window's, median of the "
                    "pairs %.3f\n",
                    qPrintable(shopData), median(shopOwn) * 1000, median(shopRss));
    printPhases("brivex", appStarts);
    if (g_shopHome)
        printPhases("brivex with the shop's data", shopStarts);
    printPhases("bare window", bareStarts);
    return 0;
}
