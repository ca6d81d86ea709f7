/*
 * Keeps the state behind each depth of a timeline and the tree of clips playing in it. Place tags
 * are folded into an SwfDisplayState, either live or by stateAt(), which replays a timeline from
 * its first frame. A clip owns its children through its display list and points back to its
 * parent, so lookups go down by name and up by pointer. Script objects are linked but not owned.
 */
#include "movie/swfclip.h"

#include "movie/swfobject.h"

bool SwfDisplayState::apply(const SwfPlaceObject &place, bool existed)
{
    if (!existed && !place.hasCharacter)
        return false;
    // A place tag with a character and no move resets the depth. With move and a character, as in
    // a morph or swap, the new character keeps the old matrix, name and other values that the tag
    // leaves out.
    if (!existed || !place.move) {
        // A new character at the depth starts from a clean state.
        if (!existed || place.hasCharacter)
            *this = SwfDisplayState();
    }
    if (place.hasCharacter)
        characterId = place.characterId;
    if (place.hasMatrix)
        matrix = place.matrix;
    if (place.hasColorTransform)
        colorTransform = place.colorTransform;
    if (place.hasRatio)
        ratio = place.ratio;
    if (place.hasName)
        name = place.name;
    if (place.hasClipDepth)
        clipDepth = place.clipDepth;
    if (place.hasVisible)
        visible = place.visible;
    return true;
}

SwfClip::SwfClip(const SwfTimeline *timeline, quint16 characterId, SwfClip *parent, int *liveCounter)
    : nesting(parent ? parent->nesting + 1 : 0)
    , m_timeline(timeline)
    , m_characterId(characterId)
    , m_parent(parent)
    , m_liveCounter(liveCounter)
{
    // The counter belongs to the creator and is shared by clips, so it must outlive them; the
    // destructor takes the one back.
    if (m_liveCounter)
        ++*m_liveCounter;
}

SwfClip::~SwfClip()
{
    // The script object outlives the clip in the interpreter's heap.
    if (object)
        object->clip = nullptr;
    // Children go first, while this clip is still whole for them to look at.
    displayList.clear();
    if (m_liveCounter)
        --*m_liveCounter;
}

std::map<int, SwfDisplayState> SwfClip::stateAt(const SwfTimeline &timeline, int frame, qint64 *work)
{
    std::map<int, SwfDisplayState> states;
    // A frame past the end is cut to the last one, and a negative frame gives an empty list.
    const int last = qMin<int>(frame, int(timeline.frames.size()) - 1);
    for (int f = 0; f <= last; ++f) {
        for (const SwfFrameTag &tag : timeline.frames[f].tags) {
            if (work)
                ++*work;
            if (tag.kind == SwfFrameTag::Kind::Place) {
                auto it = states.find(tag.place.depth);
                const bool existed = it != states.end();
                // The tag works on a copy that is stored after apply() accepts it, so a refused
                // move leaves no empty entry at the depth.
                SwfDisplayState state = existed ? it->second : SwfDisplayState();
                if (state.apply(tag.place, existed))
                    states[tag.place.depth] = state;
            } else if (tag.kind == SwfFrameTag::Kind::Remove) {
                states.erase(tag.place.depth);
            }
        }
    }
    return states;
}

QString SwfClip::targetPath() const
{
    if (!m_parent)
        return QStringLiteral("_level0");
    return m_parent->targetPath() + QLatin1Char('.') + name;
}

SwfClip *SwfClip::childNamed(const QString &childName) const
{
    if (childName.isEmpty())
        return nullptr;
    // The map is ordered by depth, so of two clips with the same name the one at the lower depth
    // is found. The name compared is the one in the display entry, not the clip's own copy.
    for (const auto &[d, entry] : displayList) {
        if (entry.clip && entry.state.name.compare(childName, Qt::CaseInsensitive) == 0)
            return entry.clip.get();
    }
    return nullptr;
}

SwfDisplayObject *SwfClip::displayObject() const
{
    if (!m_parent)
        return nullptr;
    // The depth alone is not proof: another character may have taken the place since, so the entry
    // must still hold this very clip.
    auto it = m_parent->displayList.find(depth);
    if (it == m_parent->displayList.end() || it->second.clip.get() != this)
        return nullptr;
    return &it->second;
}
