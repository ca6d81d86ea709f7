#pragma once

#include "movie/swfvalue.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>

class SwfClip;
class SwfInterpreter;

// A function defined by DefineFunction or DefineFunction2: a slice of the action
// block it came from, with the constant pool that was in force there.
struct SwfFunctionCode
{
    QByteArray code;
    qsizetype begin = 0;
    qsizetype end = 0;
    QStringList params;
    QList<int> paramRegisters; // DefineFunction2: 0 = by name
    int registerCount = 0;
    quint16 flags = 0;
    bool isFunction2 = false;
    QStringList constants;
};

// The text that all the objects of one interpreter keep in their property
// names and text values, in characters. A script may build a long string in
// every frame and keep each one; past the cap a store is refused, and the
// player stops the movie.
struct SwfTextBudget
{
    static constexpr qint64 max = 1 << 24;
    qint64 held = 0;
    bool exceeded = false;
};

using SwfNativeFunction = std::function<SwfValue(SwfInterpreter &, SwfObject *self, const QList<SwfValue> &)>;

// A script object: properties and a prototype link, and optionally a function
// (script or native) or the movie clip it stands for.
class SwfObject
{
public:
    bool isFunction() const { return hasCode || bool(native); }
    SwfValue get(const QString &name) const; // own or inherited
    bool hasOwn(const QString &name) const { return properties.contains(name); }
    // Both count against the budget, when the object has one.
    void set(const QString &name, const SwfValue &value);
    bool remove(const QString &name);

    QHash<QString, SwfValue> properties;
    SwfObject *prototype = nullptr;
    bool hasCode = false;
    SwfFunctionCode code;
    SwfNativeFunction native;
    SwfClip *clip = nullptr;
    bool isArray = false;
    SwfTextBudget *text = nullptr;
};
