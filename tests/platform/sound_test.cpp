// The wave sound: the bundled chime reaches the playing state on a real
// sound device (CI starts PulseAudio with a null sink, scripts/start-sound.sh);
// files that cannot be played give the beep.
#include "TestEnv.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brivex {
namespace {

class SoundTest : public test::BrivexTest {
  protected:
    void TearDown() override { sound::StopWaveFile(); }
    QString chime() const { return resourceFolder() + QStringLiteral("/MEDIA/Chimes.wav"); }
};

TEST_F(SoundTest, BundledChimePlaysOnTheSoundDevice) {
    if (!SoundCardPresent())
        GTEST_SKIP() << "no sound device (scripts/start-sound.sh starts one)";
    ASSERT_TRUE(QFile::exists(chime()));
    sound::PlayWaveFile(chime());
    EXPECT_TRUE(sound::waitUntilPlaying(5000));
    EXPECT_EQ(sound::currentFile(), chime());
    EXPECT_EQ(dlg::beepCount(), 0);

    // One sound at a time: the next one replaces it.
    sound::PlayWaveFile(chime());
    EXPECT_TRUE(sound::waitUntilPlaying(5000));
    sound::StopWaveFile();
    EXPECT_FALSE(sound::isPlaying());
    EXPECT_TRUE(sound::currentFile().isEmpty());
}

// The sound server lists the program as "Brivex", not under the audio
// library's own client name; a program Brivex starts afterwards (the help
// viewer) is not named so.
TEST_F(SoundTest, TheSoundServerNamesTheClientAfterTheProgram) {
    if (!SoundCardPresent())
        GTEST_SKIP() << "no sound device (scripts/start-sound.sh starts one)";
    if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        GTEST_SKIP() << "no pactl";
    sound::PlayWaveFile(chime());
    ASSERT_TRUE(sound::waitUntilPlaying(5000));
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("clients")});
    ASSERT_TRUE(pactl.waitForFinished(10000));
    const QString clients = QString::fromUtf8(pactl.readAllStandardOutput());
    const QString pid =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    QString ours;
    for (const QString &client : clients.split(QStringLiteral("Client #")))
        if (client.contains(pid))
            ours = client;
    ASSERT_FALSE(ours.isEmpty()) << clients.toStdString();
    EXPECT_TRUE(ours.contains(QStringLiteral("application.name = \"Brivex\"")))
        << ours.toStdString();
    QProcess child;
    child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("env")});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_FALSE(child.readAllStandardOutput().contains("PULSE_PROP_OVERRIDE"));
}

TEST_F(SoundTest, FilesThatCannotBePlayedBeep) {
    const QString text = env.file(QStringLiteral("kein.wav"));
    test::writeBytes(text, "kein Klang");
    const QString odd = env.file(QStringLiteral("x.wav alias sound\" & echo y"));
    const QString cases[] = {env.file(QStringLiteral("fehlt.wav")), text, odd, env.home(),
                             QString()};
    int beeps = 0;
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        sound::PlayWaveFile(path);
        EXPECT_EQ(dlg::beepCount(), ++beeps);
        EXPECT_FALSE(sound::isPlaying());
    }
}

} // namespace
} // namespace brivex
