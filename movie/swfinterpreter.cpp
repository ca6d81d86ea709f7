/*
 * Runs the bytecode of a movie's scripts and holds the objects they make. A block enters through
 * run() and a function through call(); both build a Context for execute(), which cuts the bytes
 * into actions and offers each to the action groups through step(). Actions pass values on the
 * Context's stack, reach clips through its target object and leave playback to the host. Blocks
 * share the globals, the heap, four registers, the step budget and the throwing flag. Damaged code
 * gives undefined values or ends its block.
 */
#include "movie/swfinterpreter.h"

#include "movie/swfbitreader.h"
#include "movie/swfclip.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace {

// The place in this list is the number that GetProperty and SetProperty take from the stack, so
// entries must not be moved or inserted: 0 is _x, 4 is _currentframe, 13 is _name and 21, the last
// one, is _ymouse.
const char *const propertyNames[] = {
    "_x",
    "_y",
    "_xscale",
    "_yscale",
    "_currentframe",
    "_totalframes",
    "_alpha",
    "_visible",
    "_width",
    "_height",
    "_rotation",
    "_target",
    "_framesloaded",
    "_name",
    "_droptarget",
    "_url",
    "_highquality",
    "_focusrect",
    "_soundbuftime",
    "_quality",
    "_xmouse",
    "_ymouse",
};

// A script number as an index: -1 unless it is a finite value in range.
int indexFrom(double d, int limit)
{
    // Tested before the cast, because converting NaN, an infinity or a value outside int is
    // undefined in C++. With a limit of 22, 6.9 gives 6 and 22 gives -1.
    if (!std::isfinite(d) || d < 0 || d >= limit)
        return -1;
    return int(d);
}

