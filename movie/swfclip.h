#pragma once

#include "movie/swfmovie.h"

#include <map>
#include <memory>

class SwfObject;
class SwfClip;

// How a timeline shows one character at one depth: what the place tags said.
struct SwfDisplayState
{
    quint16 characterId = 0;
    QTransform matrix;
    SwfColorTransform colorTransform;
    quint16 ratio = 0;
    QString name;
    quint16 clipDepth = 0;
    bool visible = true;

    // Applies a place tag to the state at its depth; existed tells whether the
    // depth was occupied. Returns false when the tag cannot apply (a move of an
    // empty depth).
    bool apply(const SwfPlaceObject &place, bool existed);
};

struct SwfDisplayObject
{
    SwfDisplayState state;
    SwfMovie::CharacterKind kind = SwfMovie::CharacterKind::None;
    std::shared_ptr<SwfClip> clip; // sprites only: the instance with its own timeline
};

// One playing timeline: the main movie or an instance of a sprite. It keeps its
// display list (depth -> object), its frame and whether it plays; the player
// steps it and the interpreter reaches it through its script object.
class SwfClip : public std::enable_shared_from_this<SwfClip>
{
public:
    SwfClip(const SwfTimeline *timeline, quint16 characterId, SwfClip *parent, int *liveCounter = nullptr);
    ~SwfClip();

    SwfClip(const SwfClip &) = delete;
    SwfClip &operator=(const SwfClip &) = delete;

    const SwfTimeline *timeline() const { return m_timeline; }
    quint16 characterId() const { return m_characterId; }
    SwfClip *parent() const { return m_parent; }
    int frameCount() const { return m_timeline ? int(m_timeline->frames.size()) : 0; }

    // The path scripts name this clip by: "_level0", "_level0.door".
    QString targetPath() const;
    SwfClip *childNamed(const QString &name) const;
    SwfDisplayObject *displayObject() const; // this clip's entry in its parent's list

    // The display list a timeline has at a frame when played from its start.
    // work counts the tags applied, so callers can bound it.
    static std::map<int, SwfDisplayState> stateAt(
        const SwfTimeline &timeline, int frame, qint64 *work = nullptr);

    int currentFrame = 0; // 0-based
    bool playing = true;
    int bornTick = -1; // the player's tick in which it was placed: it steps from the next
    QString name;
    int depth = 0;
    int nesting = 0;
    std::map<int, SwfDisplayObject> displayList;
    SwfObject *object = nullptr; // script object, made when a script first needs it

private:
    const SwfTimeline *m_timeline = nullptr;
    quint16 m_characterId = 0;
    SwfClip *m_parent = nullptr;
    int *m_liveCounter = nullptr;
};
