/*
 * Keeps one kind per id and turns a repeat into a warning.
 */
#include "movie/swfmovie.h"

bool SwfMovie::claim(quint16 id, CharacterKind kind)
{
    if (m_kinds.contains(id)) {
        warnings.append(QStringLiteral("character %1 is defined twice").arg(id));
        return false;
    }
    m_kinds.insert(id, kind);
    return true;
}
