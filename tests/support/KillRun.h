#pragma once
// A run of a helper program (see KillHelper.h) in the test's own program
// and config folders, from a test.
#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

namespace brivex::test {

struct HelperOutcome {
    int exitCode = -1;
    QString out;
    // N of the "count N" the helper said, -1 when it said none.
    int count() const {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("count (\\d+)")).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// A helper process is to run offscreen, BRIVEX_HOME and XDG_CONFIG_HOME
// being env's folders.
inline void prepareHelper(QProcess &p, const TempHome &env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("BRIVEX_HOME"), env.home());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), env.config());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
}

// Runs exe with args in env's folders (see prepareHelper) and waits for its
// end (at most a minute).
inline HelperOutcome runHelper(const QString &exe, const QStringList &args, const TempHome &env) {
    QProcess p;
    prepareHelper(p, env);
    p.start(exe, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace brivex::test