double nan()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Walks up to the main timeline, putting each name in front and leaving the root's own name out: a
// clip door inside hall gives "/hall/door".
QString slashPath(SwfClip *clip)
{
    if (!clip->parent())
        return QStringLiteral("/");
    QStringList parts;
    for (SwfClip *c = clip; c && c->parent(); c = c->parent())
        parts.prepend(c->name);
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace

// The state of one block or function body while it runs. Each has its own stack, so code can
// neither take values from its caller's nor leave any there; a function's result comes back
// through returnValue.
struct SwfInterpreter::Context
{
    QByteArray code;
    // pc and end are offsets from the start of code, also for a function body, which is a part of
    // the block that defined it.
    qsizetype pc = 0;
    qsizetype end = 0;
    QStringList constants;
    SwfObject *targetObject = nullptr; // the clip that timeline actions act on
    // Where an empty SetTarget path leads back to.
    SwfObject *originalTarget = nullptr;
    SwfObject *self = nullptr;
    // Null outside functions, where variables are kept on the target clip instead.
    QHash<QString, SwfValue> *locals = nullptr;
    QList<SwfValue> *registers = nullptr; // function registers, else the four globals
    QList<SwfValue> args;
    // An object opened by With; the innermost is last in the list, and an entry holds until pc
    // reaches its end.
    struct Scope
    {
        SwfObject *object = nullptr;
        qsizetype end = 0;
    };
    QList<Scope> scopes;
    // Left by Try: when pc arrives at the first offset it moves on to the second, past the catch
    // block.
    struct Skip
    {
        qsizetype at = 0;
        qsizetype to = 0;
    };
    QList<Skip> skips;
    QList<SwfValue> stack;
    SwfValue returnValue;
    bool finished = false;
};

SwfInterpreter::SwfInterpreter(SwfHost *host, int version)
    : m_host(host)
    , m_version(version)
{
    installBuiltins();
}

SwfInterpreter::~SwfInterpreter() = default;

// Objects are owned by m_heap and handed out as raw pointers; being allocated one by one, they
// keep their address when the heap grows. Once maxHeap objects exist the result is null, so code
// that runs for scripts must test it.
SwfObject *SwfInterpreter::newObject(SwfObject *prototype)
{
    if (qsizetype(m_heap.size()) >= maxHeap)
        return nullptr;
    m_heap.push_back(std::make_unique<SwfObject>());
    SwfObject *o = m_heap.back().get();
    o->prototype = prototype;
    o->text = &m_text;
    return o;
}

// An array is an object whose elements sit under the names "0", "1" and so on, with length as one
// more property. Whoever adds an element must raise length too, as setMember() does.
SwfObject *SwfInterpreter::newArray(const QList<SwfValue> &items)
{
    SwfObject *a = newObject(m_objectPrototype);
    if (!a)
        return nullptr;
    a->isArray = true;
    for (qsizetype i = 0; i < items.size(); ++i)
        a->set(QString::number(i), items[i]);
    a->set(QStringLiteral("length"), SwfValue::fromNumber(double(items.size())));
    return a;
}

// Wraps a C++ function so that scripts can call it like their own; call() looks for native before
// it looks for bytecode.
SwfObject *SwfInterpreter::newNative(SwfNativeFunction function)
{
    SwfObject *f = newObject(nullptr);
    if (f)
        f->native = std::move(function);
    return f;
}

// Makes the script object on first use and gives the same one afterwards, so that two references
// to a clip are equal by identity. The result is null for a null clip and when the heap is full.
SwfObject *SwfInterpreter::objectFor(SwfClip *clip)
{
    if (!clip)
        return nullptr;
    if (!clip->object) {
        clip->object = newObject(m_clipPrototype);
        if (clip->object)
            clip->object->clip = clip;
    }
    return clip->object;
}

// The object prototype must come first, since the others link to it. The constructors registered
// here do nothing themselves: construct() makes the object and links it to the prototype that is
// set on them.
void SwfInterpreter::installBuiltins()
{
    m_objectPrototype = newObject(nullptr);
    m_global = newObject(m_objectPrototype);
    m_clipPrototype = newObject(m_objectPrototype);

    auto defineConstructor = [this](const QString &name, SwfObject *prototype, SwfNativeFunction fn) {
        SwfObject *ctor = newNative(std::move(fn));
        ctor->set(QStringLiteral("prototype"), SwfValue::fromObject(prototype));
        prototype->set(QStringLiteral("constructor"), SwfValue::fromObject(ctor));
        m_global->set(name, SwfValue::fromObject(ctor));
        return ctor;
    };
    auto nothing = [](SwfInterpreter &, SwfObject *, const QList<SwfValue> &) { return SwfValue(); };
    m_objectConstructor = defineConstructor(QStringLiteral("Object"), m_objectPrototype, nothing);
    defineConstructor(QStringLiteral("MovieClip"), m_clipPrototype, nothing);
    m_arrayConstructor = defineConstructor(QStringLiteral("Array"), newObject(m_objectPrototype), nothing);
    defineConstructor(QStringLiteral("Function"), newObject(m_objectPrototype), nothing);
    m_global->set(QStringLiteral("ASSetPropFlags"), SwfValue::fromObject(newNative(nothing)));

    // Wraps a clip operation as a script method. Called on something that is not a clip it does
    // nothing, and it returns undefined either way.
    auto clipMethod = [this](const char *name,
                          std::function<void(SwfInterpreter &, SwfClip *, const QList<SwfValue> &)> fn) {
        m_clipPrototype->set(QString::fromLatin1(name),
            SwfValue::fromObject(
                newNative([fn](SwfInterpreter &in, SwfObject *self, const QList<SwfValue> &args) {
                    if (self && self->clip)
                        fn(in, self->clip, args);
                    return SwfValue();
                })));
    };
    clipMethod("play",
        [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &) { in.m_host->setPlaying(c, true); });
    clipMethod("stop",
        [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &) { in.m_host->setPlaying(c, false); });
    // Both currentFrame and gotoFrame()'s argument count from 0, so no conversion is needed. No
    // range is tested here, and the clip stops after the move, as with the NextFrame action.
    clipMethod("nextFrame", [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &) {
        in.m_host->gotoFrame(c, c->currentFrame + 1);
        in.m_host->setPlaying(c, false);
    });
    clipMethod("prevFrame", [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &) {
        in.m_host->gotoFrame(c, c->currentFrame - 1);
        in.m_host->setPlaying(c, false);
    });
    clipMethod("gotoAndPlay", [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &args) {
        const int frame = in.frameFor(c, args.value(0));
        // An unknown label gives -1: the clip stays on its frame but still starts to play.
        if (frame >= 0)
            in.m_host->gotoFrame(c, frame);
        in.m_host->setPlaying(c, true);
    });
    clipMethod("gotoAndStop", [](SwfInterpreter &in, SwfClip *c, const QList<SwfValue> &args) {
        const int frame = in.frameFor(c, args.value(0));
        if (frame >= 0)
            in.m_host->gotoFrame(c, frame);
        in.m_host->setPlaying(c, false);
    });
    // One function serves both the loaded and the total count, so a movie that waits until the two
    // are equal goes on at once.
    auto bytes = [](SwfInterpreter &in, SwfObject *, const QList<SwfValue> &) {
        return SwfValue::fromNumber(double(in.m_host->bytesTotal()));
    };
    m_clipPrototype->set(QStringLiteral("getBytesLoaded"), SwfValue::fromObject(newNative(bytes)));
    m_clipPrototype->set(QStringLiteral("getBytesTotal"), SwfValue::fromObject(newNative(bytes)));

    SwfObject *math = newObject(m_objectPrototype);
    m_global->set(QStringLiteral("Math"), SwfValue::fromObject(math));
    auto mathFunction = [this, math](const char *name, double (*fn)(double)) {
        math->set(QString::fromLatin1(name),
            SwfValue::fromObject(
                newNative([fn](SwfInterpreter &in, SwfObject *, const QList<SwfValue> &args) {
                    return SwfValue::fromNumber(fn(args.value(0).toNumber(in.m_version)));
                })));
    };
    mathFunction("abs", [](double x) { return std::fabs(x); });
    mathFunction("floor", [](double x) { return std::floor(x); });
    mathFunction("ceil", [](double x) { return std::ceil(x); });
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    mathFunction("round", [](double x) { return std::floor(x + 0.5); });
    mathFunction("sqrt", [](double x) { return std::sqrt(x); });
    mathFunction("sin", [](double x) { return std::sin(x); });
    mathFunction("cos", [](double x) { return std::cos(x); });
    math->set(QStringLiteral("PI"), SwfValue::fromNumber(M_PI));
    math->set(QStringLiteral("random"),
        SwfValue::fromObject(newNative([](SwfInterpreter &in, SwfObject *, const QList<SwfValue> &) {
            // The RandomNumber action uses the same state, so a call to either moves both on. The
            // low eight bits, which vary least in a generator of this kind, are dropped; the other
            // 24 are divided by 2^24, so the result stays below 1.
            in.m_random = in.m_random * 1103515245u + 12345u;
            return SwfValue::fromNumber(double((in.m_random >> 8) & 0xFFFFFF) / double(0x1000000));
        })));
    auto minMax = [this, math](const char *name, bool isMax) {
        math->set(QString::fromLatin1(name),
            SwfValue::fromObject(
                newNative([isMax](SwfInterpreter &in, SwfObject *, const QList<SwfValue> &args) {
                    const double a = args.value(0).toNumber(in.m_version);
                    const double b = args.value(1).toNumber(in.m_version);
                    // Tested by hand because each ordering comparison with NaN is false, and qMax
                    // or qMin could then return the other number.
                    if (std::isnan(a) || std::isnan(b))
                        return SwfValue::fromNumber(nan());
                    return SwfValue::fromNumber(isMax ? qMax(a, b) : qMin(a, b));
                })));
    };
    minMax("max", true);
    minMax("min", false);
}

QString SwfInterpreter::text(const QByteArray &raw) const
{
    return SwfBitReader::decodeText(raw, m_version);
}

// Both ways of joining strings, add() and StringAdd, go through here. A result of 6400 characters
// costs 100 steps on top of the action's own.
QString SwfInterpreter::clampString(QString s)
{
    if (s.size() > maxString)
        s.truncate(maxString);
    // Building long strings costs steps, so doubling one in a loop ends soon.
    m_steps -= int(s.size() / 64);
    return s;
}

// An empty stack gives undefined, so code that pops too much goes on with undefined operands.
SwfValue SwfInterpreter::pop(Context &ctx)
{
    if (ctx.stack.isEmpty())
        return {};
    return ctx.stack.takeLast();
}

// On a full stack the value is dropped without a sign, and later pops then meet older values.
void SwfInterpreter::push(Context &ctx, const SwfValue &value)
{
    if (ctx.stack.size() < maxStack)
        ctx.stack.append(value);
}

// Null when there is no target object or it has no clip, so callers test the result.
SwfClip *SwfInterpreter::targetClip(const Context &ctx) const
{
    return ctx.targetObject ? ctx.targetObject->clip : nullptr;
}

// Runs a block on a clip's timeline. locals and registers stay null, so names go to the clip and
// registers to the four shared ones. The step budget is not refilled here, so it must have been
// set before. The throwing flag is cleared on both sides: a throw ends one run and must not block
// the next call().
void SwfInterpreter::run(const QByteArray &code, SwfClip *target)
{
    Context ctx;
    ctx.code = code;
    ctx.end = code.size();
    ctx.targetObject = objectFor(target);
    ctx.originalTarget = ctx.targetObject;
    ctx.self = ctx.targetObject;
    m_throwing = false;
    execute(ctx);
    m_throwing = false;
}

// Runs a native or script function. It gives undefined without running anything for a value that
// is not an object, a spent budget, a throw in progress, an object without code, or nesting at
// maxCallDepth. Native functions come before the depth test and do not count towards it.
SwfValue SwfInterpreter::call(
    const SwfValue &function, SwfObject *self, const QList<SwfValue> &args, SwfClip *target)
{
    if (!function.isObject() || m_steps <= 0 || m_throwing)
        return {};
    SwfObject *fn = function.object;
    if (fn->native)
        return fn->native(*this, self, args);
    if (!fn->hasCode || m_depth >= maxCallDepth)
        return {};
    const SwfFunctionCode &code = fn->code;
    Context ctx;
    ctx.code = code.code;
    ctx.pc = code.begin;
    ctx.end = code.end;
    ctx.constants = code.constants;
    // The body runs on the timeline passed in, or on the main one if there is none. This decides
    // whose variables the body sees, since plain names are sought on the target after the locals.
    ctx.targetObject = objectFor(target);
    if (!ctx.targetObject)
        ctx.targetObject = objectFor(m_host->rootClip());
    ctx.originalTarget = ctx.targetObject;
    ctx.self = self;
    ctx.args = args;
    QHash<QString, SwfValue> locals;
    ctx.locals = &locals;
    QList<SwfValue> registers;
    // A body from DefineFunction2 gets registers of its own. One from DefineFunction leaves
    // ctx.registers null and shares the four global registers with its callers.
    if (code.isFunction2) {
        registers.resize(qMax(1, code.registerCount));
        int r = 1;
        // Preloaded values fill the registers from 1 upwards in the order below, and a flag that
        // is not set takes no register. With flags 0x01 and 0x40, this goes to 1 and the root clip
        // to 2. r moves on even past the last register, so a value that does not fit is dropped.
        auto preload = [&](const SwfValue &v) {
            if (r < registers.size())
                registers[r] = v;
            ++r;
        };
        if (code.flags & 0x01)
            preload(SwfValue::fromObject(self));
        if (code.flags & 0x04)
            preload(SwfValue::fromObject(newArray(args)));
        // Undefined here still takes up a register, so that the values after it keep their
        // numbers.
        if (code.flags & 0x10)
            preload(SwfValue());
        if (code.flags & 0x40)
            preload(SwfValue::fromObject(objectFor(m_host->rootClip())));
        if (code.flags & 0x80)
            preload(SwfValue::fromObject(target ? objectFor(target->parent()) : nullptr));
        if (code.flags & 0x100)
            preload(SwfValue::fromObject(m_global));
        ctx.registers = &registers;
    }
    for (qsizetype i = 0; i < code.params.size(); ++i) {
        const SwfValue arg = args.value(i);
        // Register 0 means that the parameter is passed by name, and a number beyond the registers
        // falls back to the name as well. An argument the caller left out arrives as undefined.
        const int reg = code.isFunction2 ? code.paramRegisters.value(i) : 0;
        if (reg > 0 && reg < registers.size())
            registers[reg] = arg;
        else
            locals.insert(code.params[i], arg);
    }
    // Counted around execute(), so that a function that keeps calling itself is stopped at
    // maxCallDepth before it can use up the C++ stack.
    ++m_depth;
    execute(ctx);
    --m_depth;
    return ctx.returnValue;
}

// Runs actions until the code ends, an End action or a Return is met, a script throws, a jump
// leaves the block or the budget runs out. None of these is reported to the caller as an error.
void SwfInterpreter::execute(Context &ctx)
{
    while (!ctx.finished && !m_throwing && ctx.pc < ctx.end && ctx.pc >= 0) {
        // Nested calls draw on the same budget, so an endless loop inside a function ends the
        // blocks around it too.
        if (--m_steps < 0)
            return;
        // Finished With scopes are dropped before the next action is read, also when a jump has
        // led past their end. It is a loop because several nested ones may end at the same place.
        while (!ctx.scopes.isEmpty() && ctx.pc >= ctx.scopes.last().end)
            ctx.scopes.removeLast();
        for (qsizetype i = 0; i < ctx.skips.size(); ++i) {
            // The try block has run to its end, so go past its catch block. The entry serves once;
            // a loop that meets the Try again adds a new one.
            if (ctx.pc == ctx.skips[i].at) {
                ctx.pc = ctx.skips[i].to;
                ctx.skips.removeAt(i);
                break;
            }
        }
        // The skip may have led to the end of the code, where there is no byte to read.
        if (ctx.pc >= ctx.end)
            break;
        const quint8 code = quint8(ctx.code[ctx.pc]);
        if (SwfAction(code) == SwfAction::End)
            break;
        qsizetype payloadStart = ctx.pc + 1;
        qsizetype length = 0;
        // Actions from this code upwards carry a 16-bit length, low byte first; the others are a
        // single byte. Length bytes 05 00 give 5, so the payload starts at pc + 3 and next is pc +
        // 8.
        if (code >= swfActionWithPayload) {
            if (ctx.pc + 3 > ctx.end)
                break;
            length = quint8(ctx.code[ctx.pc + 1]) | (quint8(ctx.code[ctx.pc + 2]) << 8);
            payloadStart = ctx.pc + 3;
            // A length that reaches past the end is cut, so the payload stays within this block.
            if (payloadStart + length > ctx.end)
                length = ctx.end - payloadStart;
        }
        const qsizetype next = payloadStart + length;
        SwfBitReader payload(ctx.code, payloadStart, next);
        // Set before step(), because a jump or a function definition puts its own value there; set
        // afterwards, this line would undo it.
        ctx.pc = next;
        if (!step(ctx, SwfAction(code), payload, next))
            break;
    }
}

// Turns what a script calls a frame, a number from 1 or a label, into an index from 0; a negative
// result means there is none. Both "5" and 5 give 4, and 2.7 gives 1. The index may lie past the
// last frame, so code that uses it on the frames must check it, as callFrame() does.
int SwfInterpreter::frameFor(SwfClip *clip, const SwfValue &frame)
{
    if (!clip || !clip->timeline())
        return -1;
    if (frame.type == SwfValue::Type::String) {
        bool ok = false;
        // A string that reads as a whole number is taken as one, ahead of a label with the same
        // text.
        const int n = frame.string.toInt(&ok);
        if (ok)
            return n - 1;
        const auto &labels = clip->timeline()->labels;
        // The name is lowered before the search, so the timeline's labels have to be keyed in
        // lower case.
        auto it = labels.constFind(frame.string.toLower());
        return it == labels.constEnd() ? -1 : it.value();
    }
    const double n = frame.toNumber(m_version);
    if (std::isnan(n))
        return -1;
    // Bounded before the cast, so that an infinity or a huge number cannot overflow int.
    return int(qBound(-1.0, std::floor(n) - 1, 1e6));
}

// Follows a dot or slash path from base, one clip at a time. An empty path gives base, and a step
// that finds nothing gives null, as does the parent of the root. A null base fails unless the path
// starts with a slash, which is why SetTarget and the property actions pass the root clip when
// they have no target.
SwfClip *SwfInterpreter::resolvePath(SwfClip *base, const QString &path)
{
    if (path.isEmpty())
        return base;
    SwfClip *clip = base;
    QString rest = path;
    if (rest.startsWith(QLatin1Char('/'))) {
        clip = m_host->rootClip();
        rest = rest.mid(1);
    }
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        // The loop runs one past the last character, so that the final part is closed like the
        // others. Empty parts, as between two slashes, are left out.
        if (i == rest.size() || rest[i] == QLatin1Char('.') || rest[i] == QLatin1Char('/')) {
            // ".." names the parent in slash paths: keep it whole.
            if (i < rest.size() && rest[i] == QLatin1Char('.') && i + 1 < rest.size()
                && rest[i + 1] == QLatin1Char('.') && i == from) {
                // In "../door" both dots are taken at index 0 and from becomes 2; the slash at 2
                // then adds nothing, and door follows as the second part.
                parts.append(QStringLiteral(".."));
                from = i + 2;
                ++i;
                continue;
            }
            if (i > from)
                parts.append(rest.mid(from, i - from));
            from = i + 1;
        }
    }
    for (const QString &part : std::as_const(parts)) {
        if (!clip)
            return nullptr;
        if (part == QLatin1String("_root") || part == QLatin1String("_level0"))
            clip = m_host->rootClip();
        else if (part == QLatin1String("_parent") || part == QLatin1String(".."))
            clip = clip->parent();
        else if (part == QLatin1String("this"))
            continue;
        else
            clip = clip->childNamed(part);
    }
    return clip;
}

