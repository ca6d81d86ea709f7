#pragma once

#include <QString>

class SwfObject;

// A script value: what the action stack, registers and properties hold. Objects
// are owned by the interpreter's heap; a value only points at one.
struct SwfValue
{
    enum class Type { Undefined, Null, Boolean, Number, String, Object };

    Type type = Type::Undefined;
    bool boolean = false;
    double number = 0;
    QString string;
    SwfObject *object = nullptr;

    static SwfValue undefined() { return {}; }
    static SwfValue null()
    {
        SwfValue v;
        v.type = Type::Null;
        return v;
    }
    static SwfValue fromBool(bool b)
    {
        SwfValue v;
        v.type = Type::Boolean;
        v.boolean = b;
        return v;
    }
    static SwfValue fromNumber(double n)
    {
        SwfValue v;
        v.type = Type::Number;
        v.number = n;
        return v;
    }
    static SwfValue fromString(const QString &s)
    {
        SwfValue v;
        v.type = Type::String;
        v.string = s;
        return v;
    }
    static SwfValue fromObject(SwfObject *o);

    bool isUndefined() const { return type == Type::Undefined; }
    bool isNullish() const { return type == Type::Undefined || type == Type::Null; }
    bool isString() const { return type == Type::String; }
    bool isObject() const { return type == Type::Object && object; }

    // Conversions as the player of the given SWF version makes them.
    double toNumber(int version) const;
    bool toBoolean(int version) const;
    QString toString(int version) const;
    qint32 toInt32(int version) const;

    static QString numberToString(double n);
    static double stringToNumber(const QString &s, int version);
};
