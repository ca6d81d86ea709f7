#pragma once

#include "movie/swfclip.h"
#include "movie/swfinterpreter.h"
#include "movie/swfmovie.h"

#include <QPointF>
#include <QSet>
#include <QStringList>

#include <deque>
#include <memory>

// A command the movie sent through a "FSCommand:" URL.
struct SwfCommand
{
    QString command;
    QString arguments;
};

// Plays a parsed movie without any widget: the main timeline and the sprites
// placed on it advance one frame per advance() call, the display lists follow
// the place and remove tags, frame actions and button actions run through the
// interpreter, and the commands the movie sends are collected for the caller.
// Time is the caller's: it calls advance() at the frame rate, or as fast as it
// likes in tests and tools.
class SwfPlayer : public SwfHost
{
public:
    explicit SwfPlayer(std::shared_ptr<const SwfMovie> movie);
    ~SwfPlayer() override;

    SwfPlayer(const SwfPlayer &) = delete;
    SwfPlayer &operator=(const SwfPlayer &) = delete;

    const SwfMovie &movie() const { return *m_movie; }
    const SwfClip &root() const { return *m_root; }

    void setLoop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }

    // One frame: the first call shows frame 1 and runs its actions.
    void advance();
    int ticks() const { return m_ticks; }
    int currentFrame() const { return m_root->currentFrame; } // 0-based
    bool isPlaying() const { return m_root->playing; }

    // Points in stage pixels (the movie's own size, origin at its top-left).
    bool mousePress(const QPointF &stagePoint);
    bool mouseRelease(const QPointF &stagePoint);
    bool click(const QPointF &stagePoint);
    bool hasButtonAt(const QPointF &stagePoint) const;

    // Why the movie cannot go on as it was made (a script that does not end);
    // empty while it plays well. The player goes on regardless.
    QString fault() const { return m_fault; }

    QList<SwfCommand> takeCommands();
    QStringList takeTraces();

    // The display list of a sprite that has no instance of its own (a button's
    // state): its first frame, built once and kept.
    const std::map<int, SwfDisplayState> &staticSprite(quint16 id) const;

    // SwfHost
    SwfClip *rootClip() override { return m_root.get(); }
    void gotoFrame(SwfClip *clip, int frame) override;
    void setPlaying(SwfClip *clip, bool playing) override;
    void getUrl(const QString &url, const QString &target) override;
    void trace(const QString &message) override;
    double timeMs() const override;
    qsizetype bytesTotal() const override { return m_movie->fileSize; }

    static constexpr int maxNesting = SwfMovie::maxNesting;
    static constexpr int maxLiveClips = 20000;
    static constexpr qint64 workPerTick = 2000000;
    static constexpr int maxQueued = 20000;
    static constexpr int maxCommands = 1000;
    // Characters of the commands waiting to be taken, their arguments included.
    static constexpr qsizetype maxCommandText = 1 << 22;
    static constexpr int hitTestBudget = 10000;

private:
    struct Pending
    {
        std::weak_ptr<SwfClip> clip;
        QByteArray code;
    };
    struct ButtonHit
    {
        std::weak_ptr<SwfClip> owner;
        int depth = -1;
        quint16 buttonId = 0;
    };

    void showFrame(SwfClip *clip, int frame, bool runActions);
    void rebuild(SwfClip *clip, int frame);
    void queueActions(SwfClip *clip, int frame);
    void place(SwfClip *clip, const SwfPlaceObject &place);
    void instantiate(SwfClip *clip, int depth, SwfDisplayObject &object);
    void step(SwfClip *clip);
    void runQueue();
    void noteRunaway();
    void enterFrameEvents();
    void runButtonActions(const ButtonHit &hit, quint16 conditionMask);
    ButtonHit buttonAt(const QPointF &stagePoint) const;
    bool findButton(
        const SwfClip *clip, const QTransform &toStage, const QPointF &twips, ButtonHit *hit) const;
    bool characterHit(quint16 id, const QTransform &toStage, const QPointF &twips, int nesting) const;

    std::shared_ptr<const SwfMovie> m_movie;
    int m_liveClips = 0; // declared before the root: clips count themselves out into it
    std::shared_ptr<SwfClip> m_root;
    std::unique_ptr<SwfInterpreter> m_interpreter;
    std::deque<Pending> m_queue;
    QSet<qint64> m_initActionsRun;
    QList<SwfCommand> m_commands;
    qsizetype m_commandText = 0;
    QStringList m_traces;
    QString m_fault;
    ButtonHit m_pressed;
    mutable QHash<quint16, std::map<int, SwfDisplayState>> m_staticSprites;
    mutable int m_hitBudget = 0; // objects a hit test may still look at
    bool m_loop = true;
    bool m_started = false;
    int m_ticks = 0;
    qint64 m_work = 0;
};
