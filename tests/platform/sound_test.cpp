// The wave sound: the bundled chime reaches the playing state on a real
// sound device (CI starts PulseAudio with a null sink, scripts/start-sound.sh);
// files that cannot be played give the beep.
#include "TestEnv.h"
#include "foundation/SystemReport.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Sound.h"

#include <QFile>
#include <QFileInfo>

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
