#pragma once
// A bench's own program, config and cache folders, so that no bench reads or
// writes the user's: BRIVEX_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME point
// at fresh temporary folders while it lives.
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

struct BenchFolders {
    QTemporaryDir home, config;
    BenchFolders() {
        qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (config.path() + QStringLiteral("/cache")).toLocal8Bit());
    }
};
