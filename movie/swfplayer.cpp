/*
 * Plays a movie tick by tick and answers the mouse. Each tick first moves the timelines, which
 * edits the display lists and queues action blocks; the queue then runs in the interpreter, which
 * can call back to move clips, so scripts never run in the middle of a display list edit. Mouse
 * input hit-tests the same lists and sends button actions through the same queue. Allowances for
 * work, script steps, live clips and queue length bound it all, and commands and traces pile up
 * until the caller takes them.
 */
#include "movie/swfplayer.h"

#include <vector>

SwfPlayer::SwfPlayer(std::shared_ptr<const SwfMovie> movie)
    : m_movie(std::move(movie))
{
    m_root = std::make_shared<SwfClip>(&m_movie->timeline, 0, nullptr, &m_liveClips);
    m_interpreter = std::make_unique<SwfInterpreter>(this, m_movie->version);
    m_interpreter->objectFor(m_root.get());
}

SwfPlayer::~SwfPlayer()
{
    m_queue.clear();
    // Clips unlink their script objects as they go, so they go before the heap.
    m_root.reset();
    m_interpreter.reset();
}

void SwfPlayer::advance()
{
    m_interpreter->resetBudget();
    m_work = workPerTick;
    if (!m_started) {
        m_started = true;
        // The first tick shows frame 0 instead of stepping past it, so that frame's actions get
        // their run.
        showFrame(m_root.get(), 0, true);
    } else {
        step(m_root.get());
    }
    runQueue();
    enterFrameEvents();
    // The enter-frame handlers may have moved clips, which queues the actions of the new frames;
    // this second pass runs them in the same tick.
    runQueue();
    noteRunaway();
    // Raised last, so that a clip created during this tick still matches m_ticks and step() leaves
    // it on its first frame until the next one.
    ++m_ticks;
}

void SwfPlayer::step(SwfClip *clip)
{
    if (clip->bornTick != m_ticks && clip->playing) {
        const int count = clip->frameCount();
        // A timeline of one frame is left alone; wrapping it would queue its actions again on
        // every tick.
        if (count > 1) {
            // With 3 frames, currentFrame 2 gives next = 3, which is past the end: sprites wrap to
            // frame 0 whatever m_loop says, and only the root can stop there.
            const int next = clip->currentFrame + 1;
            if (next < count)
                showFrame(clip, next, true);
            else if (clip != m_root.get() || m_loop)
                rebuild(clip, 0);
            else
                clip->playing = false;
        }
    }
    // Collected after the clip itself has moved, so the list holds the children of the new frame.
    // The shared pointers keep each one alive through the loop.
    std::vector<std::shared_ptr<SwfClip>> children;
    for (auto &[depth, object] : clip->displayList) {
        if (object.clip)
            children.push_back(object.clip);
    }
    for (const auto &child : children) {
        if (child->parent() == clip && child->displayObject())
            step(child.get());
    }
}

// Applies one frame's tags on top of what is already displayed. That is right only when the frame
// before it is in place, so backward moves and wraps use rebuild() instead.
void SwfPlayer::showFrame(SwfClip *clip, int frame, bool runActions)
{
    const SwfTimeline *timeline = clip->timeline();
    if (!timeline || frame < 0 || frame >= timeline->frames.size())
        return;
    clip->currentFrame = frame;
    for (const SwfFrameTag &tag : timeline->frames[frame].tags) {
        --m_work;
        if (tag.kind == SwfFrameTag::Kind::Place)
            place(clip, tag.place);
        else if (tag.kind == SwfFrameTag::Kind::Remove)
            clip->displayList.erase(tag.place.depth);
    }
    // Queued after the tags, so actions of sprites placed by this frame stand in the queue ahead
    // of the frame's own.
    if (runActions)
        queueActions(clip, frame);
}