// Reads a built-in property, whatever the case of its name. The clip must not be null. found comes
// back false for other names, which sends getMember() on to the clip's own variables. The main
// timeline has no entry in a parent's list, so it reads as unmoved, opaque and visible.
SwfValue SwfInterpreter::clipProperty(SwfClip *clip, const QString &name, bool *found)
{
    *found = true;
    const QString key = name.toLower();
    SwfDisplayObject *d = clip->displayObject();
    const QTransform m = d ? d->state.matrix : QTransform();
    // Positions are stored in twentieths of a pixel: a dx of 200 reads as 10.
    if (key == QLatin1String("_x"))
        return SwfValue::fromNumber(m.dx() / 20.0);
    if (key == QLatin1String("_y"))
        return SwfValue::fromNumber(m.dy() / 20.0);
    // The scale is a length, so turning the clip does not change it: m11 0 with m12 1 still reads
    // as 100, while _rotation gives 90 for the same values.
    if (key == QLatin1String("_xscale"))
        return SwfValue::fromNumber(std::hypot(m.m11(), m.m12()) * 100.0);
    if (key == QLatin1String("_yscale"))
        return SwfValue::fromNumber(std::hypot(m.m21(), m.m22()) * 100.0);
    if (key == QLatin1String("_rotation"))
        return SwfValue::fromNumber(qRadiansToDegrees(std::atan2(m.m12(), m.m11())));
    if (key == QLatin1String("_alpha"))
        return SwfValue::fromNumber(d ? d->state.colorTransform.mul[3] * 100.0 : 100.0);
    if (key == QLatin1String("_visible"))
        return SwfValue::fromBool(d ? d->state.visible : true);
    // Scripts count frames from 1.
    if (key == QLatin1String("_currentframe"))
        return SwfValue::fromNumber(clip->currentFrame + 1);
    if (key == QLatin1String("_totalframes") || key == QLatin1String("_framesloaded"))
        return SwfValue::fromNumber(clip->frameCount());
    if (key == QLatin1String("_name"))
        return SwfValue::fromString(clip->name);
    if (key == QLatin1String("_target"))
        return SwfValue::fromString(slashPath(clip));
    if (key == QLatin1String("_parent"))
        return clip->parent() ? SwfValue::fromObject(objectFor(clip->parent())) : SwfValue();
    if (key == QLatin1String("_root"))
        return SwfValue::fromObject(objectFor(m_host->rootClip()));
    if (key == QLatin1String("_url"))
        return SwfValue::fromString(QString());
    if (key == QLatin1String("_quality"))
        return SwfValue::fromString(QStringLiteral("HIGH"));
    if (key == QLatin1String("_highquality"))
        return SwfValue::fromNumber(1);
    if (key == QLatin1String("_width") || key == QLatin1String("_height") || key == QLatin1String("_xmouse")
        || key == QLatin1String("_ymouse") || key == QLatin1String("_focusrect")
        || key == QLatin1String("_soundbuftime"))
        return SwfValue::fromNumber(0);
    if (key == QLatin1String("_droptarget"))
        return SwfValue::fromString(QString());
    *found = false;
    return {};
}

// True means that the name was dealt with here, even if nothing changed; false lets setMember()
// store it as an ordinary variable. Thus _x set on the main timeline, which has no display entry,
// is dropped and does not become a variable.
bool SwfInterpreter::setClipProperty(SwfClip *clip, const QString &name, const SwfValue &value)
{
    const QString key = name.toLower();
    if (!key.startsWith(QLatin1Char('_')))
        return false;
    SwfDisplayObject *d = clip->displayObject();
    const double n = value.toNumber(m_version);
    if (key == QLatin1String("_name")) {
        // The name is kept twice: clipProperty() reads the clip's copy, and the display entry has
        // its own, so both are written.
        clip->name = value.toString(m_version);
        if (d)
            d->state.name = clip->name;
        return true;
    }
    if (key == QLatin1String("_x") || key == QLatin1String("_y") || key == QLatin1String("_xscale")
        || key == QLatin1String("_yscale") || key == QLatin1String("_rotation")
        || key == QLatin1String("_alpha") || key == QLatin1String("_visible")) {
        if (!d)
            return true;
        QTransform &m = d->state.matrix;
        // Taken before the number test, because _visible is a truth value and needs no valid
        // number.
        if (key == QLatin1String("_visible")) {
            d->state.visible = value.toBoolean(m_version);
            return true;
        }
        // NaN or an infinity would spoil the matrix, so the old value stays.
        if (std::isnan(n) || std::isinf(n))
            return true;
        const double v = qBound(-1e7, n, 1e7);
        if (key == QLatin1String("_x")) {
            m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), v * 20.0, m.dy());
        } else if (key == QLatin1String("_y")) {
            m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), v * 20.0);
        } else if (key == QLatin1String("_alpha")) {
            d->state.colorTransform.mul[3] = float(v / 100.0);
        } else {
            // The matrix is split into two scales and an angle, one of them is replaced, and it is
            // put together again with the position kept. Starting from an unscaled, unturned clip,
            // _xscale 50 gives (0.5, 0, 0, 1) and _rotation 90 gives (0, 1, -1, 0).
            double sx = std::hypot(m.m11(), m.m12());
            double sy = std::hypot(m.m21(), m.m22());
            double angle = std::atan2(m.m12(), m.m11());
            if (key == QLatin1String("_xscale"))
                sx = v / 100.0;
            else if (key == QLatin1String("_yscale"))
                sy = v / 100.0;
            else
                angle = qDegreesToRadians(v);
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            m = QTransform(sx * c, sx * s, -sy * s, sy * c, m.dx(), m.dy());
        }
        return true;
    }
    return false;
}

