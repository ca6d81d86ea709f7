#pragma once

#include "movie/swfcodes.h"
#include "movie/swfobject.h"
#include "movie/swfvalue.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class SwfClip;

// What the interpreter needs from the player that runs it: the timelines to
// move and the world outside the movie.
class SwfHost
{
public:
    virtual ~SwfHost() = default;
    virtual SwfClip *rootClip() = 0;
    virtual void gotoFrame(SwfClip *clip, int frame) = 0; // 0-based, clamped by the player
    virtual void setPlaying(SwfClip *clip, bool playing) = 0;
    virtual void getUrl(const QString &url, const QString &target) = 0;
    virtual void trace(const QString &message) = 0;
    virtual double timeMs() const = 0;
    virtual qsizetype bytesTotal() const = 0;
};

// Runs the action records of DoAction, DoInitAction and button tags: the
// timeline actions and enough of the stack machine of the later script versions
// (variables, objects, functions, methods) for compiled scripts to reach their
// commands. Every run is bounded in steps, call depth, stack, string length and
// heap size, so a hostile script ends instead of hanging or eating memory.
class SwfInterpreter
{
public:
    SwfInterpreter(SwfHost *host, int version);
    ~SwfInterpreter();

    SwfInterpreter(const SwfInterpreter &) = delete;
    SwfInterpreter &operator=(const SwfInterpreter &) = delete;

    void run(const QByteArray &code, SwfClip *target);
    SwfValue call(const SwfValue &function, SwfObject *self, const QList<SwfValue> &args, SwfClip *target);

    SwfObject *objectFor(SwfClip *clip);
    SwfObject *newObject(SwfObject *prototype);
    SwfObject *newArray(const QList<SwfValue> &items);
    SwfObject *newNative(SwfNativeFunction function);

    // Gives every tick a fresh allowance of steps.
    void resetBudget() { m_steps = stepsPerTick; }
    bool budgetExhausted() const { return m_steps <= 0; }
    // A store was refused: the scripts would keep more text than a movie may.
    bool textExceeded() const { return m_text.exceeded; }

    int version() const { return m_version; }

    static constexpr int stepsPerTick = 20000;
    static constexpr int maxCallDepth = 48;
    static constexpr qsizetype maxStack = 65536;
    static constexpr qsizetype maxString = 1 << 20;
    static constexpr qsizetype maxHeap = 50000;

private:
    struct Context;

    // What an action did to the flow of its block; NotMine: the family asked
    // does not know it.
    enum class Flow { Next, Stop, NotMine };

    void execute(Context &ctx);
    // One action, handed to its family in turn. False ends the block.
    bool step(Context &ctx, SwfAction action, class SwfBitReader &payload, qsizetype next);
    Flow timelineAction(Context &ctx, SwfAction action, SwfBitReader &payload);
    Flow stackAction(Context &ctx, SwfAction action, SwfBitReader &payload, qsizetype next);
    Flow arithmeticAction(Context &ctx, SwfAction action);
    Flow stringAction(Context &ctx, SwfAction action);
    Flow objectAction(Context &ctx, SwfAction action);
    Flow memberAction(Context &ctx, SwfAction action);
    Flow functionAction(Context &ctx, SwfAction action, SwfBitReader &payload, qsizetype next);

    void gotoFrame2(Context &ctx, SwfBitReader &payload);
    void callFrame(Context &ctx, const SwfValue &frame);
    void pushValues(Context &ctx, SwfBitReader &payload);
    void bitOperation(Context &ctx, SwfAction action);
    void defineFunction(Context &ctx, bool isFunction2, SwfBitReader &payload, qsizetype next);
    void classAction(Context &ctx, SwfAction action);
    static QString typeOf(const SwfValue &value);
    QList<SwfValue> popArgs(Context &ctx);
    void pushNumber(Context &ctx, double d);
    void pushBoolean(Context &ctx, bool b);
    bool jumpBy(Context &ctx, qsizetype next, int offset);

    SwfValue pop(Context &ctx);
    void push(Context &ctx, const SwfValue &value);

    SwfValue getVariable(Context &ctx, const QString &name);
    void setVariable(Context &ctx, const QString &name, const SwfValue &value);
    SwfValue getMember(const SwfValue &object, const QString &name);
    void setMember(const SwfValue &object, const QString &name, const SwfValue &value);
    SwfClip *resolvePath(SwfClip *base, const QString &path);
    SwfClip *targetClip(const Context &ctx) const;
    SwfValue clipProperty(SwfClip *clip, const QString &name, bool *found);
    bool setClipProperty(SwfClip *clip, const QString &name, const SwfValue &value);
    int frameFor(SwfClip *clip, const SwfValue &frame);
    SwfValue construct(const SwfValue &constructor, const QList<SwfValue> &args, Context &ctx);
    bool equals(const SwfValue &a, const SwfValue &b);
    SwfValue add(const SwfValue &a, const SwfValue &b);
    QString clampString(QString s);
    QString text(const QByteArray &raw) const;
    void installBuiltins();

    SwfHost *m_host = nullptr;
    int m_version = 0;
    int m_steps = stepsPerTick;
    int m_depth = 0;
    bool m_throwing = false;
    SwfTextBudget m_text;
    std::vector<std::unique_ptr<SwfObject>> m_heap;
    SwfObject *m_global = nullptr;
    SwfObject *m_objectPrototype = nullptr;
    SwfObject *m_clipPrototype = nullptr;
    SwfObject *m_arrayConstructor = nullptr;
    SwfObject *m_objectConstructor = nullptr;
    SwfValue m_globalRegisters[4];
    quint32 m_random = 0x2545F491u;
};