void SwfPlayer::queueActions(SwfClip *clip, int frame)
{
    const SwfTimeline *timeline = clip->timeline();
    if (!timeline || frame < 0 || frame >= timeline->frames.size())
        return;
    const auto &tags = timeline->frames[frame].tags;
    // Initialisation actions run once, before the frame's own.
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].kind != SwfFrameTag::Kind::InitActions)
            continue;
        const qint64 key = (qint64(frame) << 20) | i;
        if (m_initActionsRun.contains(key))
            continue;
        m_initActionsRun.insert(key);
        if (m_queue.size() < maxQueued)
            m_queue.push_back({clip->weak_from_this(), tags[i].actions});
    }
    for (const SwfFrameTag &tag : tags) {
        // The queue holds a weak pointer, as a script run earlier may remove the clip before its
        // turn comes. Blocks beyond maxQueued are dropped.
        if (tag.kind == SwfFrameTag::Kind::Actions && m_queue.size() < maxQueued)
            m_queue.push_back({clip->weak_from_this(), tag.actions});
    }
}

void SwfPlayer::place(SwfClip *clip, const SwfPlaceObject &tag)
{
    auto it = clip->displayList.find(tag.depth);
    const bool existed = it != clip->displayList.end();
    SwfDisplayState state = existed ? it->second.state : SwfDisplayState();
    const quint16 before = existed ? it->second.state.characterId : 0;
    if (!state.apply(tag, existed))
        return;
    // The same character keeps its instance, so a sprite that is only moved or recoloured goes on
    // from its current frame. A tag that brings a character without the move flag starts a new
    // instance, even when the id is the same.
    if (existed && state.characterId == before && !(tag.hasCharacter && !tag.move)) {
        it->second.state = state;
        if (it->second.clip && tag.hasName)
            it->second.clip->name = state.name;
        return;
    }
    SwfDisplayObject &object = clip->displayList[tag.depth];
    object = SwfDisplayObject();
    object.state = state;
    instantiate(clip, tag.depth, object);
}

void SwfPlayer::instantiate(SwfClip *clip, int depth, SwfDisplayObject &object)
{
    object.kind = m_movie->kind(object.state.characterId);
    if (object.kind != SwfMovie::CharacterKind::Sprite)
        return;
    // Past a limit the object stays in the display list without a clip, so it is neither stepped
    // nor scripted. The nesting test also ends the recursion for a sprite that contains itself.
    if (clip->nesting >= maxNesting || m_liveClips >= maxLiveClips || m_work <= 0)
        return;
    auto it = m_movie->sprites.constFind(object.state.characterId);
    if (it == m_movie->sprites.constEnd())
        return;
    auto child = std::make_shared<SwfClip>(&it.value(), object.state.characterId, clip, &m_liveClips);
    child->name = object.state.name;
    child->depth = depth;
    child->bornTick = m_ticks;
    object.clip = child;
    // May place further sprites and come back here through place(), one nesting level deeper.
    showFrame(child.get(), 0, true);
}

// Jumps to a frame without playing the ones between: it works out the display list wanted there,
// then changes the current one to match. Only the actions of the target frame are queued.
void SwfPlayer::rebuild(SwfClip *clip, int frame)
{
    const SwfTimeline *timeline = clip->timeline();
    if (!timeline)
        return;
    qint64 work = 0;
    const std::map<int, SwfDisplayState> wanted = SwfClip::stateAt(*timeline, frame, &work);
    // Working out a late frame costs more than showing one, so the cost is charged to the tick; a
    // script that jumps back over and over runs out of work.
    m_work -= work;
    // Objects that stay from one frame to the other keep their instance (and a
    // sprite its own frame), as they would when played through.
    for (auto it = clip->displayList.begin(); it != clip->displayList.end();) {
        auto w = wanted.find(it->first);
        if (w == wanted.end() || w->second.characterId != it->second.state.characterId)
            it = clip->displayList.erase(it);
        else
            ++it;
    }
    for (const auto &[depth, state] : wanted) {
        auto it = clip->displayList.find(depth);
        if (it != clip->displayList.end()) {
            it->second.state = state;
            if (it->second.clip)
                it->second.clip->name = state.name;
            continue;
        }
        SwfDisplayObject &object = clip->displayList[depth];
        object.state = state;
        instantiate(clip, depth, object);
    }
    clip->currentFrame = frame;
    queueActions(clip, frame);
}