// Tries the built-in clip properties, the object's own properties, child clips, __proto__ and then
// the prototype. A variable therefore hides a child clip of the same name, while a built-in
// property of a clip cannot be hidden. Strings have a length and nothing else; other plain values
// give undefined.
SwfValue SwfInterpreter::getMember(const SwfValue &object, const QString &name)
{
    if (object.type == SwfValue::Type::String) {
        if (name == QLatin1String("length"))
            return SwfValue::fromNumber(double(object.string.size()));
        return {};
    }
    if (!object.isObject())
        return {};
    SwfObject *o = object.object;
    if (o->clip && name.startsWith(QLatin1Char('_'))) {
        bool found = false;
        SwfValue v = clipProperty(o->clip, name, &found);
        if (found)
            return v;
    }
    auto it = o->properties.constFind(name);
    if (it != o->properties.constEnd())
        return it.value();
    if (o->clip) {
        if (SwfClip *child = o->clip->childNamed(name))
            return SwfValue::fromObject(objectFor(child));
    }
    if (name == QLatin1String("__proto__"))
        return SwfValue::fromObject(o->prototype);
    return o->prototype ? o->prototype->get(name) : SwfValue();
}

// Assigning to a value that is not an object has no effect. On a clip the built-in names are tried
// first, so _x moves the clip and is not stored.
void SwfInterpreter::setMember(const SwfValue &object, const QString &name, const SwfValue &value)
{
    if (!object.isObject())
        return;
    SwfObject *o = object.object;
    if (o->clip && setClipProperty(o->clip, name, value))
        return;
    if (name == QLatin1String("__proto__")) {
        o->prototype = value.isObject() ? value.object : nullptr;
        return;
    }
    // A full object still accepts new values for the names it already has.
    if (o->properties.size() >= 100000 && !o->properties.contains(name))
        return;
    o->set(name, value);
    if (o->isArray) {
        bool ok = false;
        const qint64 index = name.toLongLong(&ok);
        if (ok && index >= 0) {
            // Writing element 7 of an array of length 3 makes the length 8; a write below the
            // length leaves it alone.
            const double length = o->get(QStringLiteral("length")).number;
            if (double(index) >= length)
                o->set(QStringLiteral("length"), SwfValue::fromNumber(double(index) + 1));
        }
    }
}

// Resolves a name as a script writes it. Names with a path are taken apart first. A plain name is
// sought among the function's locals, the With objects from the innermost outwards, the target
// clip and at last the globals, and the first hit wins.
SwfValue SwfInterpreter::getVariable(Context &ctx, const QString &name)
{
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // "/door:speed" splits at the last colon into the clip path "/door" and the variable
        // speed. A path that leads nowhere gives undefined.
        SwfClip *clip = resolvePath(targetClip(ctx), name.left(colon));
        return clip ? getMember(SwfValue::fromObject(objectFor(clip)), name.mid(colon + 1)) : SwfValue();
    }
    if (name.contains(QLatin1Char('/'))) {
        // A slash path without a colon names the clip itself.
        SwfClip *clip = resolvePath(targetClip(ctx), name);
        return SwfValue::fromObject(objectFor(clip));
    }
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        // For "a.b.c", a is looked up as a variable, then b and c are read as members in turn. The
        // part before the first dot holds no dot, so the recursion goes one level deep.
        SwfValue v = getVariable(ctx, name.left(dot));
        for (const QString &part : name.mid(dot + 1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
            v = getMember(v, part);
        return v;
    }
    // A function called without an object has no self, and this then means the target clip.
    if (name == QLatin1String("this"))
        return SwfValue::fromObject(ctx.self ? ctx.self : ctx.targetObject);
    if (name == QLatin1String("_root") || name == QLatin1String("_level0"))
        return SwfValue::fromObject(objectFor(m_host->rootClip()));
    if (name == QLatin1String("_global"))
        return SwfValue::fromObject(m_global);
    // Each mention builds a new array from the arguments and so takes another object from the
    // heap.
    if (name == QLatin1String("arguments") && ctx.locals)
        return SwfValue::fromObject(newArray(ctx.args));
    if (ctx.locals) {
        auto it = ctx.locals->constFind(name);
        if (it != ctx.locals->constEnd())
            return it.value();
    }
    for (qsizetype i = ctx.scopes.size() - 1; i >= 0; --i) {
        SwfObject *scope = ctx.scopes[i].object;
        // hasOwn() covers a name that the object holds with the value undefined, which get() alone
        // cannot tell from a missing one.
        if (scope && (scope->get(name).type != SwfValue::Type::Undefined || scope->hasOwn(name)))
            return getMember(SwfValue::fromObject(scope), name);
    }
    if (ctx.targetObject) {
        const SwfValue v = getMember(SwfValue::fromObject(ctx.targetObject), name);
        // Undefined counts as not found here, so that the search can go on to the globals.
        if (!v.isUndefined())
            return v;
    }
    if (name == QLatin1String("_parent")) {
        SwfClip *clip = targetClip(ctx);
        return clip && clip->parent() ? SwfValue::fromObject(objectFor(clip->parent())) : SwfValue();
    }
    return m_global->get(name);
}

// A plain name is changed among the locals only if it is there already; otherwise it goes to the
// target clip, even from inside a function. Function code declares its own variables through the
// DefineLocal actions.
void SwfInterpreter::setVariable(Context &ctx, const QString &name, const SwfValue &value)
{
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        if (SwfClip *clip = resolvePath(targetClip(ctx), name.left(colon)))
            setMember(SwfValue::fromObject(objectFor(clip)), name.mid(colon + 1), value);
        return;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        // The last dot marks off the owner: for "a.b.c" the object a.b is read and its member c
        // written.
        const SwfValue owner = getVariable(ctx, name.left(dot));
        setMember(owner, name.mid(dot + 1), value);
        return;
    }
    if (ctx.locals && ctx.locals->contains(name)) {
        ctx.locals->insert(name, value);
        return;
    }
    if (ctx.targetObject)
        setMember(SwfValue::fromObject(ctx.targetObject), name, value);
}

// Loose equality. Null and undefined equal each other and nothing else. Equal types compare by
// value, objects by identity, and NaN does not even equal itself. If one side is an object both
// are compared as text, otherwise as numbers, so the string "5" equals 5.
bool SwfInterpreter::equals(const SwfValue &a, const SwfValue &b)
{
    using T = SwfValue::Type;
    if (a.isNullish() || b.isNullish())
        return a.isNullish() && b.isNullish();
    if (a.type == b.type) {
        switch (a.type) {
        case T::Boolean:
            return a.boolean == b.boolean;
        case T::Number:
            return a.number == b.number;
        case T::String:
            return a.string == b.string;
        case T::Object:
            return a.object == b.object;
        default:
            return true;
        }
    }
    if (a.type == T::Object || b.type == T::Object)
        return a.toString(m_version) == b.toString(m_version);
    return a.toNumber(m_version) == b.toNumber(m_version);
}

// One string or object is enough to join both sides as text: "1" and 2 give "12", while 1 and 2
// give 3.
SwfValue SwfInterpreter::add(const SwfValue &a, const SwfValue &b)
{
    if (a.isString() || b.isString() || a.isObject() || b.isObject())
        return SwfValue::fromString(clampString(a.toString(m_version) + b.toString(m_version)));
    return SwfValue::fromNumber(a.toNumber(m_version) + b.toNumber(m_version));
}

// Makes an object linked to the constructor's prototype, then calls the constructor with it as
// this. What the constructor returns is ignored, so the new object is the result even if the call
// did nothing.
SwfValue SwfInterpreter::construct(const SwfValue &constructor, const QList<SwfValue> &args, Context &ctx)
{
    if (!constructor.isObject())
        return {};
    if (constructor.object == m_arrayConstructor) {
        // A single number is a length and not an element: new Array(5) is empty with length 5,
        // while new Array(5, 6) has two elements. The length is held between 0 and 1e6.
        if (args.size() == 1 && args[0].type == SwfValue::Type::Number) {
            SwfObject *a = newArray({});
            if (a)
                a->set(QStringLiteral("length"), SwfValue::fromNumber(qBound(0.0, args[0].number, 1e6)));
            return SwfValue::fromObject(a);
        }
        return SwfValue::fromObject(newArray(args));
    }
    const SwfValue prototype = getMember(constructor, QStringLiteral("prototype"));
    SwfObject *o = newObject(prototype.isObject() ? prototype.object : m_objectPrototype);
    if (!o)
        return {};
    o->set(QStringLiteral("__constructor__"), constructor);
    call(constructor, o, args, targetClip(ctx));
    return SwfValue::fromObject(o);
}

