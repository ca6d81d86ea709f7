/*
 * Reads, stores and removes script object properties. Lookups climb the prototype chain, while
 * stores and removals touch only the object's own table and keep the shared text tally in step
 * with it.
 */
#include "movie/swfobject.h"

SwfValue SwfObject::get(const QString &name) const
{
    const SwfObject *o = this;
    // Prototype chains are short; a cycle made by a script must not hang.
    for (int i = 0; o && i < 64; ++i, o = o->prototype) {
        auto it = o->properties.constFind(name);
        if (it != o->properties.constEnd())
            return it.value();
    }
    return {};
}

namespace {

qint64 textOf(const QString &name, const SwfValue &value)
{
    return name.size() + (value.isString() ? value.string.size() : 0);
}

} // namespace

void SwfObject::set(const QString &name, const SwfValue &value)
{
    auto it = properties.find(name);
    if (text) {
        const qint64 before = it == properties.end() ? 0 : textOf(name, it.value());
        // Overwriting swaps the old cost for the new: property "x" going from "abc" to "hello"
        // adds 6 - 4 = 2. A refused store leaves both the old value and the tally as they were.
        const qint64 held = text->held - before + textOf(name, value);
        if (held > SwfTextBudget::max) {
            text->exceeded = true;
            return;
        }
        text->held = held;
    }
    if (it == properties.end())
        properties.insert(name, value);
    else
        it.value() = value;
}

bool SwfObject::remove(const QString &name)
{
    auto it = properties.find(name);
    if (it == properties.end())
        return false;
    if (text)
        text->held -= textOf(name, it.value());
    properties.erase(it);
    return true;
}