void SwfPlayer::gotoFrame(SwfClip *clip, int frame)
{
    if (!clip || m_work <= 0)
        return;
    const int count = clip->frameCount();
    if (count == 0)
        return;
    // With 10 frames, a request for 25 becomes 9 and one for -1 becomes 0. A jump to the current
    // frame then does nothing, not even queue its actions again.
    frame = qBound(0, frame, count - 1);
    if (frame == clip->currentFrame)
        return;
    if (frame > clip->currentFrame) {
        // From frame 2 to 5, the tags of 3, 4 and 5 are applied but only the actions of 5 are
        // queued.
        for (int f = clip->currentFrame + 1; f <= frame && m_work > 0; ++f)
            showFrame(clip, f, f == frame);
        clip->currentFrame = frame;
    } else {
        rebuild(clip, frame);
    }
}

void SwfPlayer::setPlaying(SwfClip *clip, bool playing)
{
    if (clip)
        clip->playing = playing;
}

void SwfPlayer::getUrl(const QString &url, const QString &target)
{
    static const QLatin1String prefix("fscommand:");
    if (!url.startsWith(prefix, Qt::CaseInsensitive))
        return; // no browser to open pages in
    // One long text sent a thousand times in a frame would be a thousand copies.
    const qsizetype text = url.size() - prefix.size() + target.size();
    // The prefix is matched in any case and cut off: "FSCommand:play" is stored as "play". Beyond
    // either cap a command is dropped.
    if (m_commands.size() < maxCommands && m_commandText + text <= maxCommandText) {
        m_commands.append({url.mid(prefix.size()), target});
        m_commandText += text;
    }
}

void SwfPlayer::trace(const QString &message)
{
    if (m_traces.size() < 1000)
        m_traces.append(message.left(1000));
}

// Movie time, counted in ticks and not by a clock: 24 ticks at 12 frames a second give 2000 ms. A
// rate of zero or less counts as 12.
double SwfPlayer::timeMs() const
{
    const double rate = m_movie->frameRate > 0 ? m_movie->frameRate : 12;
    return m_ticks * 1000.0 / rate;
}

void SwfPlayer::runQueue()
{
    while (!m_queue.empty() && !m_interpreter->budgetExhausted()) {
        // Taken out of the queue before it runs, because the script may append to the queue.
        // Blocks added that way are run by this same loop.
        Pending pending = std::move(m_queue.front());
        m_queue.pop_front();
        if (auto clip = pending.clip.lock())
            m_interpreter->run(pending.code, clip.get());
    }
    // Whatever the step allowance did not reach is discarded, not carried over to the next tick.
    m_queue.clear();
}

void SwfPlayer::noteRunaway()
{
    // A frame's scripts that use up the whole allowance are caught in a loop
    // (or as good as): they are cut off every frame and never get anywhere.
    if (m_interpreter->budgetExhausted() && m_fault.isEmpty())
        m_fault = QStringLiteral("a script runs without end");
    // Only the first fault is kept, so running out of steps takes precedence when both happen at
    // once.
    if (m_interpreter->textExceeded() && m_fault.isEmpty())
        m_fault = QStringLiteral("the scripts keep more text than a movie may hold");
}