// The count lies on top and the arguments below it, the first one uppermost: a stack that ends in
// b, a, 2 gives [a, b]. A count larger than what is left is cut to the size of the stack.
QList<SwfValue> SwfInterpreter::popArgs(Context &ctx)
{
    const double count = pop(ctx).toNumber(m_version);
    QList<SwfValue> args;
    const qsizetype n = std::isnan(count) ? 0 : qsizetype(qBound(0.0, count, double(ctx.stack.size())));
    for (qsizetype i = 0; i < n; ++i)
        args.append(pop(ctx));
    return args;
}

void SwfInterpreter::pushNumber(Context &ctx, double d)
{
    push(ctx, SwfValue::fromNumber(d));
}

void SwfInterpreter::pushBoolean(Context &ctx, bool b)
{
    // Before version 5 comparisons give numbers.
    if (m_version < 5)
        pushNumber(ctx, b ? 1 : 0);
    else
        push(ctx, SwfValue::fromBool(b));
}

// Offsets count from the action after the jump: with next at 20, an offset of -15 leads to 5. The
// end itself is allowed and finishes the block; for a place outside, false tells the caller to
// stop it.
bool SwfInterpreter::jumpBy(Context &ctx, qsizetype next, int offset)
{
    const qsizetype to = next + offset;
    if (to < 0 || to > ctx.end)
        return false;
    ctx.pc = to;
    return true;
}

// Offers the action to one group after another until one takes it. A group must answer NotMine
// before it pops or reads anything, or the next group would find the stack or the payload changed.
bool SwfInterpreter::step(Context &ctx, SwfAction action, SwfBitReader &p, qsizetype next)
{
    Flow flow = timelineAction(ctx, action, p);
    if (flow == Flow::NotMine)
        flow = stackAction(ctx, action, p, next);
    if (flow == Flow::NotMine)
        flow = arithmeticAction(ctx, action);
    if (flow == Flow::NotMine)
        flow = objectAction(ctx, action);
    if (flow == Flow::NotMine)
        flow = functionAction(ctx, action, p, next);
    // An action not known here is skipped by its length.
    return flow != Flow::Stop;
}

// Handles playback, the choice of target and requests to the host. Without a target clip the
// playback actions do nothing, yet their operands still come off the stack.
SwfInterpreter::Flow SwfInterpreter::timelineAction(Context &ctx, SwfAction action, SwfBitReader &p)
{
    const int v = m_version;
    SwfClip *clip = targetClip(ctx);
    switch (action) {
    case SwfAction::NextFrame:
        if (clip) {
            m_host->gotoFrame(clip, clip->currentFrame + 1);
            m_host->setPlaying(clip, false);
        }
        break;
    case SwfAction::PreviousFrame:
        if (clip) {
            m_host->gotoFrame(clip, clip->currentFrame - 1);
            m_host->setPlaying(clip, false);
        }
        break;
    case SwfAction::Play:
        if (clip)
            m_host->setPlaying(clip, true);
        break;
    case SwfAction::Stop:
        if (clip)
            m_host->setPlaying(clip, false);
        break;
    case SwfAction::ToggleQuality:
    case SwfAction::StopSounds:
        break;
    case SwfAction::GotoFrame: {
        // This number counts from 0 already and goes to the host as it is, unlike a frame number
        // from the stack. Whether the clip plays is left alone.
        const int frame = p.u16();
        if (clip)
            m_host->gotoFrame(clip, frame);
        break;
    }
    case SwfAction::GoToLabel: {
        const QString label = text(p.cstring());
        const int frame = frameFor(clip, SwfValue::fromString(label));
        if (clip && frame >= 0)
            m_host->gotoFrame(clip, frame);
        break;
    }
    case SwfAction::GotoFrame2:
        gotoFrame2(ctx, p);
        break;
    case SwfAction::WaitForFrame: // every frame is loaded
        p.u16();
        p.u8();
        break;
    case SwfAction::WaitForFrame2:
        // The frame number must still come off the stack, or the next action would take it for its
        // own operand.
        pop(ctx);
        break;
    case SwfAction::SetTarget: {
        const QString path = text(p.cstring());
        // An empty path goes back to the target the block started with. A path that finds no clip
        // leaves the current target in place, so the actions that follow keep acting on it.
        if (path.isEmpty()) {
            ctx.targetObject = ctx.originalTarget;
        } else if (SwfClip *c = resolvePath(clip ? clip : m_host->rootClip(), path)) {
            ctx.targetObject = objectFor(c);
        }
        break;
    }
    case SwfAction::SetTarget2: {
        const SwfValue target = pop(ctx);
        // A clip given as an object is taken directly; another value is turned into text and
        // followed as a path.
        if (target.isObject() && target.object->clip) {
            ctx.targetObject = target.object;
        } else {
            const QString path = target.toString(v);
            if (path.isEmpty())
                ctx.targetObject = ctx.originalTarget;
            else if (SwfClip *c = resolvePath(clip ? clip : m_host->rootClip(), path))
                ctx.targetObject = objectFor(c);
        }
        break;
    }
    case SwfAction::GetUrl: {
        // The two strings follow each other in the payload, so they must be read in this order.
        const QString url = text(p.cstring());
        const QString target = text(p.cstring());
        m_host->getUrl(url, target);
        break;
    }
    case SwfAction::GetUrl2: {
        p.u8();
        // The target was pushed last and so comes off first.
        const SwfValue target = pop(ctx);
        const SwfValue url = pop(ctx);
        m_host->getUrl(url.toString(v), target.toString(v));
        break;
    }
    case SwfAction::Call:
        callFrame(ctx, pop(ctx));
        break;
    default:
        return Flow::NotMine;
    }
    return Flow::Next;
}

// Goes to a frame given on the stack, then plays or stops by the lowest flag bit, even if the
// frame was not found. A string such as "door:open" first picks the clip door and then the label
// open on its timeline.
void SwfInterpreter::gotoFrame2(Context &ctx, SwfBitReader &p)
{
    SwfClip *clip = targetClip(ctx);
    const quint8 flags = p.u8();
    // The payload holds a bias only when this flag is set; without it nothing more is read.
    const int bias = (flags & 0x02) ? p.u16() : 0;
    const SwfValue frame = pop(ctx);
    SwfClip *target = clip;
    SwfValue which = frame;
    if (frame.isString()) {
        const qsizetype colon = frame.string.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            target = resolvePath(clip, frame.string.left(colon));
            which = SwfValue::fromString(frame.string.mid(colon + 1));
        }
    }
    int index = frameFor(target, which);
    // The bias is added to numbers but not to strings: frame 3 with a bias of 10 gives 2 + 10 =
    // 12.
    if (index >= 0 && !which.isString())
        index += bias;
    if (target && index >= 0)
        m_host->gotoFrame(target, index);
    if (target)
        m_host->setPlaying(target, flags & 0x01);
}

// The Call action: a frame's actions run as a subroutine of this block.
void SwfInterpreter::callFrame(Context &ctx, const SwfValue &frame)
{
    SwfClip *clip = targetClip(ctx);
    const int index = frameFor(clip, frame);
    // The index is checked because it is used directly on the frames below, and the depth because
    // a frame may call itself.
    if (!clip || index < 0 || index >= clip->frameCount() || m_depth >= maxCallDepth)
        return;
    const SwfTimeline *timeline = clip->timeline();
    ++m_depth;
    for (const SwfFrameTag &tag : timeline->frames[index].tags) {
        if (tag.kind == SwfFrameTag::Kind::Actions) {
            // Each action tag gets a stack and a constant pool of its own, while variables still
            // go to the same clip. The call by itself does not move the clip to the frame.
            Context inner;
            inner.code = tag.actions;
            inner.end = tag.actions.size();
            inner.targetObject = ctx.targetObject;
            inner.originalTarget = ctx.targetObject;
            inner.self = ctx.targetObject;
            execute(inner);
        }
    }
    --m_depth;
}

SwfInterpreter::Flow SwfInterpreter::stackAction(
    Context &ctx, SwfAction action, SwfBitReader &p, qsizetype next)
{
    const int v = m_version;
    switch (action) {
    case SwfAction::Push:
        pushValues(ctx, p);
        break;
    case SwfAction::Pop:
        pop(ctx);
        break;
    case SwfAction::PushDuplicate: {
        // An empty stack is duplicated as undefined, so one value is pushed either way.
        const SwfValue top = ctx.stack.isEmpty() ? SwfValue() : ctx.stack.last();
        push(ctx, top);
        break;
    }
    case SwfAction::StackSwap: {
        const SwfValue a = pop(ctx);
        const SwfValue b = pop(ctx);
        // a was on top; pushed first, it ends up below b.
        push(ctx, a);
        push(ctx, b);
        break;
    }
    case SwfAction::ConstantPool: {
        const int count = p.u16();
        QStringList pool;
        // Stops at the end of the payload, so a count that is too high does not fill the pool with
        // empty entries. The new pool replaces the old one whole.
        for (int i = 0; i < count && !p.atEnd(); ++i)
            pool.append(text(p.cstring()));
        ctx.constants = pool;
        break;
    }
    case SwfAction::StoreRegister: {
        const int reg = p.u8();
        // The value is copied and stays on the stack; code that is done with it has to pop it.
        const SwfValue top = ctx.stack.isEmpty() ? SwfValue() : ctx.stack.last();
        // A function with registers of its own does not reach the global four, and a number beyond
        // its registers is ignored.
        if (ctx.registers) {
            if (reg < ctx.registers->size())
                (*ctx.registers)[reg] = top;
        } else if (reg < 4) {
            m_globalRegisters[reg] = top;
        }
        break;
    }
    case SwfAction::GetTime:
        pushNumber(ctx, m_host->timeMs());
        break;
    case SwfAction::Trace:
        m_host->trace(pop(ctx).toString(v));
        break;
    case SwfAction::Jump:
        return jumpBy(ctx, next, p.s16()) ? Flow::Next : Flow::Stop;
    case SwfAction::If: {
        const int offset = p.s16();
        // The condition is popped whether or not the jump is taken.
        if (pop(ctx).toBoolean(v))
            return jumpBy(ctx, next, offset) ? Flow::Next : Flow::Stop;
        break;
    }
    default:
        return Flow::NotMine;
    }
    return Flow::Next;
}

