#pragma once

#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>

class DesignHost;
class TileStore;

// One load of a design file into a tile store: the file-to-store step. It
// reads the file in one pass and makes each tile as soon as its lines are
// read, yielding to the event loop once per tile so that painting and input
// go on; the tiles stay hidden until all of them are revealed at the end.
// Whatever runs in such a yield and clears the canvas (the clear button,
// another load, the end of the program) first stops the load through abort();
// the load then returns at once without touching anything.
class DesignLoad
{
public:
    // The file's path, and its name as the list shows it (for the messages).
    DesignLoad(TileStore &store, DesignHost &host, const QString &path, const QString &fileName);

    void run();
    void abort();

    // The warning about material pictures that could not be read: at most
    // a few of them, each with its reason, then how many more.
    static QString unreadableWarning(const QList<QPair<QString, QString>> &pictures);

private:
    // Closes the file and removes what the load had built.
    void dismantle();
    bool yieldAndContinue();
    QImage pictureFor(const QString &path);
    void fail(const QString &why);

    TileStore &m_store;
    DesignHost &m_host;
    QString m_fileName;
    QFile m_file;
    // One decode per picture: by the path as written, and by the file it
    // resolves to, so that many spellings of one file cost one decode.
    struct Decoded
    {
        QImage image;
        QString why;
    };
    QHash<QString, QImage> m_byPath;
    QHash<QString, Decoded> m_byFile;
    QList<QPair<QString, QString>> m_unreadable; // path, reason
    bool m_aborted = false;
};