void SwfPlayer::enterFrameEvents()
{
    // Handlers are gathered before any is called, since a handler may change the display lists
    // being walked. The pointers are weak because it may also remove a clip further down the list.
    std::vector<std::weak_ptr<SwfClip>> clips;
    std::vector<SwfClip *> pending {m_root.get()};
    while (!pending.empty()) {
        SwfClip *clip = pending.back();
        pending.pop_back();
        if (clip->object && clip->object->get(QStringLiteral("onEnterFrame")).isObject())
            clips.push_back(clip->weak_from_this());
        for (auto &[depth, object] : clip->displayList) {
            if (object.clip)
                pending.push_back(object.clip.get());
        }
    }
    for (const auto &weak : clips) {
        if (m_interpreter->budgetExhausted())
            break;
        if (auto clip = weak.lock()) {
            if (!clip->object)
                continue;
            // Looked up again, as an earlier handler may have replaced or deleted it.
            const SwfValue handler = clip->object->get(QStringLiteral("onEnterFrame"));
            m_interpreter->call(handler, clip->object, {}, clip.get());
        }
    }
}

QList<SwfCommand> SwfPlayer::takeCommands()
{
    // The tally has to go back to zero together with the list, or getUrl() would soon refuse every
    // command.
    m_commandText = 0;
    return std::exchange(m_commands, {});
}

QStringList SwfPlayer::takeTraces()
{
    return std::exchange(m_traces, {});
}

// Gives the first frame of a sprite definition, worked out once per id and cached. An unknown id
// gets an empty state.
const std::map<int, SwfDisplayState> &SwfPlayer::staticSprite(quint16 id) const
{
    auto it = m_staticSprites.find(id);
    if (it == m_staticSprites.end()) {
        auto sprite = m_movie->sprites.constFind(id);
        std::map<int, SwfDisplayState> state;
        if (sprite != m_movie->sprites.constEnd())
            state = SwfClip::stateAt(sprite.value(), 0);
        it = m_staticSprites.insert(id, std::move(state));
    }
    return it.value();
}

// Tests a point against a character's definition, not a live instance, so a sprite counts as it
// looks on its first frame. The budget is shared by the whole search, and running out counts as a
// miss.
bool SwfPlayer::characterHit(quint16 id, const QTransform &toStage, const QPointF &twips, int nesting) const
{
    if (nesting > maxNesting || --m_hitBudget < 0)
        return false;
    switch (m_movie->kind(id)) {
    case SwfMovie::CharacterKind::Shape: {
        auto found = m_movie->shapes.constFind(id);
        if (found == m_movie->shapes.constEnd())
            return false;
        const SwfShape &shape = found.value();
        bool invertible = false;
        const QTransform inverse = toStage.inverted(&invertible);
        if (!invertible)
            return false;
        // The point is brought into the shape's own space instead of transforming every path:
        // under a shift of (200, 0), the point (250, 40) becomes (50, 40). The bounds then rule
        // out most shapes cheaply.
        const QPointF local = inverse.map(twips);
        if (!shape.bounds.contains(local))
            return false;
        for (const SwfShapeLayer &layer : shape.layers) {
            for (const QPainterPath &path : layer.fillPaths) {
                if (path.contains(local))
                    return true;
            }
        }
        return false;
    }
    case SwfMovie::CharacterKind::Sprite:
        for (const auto &[depth, state] : staticSprite(id)) {
            if (characterHit(state.characterId, state.matrix * toStage, twips, nesting + 1))
                return true;
        }
        return false;
    default:
        return false;
    }
}