// One Push carries a run of values, each a type byte followed by its data, and pushes them in
// order, so the last ends on top. An item's length follows from its type alone, so the one after
// an unknown type cannot be found.
void SwfInterpreter::pushValues(Context &ctx, SwfBitReader &p)
{
    while (!p.atEnd() && !p.overrun()) {
        switch (SwfPushType(p.u8())) {
        case SwfPushType::String:
            push(ctx, SwfValue::fromString(text(p.cstring())));
            break;
        case SwfPushType::Float:
            pushNumber(ctx, p.f32());
            break;
        case SwfPushType::Null:
            push(ctx, SwfValue::null());
            break;
        case SwfPushType::Undefined:
            push(ctx, SwfValue());
            break;
        case SwfPushType::Register: {
            const int reg = p.u8();
            // A number outside the registers in use gives undefined.
            if (ctx.registers)
                push(ctx, ctx.registers->value(reg));
            else
                push(ctx, reg < 4 ? m_globalRegisters[reg] : SwfValue());
            break;
        }
        case SwfPushType::Boolean:
            push(ctx, SwfValue::fromBool(p.u8() != 0));
            break;
        case SwfPushType::Double:
            pushNumber(ctx, p.f64swapped());
            break;
        case SwfPushType::Integer:
            // Read as unsigned and then taken as signed: FF FF FF FF becomes -1.
            pushNumber(ctx, double(qint32(p.u32())));
            break;
        case SwfPushType::Constant8:
            // An index beyond the pool gives an empty string, so the stack still gets its value.
            push(ctx, SwfValue::fromString(ctx.constants.value(p.u8())));
            break;
        case SwfPushType::Constant16:
            push(ctx, SwfValue::fromString(ctx.constants.value(p.u16())));
            break;
        default:
            return; // unknown type: the rest of this push is lost
        }
    }
}

// Of two operands the right one lies on top, so b is popped before a throughout. Add2, Less2 and
// Equals2 look at the types of their operands, while Add, Less and Equals turn both into numbers.
SwfInterpreter::Flow SwfInterpreter::arithmeticAction(Context &ctx, SwfAction action)
{
    const int v = m_version;
    switch (action) {
    case SwfAction::Add:
    case SwfAction::Subtract:
    case SwfAction::Multiply:
    case SwfAction::Divide: {
        const double b = pop(ctx).toNumber(v);
        const double a = pop(ctx).toNumber(v);
        double r = 0;
        // A division by zero gives NaN before version 5; from then on it follows floating point,
        // where 1 / 0 is infinity.
        if (action == SwfAction::Add)
            r = a + b;
        else if (action == SwfAction::Subtract)
            r = a - b;
        else if (action == SwfAction::Multiply)
            r = a * b;
        else
            r = (b == 0 && v < 5) ? nan() : a / b;
        pushNumber(ctx, r);
        break;
    }
    case SwfAction::Equals:
    case SwfAction::Less: {
        const double b = pop(ctx).toNumber(v);
        const double a = pop(ctx).toNumber(v);
        pushBoolean(ctx, action == SwfAction::Equals ? a == b : a < b);
        break;
    }
    case SwfAction::And:
    case SwfAction::Or: {
        // Both are popped before they are combined. With the pops written inside && or ||, the
        // second could be skipped and its value left on the stack.
        const bool b = pop(ctx).toBoolean(v);
        const bool a = pop(ctx).toBoolean(v);
        pushBoolean(ctx, action == SwfAction::And ? a && b : a || b);
        break;
    }
    case SwfAction::Not:
        pushBoolean(ctx, !pop(ctx).toBoolean(v));
        break;
    case SwfAction::Add2: {
        const SwfValue b = pop(ctx);
        const SwfValue a = pop(ctx);
        push(ctx, add(a, b));
        break;
    }
    case SwfAction::Less2:
    case SwfAction::Greater: {
        SwfValue b = pop(ctx);
        SwfValue a = pop(ctx);
        // a > b is the same as b < a, so one comparison serves both actions.
        if (action == SwfAction::Greater)
            std::swap(a, b);
        // Two strings compare by character codes, so "10" is less than "9". If one side is not a
        // string, both become numbers.
        if (a.isString() && b.isString()) {
            push(ctx, SwfValue::fromBool(a.string < b.string));
        } else {
            const double x = a.toNumber(v);
            const double y = b.toNumber(v);
            // NaN has no order, so the answer is undefined and not false.
            if (std::isnan(x) || std::isnan(y))
                push(ctx, SwfValue());
            else
                push(ctx, SwfValue::fromBool(x < y));
        }
        break;
    }
    case SwfAction::Equals2: {
        const SwfValue b = pop(ctx);
        const SwfValue a = pop(ctx);
        push(ctx, SwfValue::fromBool(equals(a, b)));
        break;
    }
    case SwfAction::StrictEquals: {
        const SwfValue b = pop(ctx);
        const SwfValue a = pop(ctx);
        // Comparing the types first keeps out the conversions of equals(): "5" and 5 differ here,
        // and so do null and undefined.
        push(ctx, SwfValue::fromBool(a.type == b.type && equals(a, b)));
        break;
    }
    case SwfAction::Modulo: {
        const double b = pop(ctx).toNumber(v);
        const double a = pop(ctx).toNumber(v);
        // The result has the sign of the left side: -7 and 3 give -1.
        pushNumber(ctx, std::fmod(a, b));
        break;
    }
    case SwfAction::BitAnd:
    case SwfAction::BitOr:
    case SwfAction::BitXor:
    case SwfAction::BitLShift:
    case SwfAction::BitRShift:
    case SwfAction::BitURShift:
        bitOperation(ctx, action);
        break;
    case SwfAction::Increment:
        pushNumber(ctx, pop(ctx).toNumber(v) + 1);
        break;
    case SwfAction::Decrement:
        pushNumber(ctx, pop(ctx).toNumber(v) - 1);
        break;
    case SwfAction::ToInteger: {
        const double d = pop(ctx).toNumber(v);
        // Cuts towards zero: -2.7 gives -2.
        pushNumber(ctx, std::isnan(d) ? 0 : std::trunc(d));
        break;
    }
    case SwfAction::ToNumber:
        pushNumber(ctx, pop(ctx).toNumber(v));
        break;
    case SwfAction::RandomNumber: {
        const double max = pop(ctx).toNumber(v);
        m_random = m_random * 1103515245u + 12345u;
        const quint32 r = (m_random >> 8) & 0xFFFFFF;
        // Gives a whole number from 0 up to but not including max: with max 6 and r 1000 the
        // result is 1000 % 6 = 4. A max below 1 or NaN gives 0. The cap at 2^24 fits the 24 bits
        // of r and keeps the cast within range.
        pushNumber(ctx, max >= 1 && !std::isnan(max) ? double(r % quint32(qMin(max, 16777216.0))) : 0);
        break;
    }
    default:
        return stringAction(ctx, action);
    }
    return Flow::Next;
}

// For shifts b, on top, is the count and a the value. The low five bits of the count are used, as
// C++ leaves shifts by 32 or more undefined; a count of 33 shifts by 1.
void SwfInterpreter::bitOperation(Context &ctx, SwfAction action)
{
    const qint32 b = pop(ctx).toInt32(m_version);
    const qint32 a = pop(ctx).toInt32(m_version);
    double r = 0;
    switch (action) {
    case SwfAction::BitAnd:
        r = a & b;
        break;
    case SwfAction::BitOr:
        r = a | b;
        break;
    case SwfAction::BitXor:
        r = a ^ b;
        break;
    case SwfAction::BitLShift:
        // Shifted as unsigned, so that bits can move into the sign place without signed overflow:
        // 1 shifted by 31 gives -2147483648.
        r = qint32(quint32(a) << (b & 31));
        break;
    case SwfAction::BitRShift:
        r = a >> (b & 31);
        break;
    default:
        // Fills with zeros: -1 shifted by 28 gives 15. Shifted by 0 it gives 4294967295, which
        // does not fit an int and is why r is a double.
        r = double(quint32(a) >> (b & 31));
        break;
    }
    pushNumber(ctx, r);
}

