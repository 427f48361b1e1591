#include "editor/UndoStore.h"

#include "foundation/Helpers.h"
#include "platform/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace brivex {

namespace {

std::atomic<int> g_listNumber{0};

const QString kListPrefix = QStringLiteral("brivex-undo-");
const QString kListSuffix = QStringLiteral(".lst");
const QString kLockSuffix = QStringLiteral(".lock");

// The names CreateTempFileName gives.
bool isSnapshotName(const QString &fileName) {
    static const QRegularExpression re(QStringLiteral("^bb[0-9A-F]{4}\\.tmp$"));
    return re.match(fileName).hasMatch();
}

bool ownedByUser(const QFileInfo &info) {
#ifdef Q_OS_UNIX
    return info.ownerId() == uint(::getuid());
#else
    Q_UNUSED(info);
    return true;
#endif
}

} // namespace

UndoStore::UndoStore(int maxSlots) : m_maxSlots(std::max(2, maxSlots)) {}

UndoStore::~UndoStore() { clear(); }

QString UndoStore::file(int n) const {
    return n >= 1 && n <= count() ? m_slots[size_t(n - 1)].path : QString();
}

int UndoStore::position(int n) const {
    return n >= 1 && n <= count() ? m_slots[size_t(n - 1)].caret : 0;
}

bool UndoStore::usable(int n) const { return !file(n).isEmpty(); }

bool UndoStore::isLive(quint64 currentRevision) const {
    return !(m_shownKnown && currentRevision == m_shownRevision);
}

int UndoStore::usableAtOrBelow(int n) const {
    for (int i = std::min(n, count()); i >= 1; --i)
        if (usable(i))
            return i;
    return 0;
}

int UndoStore::usableAtOrAbove(int n) const {
    for (int i = std::max(n, 1); i <= count(); ++i)
        if (usable(i))
            return i;
    return 0;
}

bool UndoStore::canUndo(quint64 currentRevision) const {
    return isLive(currentRevision) ? usableAtOrBelow(m_index) != 0
                                   : usableAtOrBelow(m_index - 1) != 0;
}

bool UndoStore::canRedo(quint64 currentRevision) const {
    return !isLive(currentRevision) && usableAtOrAbove(m_index + 1) != 0;
}

void UndoStore::deleteFile(const QString &path) {
    if (!path.isEmpty())
        QFile::remove(path); // a file that stays is left without notice
}

void UndoStore::listFile(const QString &path) {
    if (!m_list) {
        const QString base = QFileInfo(path).absolutePath() + QLatin1Char('/') + kListPrefix +
                             QString::number(QCoreApplication::applicationPid()) +
                             QLatin1Char('-') + QString::number(++g_listNumber);
        auto lock = std::make_unique<QLockFile>(base + kListSuffix + kLockSuffix);
        lock->setStaleLockTime(0); // held as long as this run goes on
        if (!lock->tryLock(0))
            return;
        auto list = std::make_unique<QFile>(base + kListSuffix);
        if (!list->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        m_lock = std::move(lock);
        m_list = std::move(list);
    }
    m_list->write(QFile::encodeName(path) + '\n');
    m_list->flush();
}

void UndoStore::dropAfterIndex() {
    if (m_index >= count())
        return;
    for (int i = m_index + 1; i <= count(); ++i)
        deleteFile(m_slots[size_t(i - 1)].path);
    m_slots.resize(size_t(m_index));
    m_capacity = m_index + 10;
}

bool UndoStore::addSlot(const UndoDocument &doc) {
    if (count() >= m_maxSlots) {
        // The counter is full: the oldest slot goes, never the newest.
        deleteFile(m_slots.front().path);
        m_slots.pop_front();
        m_index = std::max(0, m_index - 1);
    }
    if (count() % 10 == 0)
        m_capacity = std::max(m_capacity, count() + 10);
    Slot s;
    s.caret = doc.caret();
    QString path;
    if (CreateTempFileName(path)) {
        listFile(path);
        const QByteArray bytes = doc.save();
        if (writeFileSafely(path, bytes)) {
            s.path = path;
            m_bytesWritten += bytes.size();
        } else {
            deleteFile(path); // an empty or partial file is never loaded
        }
    }
    m_slots.push_back(s);
    m_index = count();
    m_shownKnown = true;
    m_shownRevision = doc.revision();
    return !s.path.isEmpty();
}

void UndoStore::backup(const UndoDocument &doc) {
    const bool live = isLive(doc.revision());
    dropAfterIndex();
    if (live)
        addSlot(doc);
}

bool UndoStore::load(const UndoDocument &doc, int n) {
    QFile f(file(n));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    doc.restore(bytes, position(n));
    m_index = n;
    m_shownKnown = true;
    m_shownRevision = doc.revision();
    return true;
}

bool UndoStore::undo(const UndoDocument &doc) {
    if (!canUndo(doc.revision()))
        return false;
    if (isLive(doc.revision())) {
        // The shown state is stored first, so redo can come back to it; if
        // it cannot be stored, the undo does not take place.
        dropAfterIndex();
        if (!addSlot(doc)) {
            m_slots.pop_back();
            m_index = count();
            m_shownKnown = false;
            return false;
        }
    }
    for (int n = usableAtOrBelow(m_index - 1); n != 0; n = usableAtOrBelow(n - 1)) {
        if (load(doc, n))
            return true;
        m_slots[size_t(n - 1)].path.clear(); // vanished or unreadable: passed over from now on
    }
    return false;
}

bool UndoStore::redo(const UndoDocument &doc) {
    if (!canRedo(doc.revision()))
        return false;
    for (int n = usableAtOrAbove(m_index + 1); n != 0; n = usableAtOrAbove(n + 1)) {
        if (load(doc, n))
            return true;
        m_slots[size_t(n - 1)].path.clear();
    }
    return false;
}

void UndoStore::clear() {
    for (const Slot &s : m_slots)
        deleteFile(s.path);
    m_slots.clear();
    m_index = 0;
    m_capacity = 10;
    m_shownKnown = false;
    if (m_list) {
        m_list->close();
        m_list->remove();
        m_list.reset();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

int UndoStore::removeLeftovers(const QString &folder) {
    int removed = 0;
    const QDir dir(folder);
    const QStringList lists = dir.entryList({kListPrefix + QStringLiteral("*") + kListSuffix},
                                            QDir::Files | QDir::Hidden);
    for (const QString &name : lists) {
        const QString listPath = dir.filePath(name);
        const QFileInfo listInfo(listPath);
        if (!ownedByUser(listInfo))
            continue;
        QLockFile lock(listPath + kLockSuffix);
        lock.setStaleLockTime(0);
        // A lock that is held belongs to a run still going; the lock of a run
        // that has ended is taken over here.
        if (!lock.tryLock(0))
            continue;
        QFile list(listPath);
        if (list.open(QIODevice::ReadOnly)) {
            while (!list.atEnd()) {
                const QString path = QFile::decodeName(list.readLine().trimmed());
                const QFileInfo info(path);
                if (path.isEmpty() || !isSnapshotName(info.fileName()) ||
                    info.absolutePath() != listInfo.absolutePath() || !info.isFile() ||
                    !ownedByUser(info))
                    continue;
                if (QFile::remove(path))
                    ++removed;
            }
            list.close();
        }
        QFile::remove(listPath);
        lock.unlock();
    }
    return removed;
}

} // namespace brivex