bool SwfPlayer::findButton(
    const SwfClip *clip, const QTransform &toStage, const QPointF &twips, ButtonHit *hit) const
{
    if (clip->nesting > maxNesting || --m_hitBudget < 0)
        return false;
    // Highest depth first, so the topmost button wins. Plain shapes lying above a button do not
    // block it.
    for (auto it = clip->displayList.rbegin(); it != clip->displayList.rend(); ++it) {
        const SwfDisplayObject &object = it->second;
        // Hiding a sprite hides the buttons inside it too. Objects with a clip depth are masks and
        // are not drawn themselves.
        if (!object.state.visible || object.state.clipDepth > 0)
            continue;
        const QTransform world = object.state.matrix * toStage;
        if (object.kind == SwfMovie::CharacterKind::Button) {
            auto found = m_movie->buttons.constFind(object.state.characterId);
            if (found == m_movie->buttons.constEnd())
                continue;
            const SwfButton &button = found.value();
            for (const SwfButtonRecord &record : button.records) {
                // Only the hit-test records define the active area; what the button draws in its
                // other states does not matter here.
                if ((record.states & SwfButtonRecord::HitTest)
                    && characterHit(record.characterId, record.matrix * world, twips, clip->nesting + 1)) {
                    hit->owner = std::const_pointer_cast<SwfClip>(clip->shared_from_this());
                    hit->depth = it->first;
                    hit->buttonId = object.state.characterId;
                    return true;
                }
            }
        } else if (object.clip && findButton(object.clip.get(), world, twips, hit)) {
            return true;
        }
    }
    return false;
}

SwfPlayer::ButtonHit SwfPlayer::buttonAt(const QPointF &stagePoint) const
{
    ButtonHit hit;
    m_hitBudget = hitTestBudget;
    // From pixels to twips, 20 to a pixel, shifted by the stage origin: (10, 5) becomes (200, 100)
    // when the frame starts at zero.
    const QPointF twips = stagePoint * 20.0 + m_movie->frameRect.topLeft();
    findButton(m_root.get(), QTransform(), twips, &hit);
    return hit;
}

bool SwfPlayer::hasButtonAt(const QPointF &stagePoint) const
{
    return buttonAt(stagePoint).depth >= 0;
}

void SwfPlayer::runButtonActions(const ButtonHit &hit, quint16 conditionMask)
{
    auto owner = hit.owner.lock();
    if (!owner)
        return;
    auto found = m_movie->buttons.constFind(hit.buttonId);
    if (found == m_movie->buttons.constEnd())
        return;
    const SwfButton &button = found.value();
    // Mouse input arrives outside advance(), so it gets allowances of its own rather than what the
    // last tick left over.
    m_interpreter->resetBudget();
    m_work = workPerTick;
    for (const SwfButtonAction &action : button.actions) {
        if ((action.conditions & conditionMask) && m_queue.size() < maxQueued)
            m_queue.push_back({owner, action.actions});
    }
    runQueue();
    noteRunaway();
}

bool SwfPlayer::mousePress(const QPointF &stagePoint)
{
    if (!m_started)
        return false;
    m_pressed = buttonAt(stagePoint);
    if (m_pressed.depth < 0)
        return false;
    // Hovering is not tracked, so a press satisfies both conditions that end with the button down.
    runButtonActions(m_pressed, SwfButtonAction::OverUpToOverDown | SwfButtonAction::IdleToOverDown);
    return true;
}

bool SwfPlayer::mouseRelease(const QPointF &stagePoint)
{
    // Cleared first, so one press is answered by one release at most.
    const ButtonHit pressed = std::exchange(m_pressed, ButtonHit());
    if (!m_started || pressed.depth < 0)
        return false;
    // Tested afresh, since the display list may have changed since the press. Letting go anywhere
    // else, even on another button, gives the pressed one its release-outside actions.
    const ButtonHit now = buttonAt(stagePoint);
    const bool same = now.depth == pressed.depth && now.buttonId == pressed.buttonId
        && now.owner.lock() == pressed.owner.lock();
    runButtonActions(
        pressed, same ? quint16(SwfButtonAction::OverDownToOverUp) : quint16(SwfButtonAction::OutDownToIdle));
    return true;
}

bool SwfPlayer::click(const QPointF &stagePoint)
{
    if (!mousePress(stagePoint))
        return false;
    // The press actions have already run by now, so if they moved the movie, the release is tested
    // against the new frame.
    mouseRelease(stagePoint);
    return true;
}