// Operands are turned into text first. The Mb actions share the code of the plain ones, since
// strings are held as UTF-16 here, and lengths and places count its units.
SwfInterpreter::Flow SwfInterpreter::stringAction(Context &ctx, SwfAction action)
{
    const int v = m_version;
    switch (action) {
    case SwfAction::StringEquals:
    case SwfAction::StringLess:
    case SwfAction::StringGreater: {
        const QString b = pop(ctx).toString(v);
        const QString a = pop(ctx).toString(v);
        pushBoolean(ctx,
            action == SwfAction::StringEquals     ? a == b
                : action == SwfAction::StringLess ? a < b
                                                  : a > b);
        break;
    }
    case SwfAction::StringLength:
    case SwfAction::MbStringLength:
        pushNumber(ctx, double(pop(ctx).toString(v).size()));
        break;
    case SwfAction::StringAdd: {
        const QString b = pop(ctx).toString(v);
        const QString a = pop(ctx).toString(v);
        push(ctx, SwfValue::fromString(clampString(a + b)));
        break;
    }
    case SwfAction::StringExtract:
    case SwfAction::MbStringExtract: {
        const double count = pop(ctx).toNumber(v);
        const double index = pop(ctx).toNumber(v);
        const QString s = pop(ctx).toString(v);
        // Places count from 1: "movie" with index 2 and count 3 gives from 1 and n 3, so "ovi". An
        // index below 1 starts at the front, and a negative or NaN count takes the rest.
        const qsizetype from = std::isnan(index) ? 0 : qsizetype(qBound(0.0, index - 1, double(s.size())));
        const qsizetype n
            = (std::isnan(count) || count < 0) ? s.size() : qsizetype(qMin(count, double(s.size())));
        push(ctx, SwfValue::fromString(s.mid(from, n)));
        break;
    }
    case SwfAction::CharToAscii:
    case SwfAction::MbCharToAscii: {
        const QString s = pop(ctx).toString(v);
        pushNumber(ctx, s.isEmpty() ? 0 : s.at(0).unicode());
        break;
    }
    case SwfAction::AsciiToChar:
    case SwfAction::MbAsciiToChar: {
        const double d = pop(ctx).toNumber(v);
        // A code outside 0 to 65535 comes back as -1 and is raised to 0, so the result is one
        // character in each case.
        push(ctx, SwfValue::fromString(QString(QChar(char16_t(qMax(0, indexFrom(d, 0x10000)))))));
        break;
    }
    case SwfAction::ToString:
        push(ctx, SwfValue::fromString(pop(ctx).toString(v)));
        break;
    case SwfAction::TypeOf:
        push(ctx, SwfValue::fromString(typeOf(pop(ctx))));
        break;
    default:
        return Flow::NotMine;
    }
    return Flow::Next;
}

// Clips, functions and plain objects all have the type Object, so they are told apart by what the
// object holds, clips first. Such a value must carry a non-null object, which is read here without
// a test.
QString SwfInterpreter::typeOf(const SwfValue &a)
{
    switch (a.type) {
    case SwfValue::Type::Undefined:
        return QStringLiteral("undefined");
    case SwfValue::Type::Null:
        return QStringLiteral("null");
    case SwfValue::Type::Boolean:
        return QStringLiteral("boolean");
    case SwfValue::Type::Number:
        return QStringLiteral("number");
    case SwfValue::Type::String:
        return QStringLiteral("string");
    case SwfValue::Type::Object:
        break;
    }
    return a.object->clip        ? QStringLiteral("movieclip")
        : a.object->isFunction() ? QStringLiteral("function")
                                 : QStringLiteral("object");
}

SwfInterpreter::Flow SwfInterpreter::objectAction(Context &ctx, SwfAction action)
{
    const int v = m_version;
    SwfClip *clip = targetClip(ctx);
    switch (action) {
    case SwfAction::GetVariable:
        push(ctx, getVariable(ctx, pop(ctx).toString(v)));
        break;
    case SwfAction::SetVariable: {
        const SwfValue value = pop(ctx);
        setVariable(ctx, pop(ctx).toString(v), value);
        break;
    }
    case SwfAction::DefineLocal: {
        const SwfValue value = pop(ctx);
        const QString name = pop(ctx).toString(v);
        // Outside a function there are no locals, so the value becomes a variable of the timeline.
        if (ctx.locals)
            ctx.locals->insert(name, value);
        else
            setVariable(ctx, name, value);
        break;
    }
    case SwfAction::DefineLocal2: {
        const QString name = pop(ctx).toString(v);
        // Declares a name without a value, so a local that exists already keeps its own.
        if (ctx.locals && !ctx.locals->contains(name))
            ctx.locals->insert(name, SwfValue());
        break;
    }
    case SwfAction::GetProperty: {
        const double index = pop(ctx).toNumber(v);
        const QString target = pop(ctx).toString(v);
        // An empty target means the current clip.
        SwfClip *c = resolvePath(clip ? clip : m_host->rootClip(), target);
        const int i = indexFrom(index, int(std::size(propertyNames)));
        bool found = false;
        // A result is pushed for a wrong clip or index too, because the code that follows expects
        // one.
        if (c && i >= 0)
            push(ctx, clipProperty(c, QString::fromLatin1(propertyNames[i]), &found));
        else
            push(ctx, SwfValue());
        break;
    }
    case SwfAction::SetProperty: {
        const SwfValue value = pop(ctx);
        const double index = pop(ctx).toNumber(v);
        const QString target = pop(ctx).toString(v);
        SwfClip *c = resolvePath(clip ? clip : m_host->rootClip(), target);
        const int i = indexFrom(index, int(std::size(propertyNames)));
        if (c && i >= 0)
            setClipProperty(c, QString::fromLatin1(propertyNames[i]), value);
        break;
    }
    case SwfAction::CloneSprite:
        // The three operands come off, so that later actions find their own values on top.
        pop(ctx);
        pop(ctx);
        pop(ctx);
        break;
    case SwfAction::RemoveSprite:
        pop(ctx);
        break;
    case SwfAction::StartDrag:
        pop(ctx);
        pop(ctx);
        // Four more values lie on the stack only if this flag is true; popped in the other case
        // too, they would be missing for later actions.
        if (pop(ctx).toBoolean(v)) {
            for (int i = 0; i < 4; ++i)
                pop(ctx);
        }
        break;
    case SwfAction::EndDrag:
        break;
    case SwfAction::TargetPath: {
        const SwfValue o = pop(ctx);
        if (o.isObject() && o.object->clip)
            push(ctx, SwfValue::fromString(o.object->clip->targetPath()));
        else
            push(ctx, SwfValue());
        break;
    }
    default:
        return memberAction(ctx, action);
    }
    return Flow::Next;
}

// The owner of the member lies deepest, below the name and, for SetMember, below the value as
// well, so it is popped last.
SwfInterpreter::Flow SwfInterpreter::memberAction(Context &ctx, SwfAction action)
{
    const int v = m_version;
    switch (action) {
    case SwfAction::GetMember: {
        const QString name = pop(ctx).toString(v);
        const SwfValue o = pop(ctx);
        push(ctx, getMember(o, name));
        break;
    }
    case SwfAction::SetMember: {
        const SwfValue value = pop(ctx);
        const QString name = pop(ctx).toString(v);
        const SwfValue o = pop(ctx);
        setMember(o, name, value);
        break;
    }
    case SwfAction::Delete: {
        const QString name = pop(ctx).toString(v);
        const SwfValue o = pop(ctx);
        push(ctx, SwfValue::fromBool(o.isObject() && o.object->remove(name)));
        break;
    }
    case SwfAction::Delete2: {
        const QString name = pop(ctx).toString(v);
        bool removed = false;
        // Removes the name from the first place that has it: the locals, then the target, then the
        // globals. One of the same name further out stays.
        if (ctx.locals && ctx.locals->remove(name) > 0)
            removed = true;
        else if (ctx.targetObject && ctx.targetObject->remove(name))
            removed = true;
        else
            removed = m_global->remove(name);
        push(ctx, SwfValue::fromBool(removed));
        break;
    }
    case SwfAction::InitArray: {
        const double count = pop(ctx).toNumber(v);
        QList<SwfValue> items;
        // count is off the stack by now, so its size is what remains for the elements. The
        // uppermost value becomes element 0.
        const qsizetype n = std::isnan(count) ? 0 : qsizetype(qBound(0.0, count, double(ctx.stack.size())));
        for (qsizetype i = 0; i < n; ++i)
            items.append(pop(ctx));
        push(ctx, SwfValue::fromObject(newArray(items)));
        break;
    }
    case SwfAction::InitObject: {
        const double count = pop(ctx).toNumber(v);
        // Each member takes two places on the stack, so at most half of it can be pairs: with five
        // values left and a count of 9, n is 2.
        const qsizetype n
            = std::isnan(count) ? 0 : qsizetype(qBound(0.0, count, double(ctx.stack.size() / 2)));
        SwfObject *o = newObject(m_objectPrototype);
        for (qsizetype i = 0; i < n; ++i) {
            const SwfValue value = pop(ctx);
            const QString name = pop(ctx).toString(v);
            // With a full heap there is no object, but the pairs still come off the stack.
            if (o)
                o->set(name, value);
        }
        push(ctx, SwfValue::fromObject(o));
        break;
    }
    case SwfAction::Enumerate:
    case SwfAction::Enumerate2: {
        const SwfValue a = pop(ctx);
        const SwfValue o = action == SwfAction::Enumerate ? getVariable(ctx, a.toString(v)) : a;
        // Null goes first and so lies under the names; a script's loop takes names until it meets
        // it. The object's own properties are listed, not those of its prototype.
        push(ctx, SwfValue::null());
        if (o.isObject()) {
            for (auto it = o.object->properties.constBegin(); it != o.object->properties.constEnd(); ++it)
                push(ctx, SwfValue::fromString(it.key()));
        }
        break;
    }
    default:
        return Flow::NotMine;
    }
    return Flow::Next;
}

