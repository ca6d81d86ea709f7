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
