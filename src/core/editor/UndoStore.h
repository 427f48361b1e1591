#pragma once
// The undo store of the main editor: whole-document snapshots (RTF) in
// temporary files, one file per slot, each with the caret position it was
// taken at.
//
// Slots are numbered from 1. count() slots are in use; index() is the slot
// the editor showed last (the newest after a snapshot, the one loaded after
// an undo or redo). The store knows whether the editor still shows that
// slot by the document's revision: any change of text or format after it
// makes the editor's state "live", a state no slot holds yet.
//
//  * backup(): called before every change of the document. Stores the live
//    state as a new slot (the newer slots after index() are dropped first,
//    with their files). When the editor still shows slot index() nothing new
//    is stored.
//  * undo(): goes back exactly one change. A live state is stored first, so
//    redo can come back to it; the tip could not be stored -> nothing is
//    undone, the shown text is never lost.
//  * redo(): forward exactly one slot; nothing while the editor shows a
//    live state (the newer slots belong to an older branch).
//  * A slot whose file could not be written is kept as counted but never
//    loaded: undo and redo pass over it.
//  * The file of a backup() may be written by a writer thread of the
//    store's own (setWriteInBackground): until it is written, its slot is
//    loaded from the bytes kept in memory.
//  * At most maxSlots slots: past it the oldest slot is dropped and its file
//    deleted.
//
// The snapshot files are kept in a folder of the store's own in the
// temporary folder ("brivex-undo-folder-" and six random characters, made
// for the user only, 0700), so that no name a snapshot needs can be taken
// beforehand by another user of a shared temporary folder. In it, a list
// file of the snapshots ("snapshots.lst", created exclusively, the user's
// only) is the folder's mark: the store holds a lock on it (flock) as long
// as the run goes on, so that removeLeftovers() can delete what a run that
// ended without clearing its store left behind, and nothing of a copy still
// running. clear() removes the folder with the files; the next snapshot
// makes a new one.
//
// When a snapshot cannot be stored (the temporary folder is full, missing,
// not writable, or every snapshot name is taken) the store says so once, in
// German and naming the folder, through the notice callback; typing goes on.
//
// Widget-free: the editor is reached through UndoDocument.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace brivex {

// What the store needs of the document it keeps.
struct UndoDocument {
    std::function<QByteArray()> save;  // the whole document as RTF
    std::function<int()> caret;        // the selection start
    std::function<quint64()> revision; // changes with any change of text or format
    // Replaces the document and puts the caret there (nothing selected).
    std::function<void(const QByteArray &rtf, int caret)> restore;
};

class UndoStore {
  public:
    static constexpr int MaxSlots = 32767;
    explicit UndoStore(int maxSlots = MaxSlots);
    ~UndoStore(); // deletes every snapshot file
    UndoStore(const UndoStore &) = delete;
    UndoStore &operator=(const UndoStore &) = delete;

    void backup(const UndoDocument &doc);
    // True when the document was replaced.
    bool undo(const UndoDocument &doc);
    bool redo(const UndoDocument &doc);
    // Deletes every snapshot file and empties the store.
    void clear();

    // With `written` set, backup() hands the writing of its file to a
    // writer thread of the store's own and returns at once: the keys never
    // wait for the disk; so are the files of discarded slots deleted there.
    // With `schedule` set too, the thread waits for startWrites() with what
    // it is given; `schedule` is called whenever something waits, and the
    // owner calls startWrites() soon (the editor: once the key's drawing is
    // done, so that the writing does not take the key's time). `written` is
    // called on the thread after each file; the owner then calls
    // collectWrites() on its own thread. Until its file is written a slot is
    // loaded from the bytes kept in memory. Without `written` (the default)
    // backup() writes at once.
    void setWriteInBackground(std::function<void()> written, std::function<void()> schedule = {});
    // Lets the writer thread go on with what waits for it.
    void startWrites();
    // Takes in what the writer thread has done, without waiting: a file that
    // could not be written leaves its slot without a file, as in backup().
    void collectWrites();
    // Waits until every file handed to the writer thread is written, then
    // collectWrites().
    void finishWrite();
    // Runs on the writer thread before each file is written (tests hold the
    // writer back with it).
    void setBeforeEachWrite(std::function<void()> hook);

    // Called once, with a German sentence naming the temporary folder, the
    // first time a snapshot cannot be stored.
    void setNotice(std::function<void(const QString &text)> notice) {
        m_notice = std::move(notice);
    }

    // Whether an undo / redo would change the document now.
    bool canUndo(quint64 currentRevision) const;
    bool canRedo(quint64 currentRevision) const;
    // True when the document has changed since the slot it showed last.
    bool isLive(quint64 currentRevision) const;

    int count() const { return int(m_slots.size()); }
    int index() const { return m_index; }
    // Room of the slot lists, grown by 10 whenever a slot is added at a
    // multiple of 10.
    int capacity() const { return m_capacity; }
    // Slot n (1..count()): its file ("" when it has none) and caret.
    QString file(int n) const;
    int position(int n) const;
    bool usable(int n) const;
    // Bytes of snapshot files written since the store was made.
    qint64 bytesWritten() const;

    // Deletes the snapshot files that runs of this program left in folder
    // without clearing their stores: the folders of this version (their
    // mark, and the folder when nothing else is in it) and the list files of
    // earlier versions, which kept their snapshots in folder itself. The
    // files of a run still going are left alone, and so is any folder that
    // is not the user's only or lacks the mark. Returns the number deleted.
    static int removeLeftovers(const QString &folder);

  private:
    struct Slot {
        QString path; // "" = no usable file
        int caret = 0;
        // The bytes of a file the writer thread has not written yet.
        QByteArray pending;
        quint64 job = 0; // its number for the writer thread (0: none)
    };
    class Writer;
    // Stores the document as slot index()+1 (dropping the oldest slot at the
    // limit); index() follows. False when its file could not be written.
    // mayWait: the file may be left to the writer thread.
    bool addSlot(const UndoDocument &doc, bool mayWait = false);
    // finishWrite() for the const members that look at the files.
    void settle() const { const_cast<UndoStore *>(this)->finishWrite(); }
    void dropAfterIndex();
    void deleteFile(const QString &path);
    // Deletes the slot's file; a write of it still waiting is not done.
    void dropFile(const Slot &s);
    void listFile(const QString &path);
    // Makes this run's folder and its mark (errno tells why not).
    bool openFolder();
    // Lets go of the mark; with `remove` deletes it and the folder (when
    // the snapshots in it are gone).
    void closeList(bool remove);
    // A snapshot could not be stored; errnoValue tells why.
    void stopped(int errnoValue);
    // Highest usable slot <= n, lowest usable slot >= n (0 = none).
    int usableAtOrBelow(int n) const;
    int usableAtOrAbove(int n) const;
    bool load(const UndoDocument &doc, int n);

    std::deque<Slot> m_slots;
    int m_index = 0;
    int m_capacity = 0;
    int m_maxSlots;
    bool m_shownKnown = false; // the editor showed slot m_index at m_shownRevision
    quint64 m_shownRevision = 0;
    qint64 m_bytesWritten = 0;
    // This run's folder and its list of snapshot files, open and locked
    // while m_listFd >= 0.
    QString m_folder;
    int m_listFd = -1;
    QString m_listPath;
    std::function<void(const QString &)> m_notice;
    std::unique_ptr<Writer> m_writer; // set by setWriteInBackground
    std::function<void()> m_schedule;
    quint64 m_lastJob = 0;
    bool m_noticeGiven = false;
    QElapsedTimer m_noNameSince; // the last search found every snapshot name taken
};

} // namespace brivex