// Defines and calls functions, makes objects and handles the actions that change how a block goes
// on. A call or construction pushes one result, undefined if nothing could be run, so the code
// after it finds the stack as it expects.
SwfInterpreter::Flow SwfInterpreter::functionAction(
    Context &ctx, SwfAction action, SwfBitReader &p, qsizetype next)
{
    const int v = m_version;
    SwfClip *clip = targetClip(ctx);
    switch (action) {
    case SwfAction::DefineFunction:
    case SwfAction::DefineFunction2:
        defineFunction(ctx, action == SwfAction::DefineFunction2, p, next);
        break;
    case SwfAction::CallFunction: {
        const QString name = pop(ctx).toString(v);
        const QList<SwfValue> args = popArgs(ctx);
        // No object is passed, so inside the function this falls back to the target clip.
        push(ctx, call(getVariable(ctx, name), nullptr, args, clip));
        break;
    }
    case SwfAction::CallMethod: {
        const SwfValue nameValue = pop(ctx);
        const SwfValue object = pop(ctx);
        const QList<SwfValue> args = popArgs(ctx);
        const QString name = nameValue.toString(v);
        // Without a name the object is itself the function, and the caller's this is handed on.
        if (nameValue.isNullish() || name.isEmpty()) {
            push(ctx, call(object, ctx.self, args, clip));
        } else {
            const SwfValue fn = getMember(object, name);
            SwfObject *self = object.isObject() ? object.object : nullptr;
            // A method of a clip runs on that clip's timeline, so plain names in it are that
            // clip's variables. With other objects the caller's timeline stays in use.
            SwfClip *where = self && self->clip ? self->clip : clip;
            push(ctx, call(fn, self, args, where));
        }
        break;
    }
    case SwfAction::NewObject: {
        const QString name = pop(ctx).toString(v);
        const QList<SwfValue> args = popArgs(ctx);
        push(ctx, construct(getVariable(ctx, name), args, ctx));
        break;
    }
    case SwfAction::NewMethod: {
        const SwfValue nameValue = pop(ctx);
        const SwfValue object = pop(ctx);
        const QList<SwfValue> args = popArgs(ctx);
        const QString name = nameValue.toString(v);
        // Without a name the object is itself the constructor; otherwise the constructor is a
        // member of it.
        const SwfValue ctor = (nameValue.isNullish() || name.isEmpty()) ? object : getMember(object, name);
        push(ctx, construct(ctor, args, ctx));
        break;
    }
    case SwfAction::Extends:
    case SwfAction::InstanceOf:
    case SwfAction::CastOp:
    case SwfAction::ImplementsOp:
        classAction(ctx, action);
        break;
    case SwfAction::Return:
        ctx.returnValue = pop(ctx);
        ctx.finished = true;
        return Flow::Stop;
    case SwfAction::Throw: // nothing here catches, so the whole run ends
        pop(ctx);
        // execute() and call() test this flag, so the blocks that led here stop as well, until
        // run() clears it.
        m_throwing = true;
        return Flow::Stop;
    case SwfAction::Try: { // run the try block, step over the catch block
        p.u8(); // flags
        const int trySize = p.u16();
        const int catchSize = p.u16();
        p.u16(); // finally size: the finally block runs as it follows
        // With next at 100, a try block of 20 bytes and a catch block of 10, reaching 120
        // continues at 130. With no catch block there is nothing to step over.
        if (catchSize > 0)
            ctx.skips.append({next + trySize, next + trySize + catchSize});
        break;
    }
    case SwfAction::With: {
        const int size = p.u16();
        const SwfValue o = pop(ctx);
        // A value that is not an object still gets an entry, with a null object that getVariable()
        // passes over. With 16 scopes open none is added, and the body runs with the outer ones.
        if (ctx.scopes.size() < 16)
            ctx.scopes.append({o.isObject() ? o.object : nullptr, next + size});
        break;
    }
    default:
        return Flow::NotMine;
    }
    return Flow::Next;
}

// Reads the function's header from the payload; its body follows the action in the code. The
// function keeps the code, its bounds and the present constant pool, because it may be called
// after this Context is gone or has loaded another pool.
void SwfInterpreter::defineFunction(Context &ctx, bool isFunction2, SwfBitReader &p, qsizetype next)
{
    const QString name = text(p.cstring());
    const int paramCount = p.u16();
    SwfFunctionCode fn;
    fn.isFunction2 = isFunction2;
    if (fn.isFunction2) {
        fn.registerCount = p.u8();
        const int low = p.u8();
        const int high = p.u8();
        fn.flags = quint16(low | (high << 8));
    }
    for (int i = 0; i < paramCount && !p.atEnd(); ++i) {
        // Here a register byte comes before each name. The two lists must stay in step, as call()
        // pairs them by index.
        if (fn.isFunction2)
            fn.paramRegisters.append(p.u8());
        fn.params.append(text(p.cstring()));
    }
    const int size = p.u16();
    fn.code = ctx.code;
    fn.begin = next;
    // Cut at the end of the enclosing code, so that a body with too large a size does not run past
    // it.
    fn.end = qMin<qsizetype>(next + size, ctx.end);
    fn.constants = ctx.constants;
    // Steps over the body, which would otherwise run at once as part of the block that defines it.
    ctx.pc = fn.end;
    SwfObject *f = newObject(nullptr);
    if (f) {
        f->hasCode = true;
        f->code = fn;
        // Each function gets a prototype of its own, because construct() links new objects to it
        // and methods set there must not show up on other classes.
        SwfObject *prototype = newObject(m_objectPrototype);
        if (prototype) {
            prototype->set(QStringLiteral("constructor"), SwfValue::fromObject(f));
            f->set(QStringLiteral("prototype"), SwfValue::fromObject(prototype));
        }
    }
    // A function without a name is left on the stack for the next action. A named one becomes a
    // local inside a function and otherwise a variable set through setVariable().
    if (name.isEmpty()) {
        push(ctx, SwfValue::fromObject(f));
    } else if (ctx.locals) {
        ctx.locals->insert(name, SwfValue::fromObject(f));
    } else {
        setVariable(ctx, name, SwfValue::fromObject(f));
    }
}

void SwfInterpreter::classAction(Context &ctx, SwfAction action)
{
    switch (action) {
    case SwfAction::Extends: {
        const SwfValue superclass = pop(ctx);
        const SwfValue subclass = pop(ctx);
        if (subclass.isObject() && superclass.isObject()) {
            // The subclass gets a new prototype that inherits from the superclass's, so a method
            // added to the subclass does not appear on the superclass. It replaces the prototype
            // the subclass had, so methods have to be added after this action.
            const SwfValue superPrototype = getMember(superclass, QStringLiteral("prototype"));
            SwfObject *prototype
                = newObject(superPrototype.isObject() ? superPrototype.object : m_objectPrototype);
            if (prototype) {
                prototype->set(QStringLiteral("__constructor__"), superclass);
                subclass.object->set(QStringLiteral("prototype"), SwfValue::fromObject(prototype));
            }
        }
        break;
    }
    case SwfAction::InstanceOf: {
        const SwfValue ctor = pop(ctx);
        const SwfValue o = pop(ctx);
        bool result = false;
        const SwfValue prototype = getMember(ctor, QStringLiteral("prototype"));
        if (o.isObject() && prototype.isObject()) {
            const SwfObject *p2 = o.object->prototype;
            // Scripts can set __proto__ and so link prototypes in a circle; the limit of 64 ends
            // the walk in that case.
            for (int i = 0; p2 && i < 64 && !result; ++i, p2 = p2->prototype)
                result = p2 == prototype.object;
        }
        push(ctx, SwfValue::fromBool(result));
        break;
    }
    case SwfAction::CastOp: {
        const SwfValue o = pop(ctx);
        pop(ctx);
        push(ctx, o);
        break;
    }
    case SwfAction::ImplementsOp:
        // Takes one value off, then a count and as many values as it says, so that the stack is
        // left as the next action expects it.
        pop(ctx);
        popArgs(ctx);
        break;
    default:
        break;
    }
}
