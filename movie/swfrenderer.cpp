/*
 * Paints a player's current display tree through QPainter. render() resets the frame's counters,
 * fills the background and passes the root display list to drawList(), which walks objects by
 * depth, gathers masks and sends what is drawn to drawCharacter(). Sprites and buttons lead back
 * into drawList(); shapes and bitmaps end in painter calls. Matrices are multiplied on the way
 * down, and m_base, the caller's own transform, is applied last. m_painter, m_base and the
 * counters are set up by render(), so the private drawing methods depend on it. Decoded and tinted
 * bitmaps stay cached between frames.
 */
#include "movie/swfrenderer.h"

#include "movie/swfbitmapdecoder.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace {

// Gradients run from -16384 to 16384 in a space of their own; the fill style's matrix maps that
// square into the shape.
constexpr qreal gradientHalf = 16384.0;

// Gate for matrices before they reach the painter: finite, at most 1e9 in size, and invertible. A
// matrix that flattens everything to a line or point has a determinant of about 0 and is refused,
// which also catches the zero scale that stageTransform() returns.
bool sane(const QTransform &t)
{
    const qreal values[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (qreal v : values) {
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            return false;
    }
    return std::fabs(t.determinant()) > 1e-12;
}

// The sRGB curve, for channels in 0..1; toSrgb() is its inverse.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toSrgb(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// The colour ramp as Flash builds it: 256 entries, stops at their ratios (a
// stop with the same ratio as the one before takes the next entry), blended in
// sRGB or in linear light, each entry one flat step. Handing Qt the steps keeps
// Qt from blending between stops that share a ratio, which it cannot represent.
QGradientStops rampStops(const QGradientStops &stops, const SwfColorTransform &cx, bool linearLight)
{
    struct Entry
    {
        int position = 0;
        QColor color;
    };
    QList<Entry> entries;
    // Starts below 0 so that a first stop at position 0 is not taken for a duplicate.
    int last = -1;
    for (const auto &stop : stops) {
        int position = qBound(0, int(std::lround(stop.first * 255.0)), 255);
        // Example: ratios 0.5 and 0.5 both round to 128, so the second stop moves to 129 and the
        // edge between them stays sharp. At the top end positions stick at 255 and may repeat; the
        // search below then passes over all but the last of them.
        if (position <= last)
            position = qMin(255, last + 1);
        last = position;
        entries.append({position, cx.apply(stop.second)});
    }
    if (entries.isEmpty())
        return {{0.0, QColor(Qt::transparent)}, {1.0, QColor(Qt::transparent)}};
    // Halfway from black to white gives 128 in sRGB but 188 in linear light. Alpha is blended
    // directly in both modes, since the curve applies to colour channels only.
    auto blend = [linearLight](const QColor &a, const QColor &b, double t) {
        auto channel = [&](int x, int y) {
            if (!linearLight)
                return qBound(0, int(std::lround(x * (1 - t) + y * t)), 255);
            const double v = toLinear(x / 255.0) * (1 - t) + toLinear(y / 255.0) * t;
            return qBound(0, int(std::lround(toSrgb(v) * 255.0)), 255);
        };
        const int alpha = qBound(0, int(std::lround(a.alpha() * (1 - t) + b.alpha() * t)), 255);
        return QColor(
            channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()), alpha);
    };
    QGradientStops out;
    out.reserve(512);
    // k is the last entry at or before i and only moves forward, so the whole ramp takes one pass
    // over the entries.
    qsizetype k = 0;
    for (int i = 0; i < 256; ++i) {
        while (k + 1 < entries.size() && entries[k + 1].position <= i)
            ++k;
        QColor color;
        if (i <= entries.first().position) {
            color = entries.first().color;
        } else if (k + 1 >= entries.size()) {
            color = entries.last().color;
        } else {
            // The search has stopped at an entry b beyond i, while a is at or before i, so the
            // divisor is at least 1 even where positions repeat.
            const Entry &a = entries[k];
            const Entry &b = entries[k + 1];
            color = blend(a.color, b.color, double(i - a.position) / double(b.position - a.position));
        }
        // Each step is a pair of stops with one colour. It ends 1e-7 short of the next step's
        // start, so positions keep rising and the change of colour is practically a jump.
        const qreal from = i / 256.0;
        const qreal to = (i + 1) / 256.0 - 1e-7;
        // Runs of one colour are widened rather than repeated: a ramp of a single colour comes out
        // as 2 stops instead of 512.
        if (!out.isEmpty() && out.last().second == color) {
            out.last().first = to;
            continue;
        }
        out.append({from, color});
        out.append({to, color});
    }
    return out;
}

// Works on unpremultiplied pixels, because the transform is meant for the plain colour and not for
// one already scaled by alpha. The result goes back to the premultiplied format for painting.
// scanLine() detaches the copy, so the cached source keeps its pixels even if the first conversion
// had nothing to convert.
QImage transformedImage(const QImage &source, const SwfColorTransform &cx)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = cx.apply(QColor::fromRgba(line[x]));
            line[x] = c.rgba();
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

SwfRenderer::SwfRenderer(const SwfPlayer &player)
    : m_player(player)
{ }

// Moves the frame's corner to the origin, scales, then centres; Qt applies the leftmost factor
// first. Example: an 8000 x 6000 frame in an 800 x 800 target gets the scale min(0.1, 0.133) =
// 0.1, so it is 800 x 600 with dx 0 and dy 100. An empty frame or target gives a zero scale, which
// render() turns away through sane().
QTransform SwfRenderer::stageTransform(const QRectF &frameRect, const QRectF &target)
{
    const qreal w = frameRect.width();
    const qreal h = frameRect.height();
    if (w <= 0 || h <= 0 || target.isEmpty())
        return QTransform::fromScale(0, 0);
    const qreal scale = qMin(target.width() / w, target.height() / h);
    const qreal dx = target.x() + (target.width() - w * scale) / 2.0;
    const qreal dy = target.y() + (target.height() - h * scale) / 2.0;
    return QTransform::fromTranslate(-frameRect.x(), -frameRect.y()) * QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(dx, dy);
}

QImage SwfRenderer::renderImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An empty size, or one that can't be allocated, gives a null image; it is returned before a
    // painter is opened on it.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// Charges one painting operation and its path elements to the frame's budget. A refused request
// costs nothing, so after a path too large for what is left, a smaller one can still be drawn;
// once the operations are used up, everything is refused.
bool SwfRenderer::spend(qint64 elements)
{
    if (m_operations >= maxOperations || m_elements + elements > maxPathElements)
        return false;
    ++m_operations;
    m_elements += elements;
    return true;
}

// Must run for each frame, as the budgets start again from zero here. The background is filled
// even when the stage transform is unusable, so a movie with an empty frame still covers its
// target.
void SwfRenderer::render(QPainter *painter, const QRectF &target)
{
    m_painter = painter;
    m_operations = 0;
    m_visits = 0;
    m_elements = 0;
    m_device = target;
    // Whatever the caller set up on the painter stays under the movie's own transforms.
    m_base = painter->worldTransform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->fillRect(target, m_background.isValid() ? m_background : m_player.movie().backgroundColor);
    const QTransform stage = stageTransform(m_player.movie().frameRect, target);
    if (sane(stage)) {
        const SwfClip &root = m_player.root();
        drawList(&root.displayList, nullptr, stage, SwfColorTransform(), 0);
    }
    painter->restore();
    m_painter = nullptr;
    // The tinted copies are keyed by their colour transform, so a fading bitmap adds a new one for
    // each step of the fade. Cleared here between frames, together with the pixel count that must
    // match the cache.
    if (m_bitmapCache.size() > 32) {
        m_bitmapCache.clear();
        m_cachedPixels = 0;
    }
}

// Draws one display list, live objects or plain states; live is used if both are given. The map is
// sorted by depth, which gives the painting order from back to front and makes a mask come up
// before the objects it covers. Masks are local to the list; those of outer lists still hold,
// because their clip is already set on the painter.
void SwfRenderer::drawList(const std::map<int, SwfDisplayObject> *live,
    const std::map<int, SwfDisplayState> *still, const QTransform &transform, const SwfColorTransform &cx,
    int nesting)
{
    if (nesting > maxNesting)
        return;
    QList<Mask> masks;
    QPainterPath clip;
    bool clipValid = false;

    auto each = [&](int depth, const SwfDisplayState &state, const SwfClip *instance) {
        if (m_operations >= maxOperations)
            return;
        // The object's own matrix comes first, then its parent's.
        const QTransform world = state.matrix * transform;
        // A mask is collected, not painted. This comes before the visibility test, so a hidden
        // mask still clips.
        if (state.clipDepth > 0) {
            Mask mask;
            mask.clipDepth = state.clipDepth;
            addMaskPath(mask.path, state.characterId, instance, world, nesting + 1);
            masks.append(mask);
            clipValid = false;
            return;
        }
        // A mask at depth 3 with clip depth 7 covers depths 4 to 7 and is dropped when depth 8
        // comes up.
        if (masks.removeIf([depth](const Mask &m) { return m.clipDepth < depth; }) > 0)
            clipValid = false;
        if (!state.visible)
            return;
        const SwfColorTransform inner = cx.after(state.colorTransform);
        if (masks.isEmpty()) {
            drawCharacter(state.characterId, instance, world, inner, nesting + 1);
            return;
        }
        // Intersecting paths is costly, so the combined clip is built when first needed and kept
        // for the following objects until the set of masks changes.
        if (!clipValid) {
            clip = masks.first().path;
            for (qsizetype i = 1; i < masks.size(); ++i)
                clip = clip.intersected(masks[i].path);
            clipValid = true;
        }
        m_painter->save();
        // Mask paths already include all transforms but m_base, so the clip must be set under
        // m_base alone.
        m_painter->setTransform(m_base);
        m_painter->setClipPath(clip, Qt::IntersectClip);
        drawCharacter(state.characterId, instance, world, inner, nesting + 1);
        m_painter->restore();
    };

    if (live) {
        for (const auto &[depth, object] : *live)
            each(depth, object.state, object.clip.get());
    } else if (still) {
        for (const auto &[depth, state] : *still)
            each(depth, state, nullptr);
    }
}

// Draws one character by its kind. The nesting level is passed on unchanged, since drawList() adds
// one for each object. m_visits is shared with addMaskPath() and is not lowered again, so once the
// limit is passed, the rest of the frame is skipped.
void SwfRenderer::drawCharacter(quint16 id, const SwfClip *instance, const QTransform &transform,
    const SwfColorTransform &cx, int nesting)
{
    if (nesting > maxNesting || ++m_visits > maxVisits || !sane(transform))
        return;
    const SwfMovie &movie = m_player.movie();
    switch (movie.kind(id)) {
    case SwfMovie::CharacterKind::Shape: {
        auto it = movie.shapes.constFind(id);
        if (it != movie.shapes.constEnd())
            drawShape(it.value(), transform, cx);
        break;
    }
    case SwfMovie::CharacterKind::Sprite:
        // A placed sprite has its own running display list; one without an instance, as inside a
        // button or a static sprite, is drawn from the player's static list.
        if (instance)
            drawList(&instance->displayList, nullptr, transform, cx, nesting);
        else
            drawList(nullptr, &m_player.staticSprite(id), transform, cx, nesting);
        break;
    case SwfMovie::CharacterKind::Button: {
        auto it = movie.buttons.constFind(id);
        if (it == movie.buttons.constEnd())
            break;
        // Builds a temporary display list from the up-state records, sorted by depth whatever
        // their order in the file. If two records share a depth, emplace() keeps the first.
        std::map<int, SwfDisplayState> up;
        for (const SwfButtonRecord &record : it.value().records) {
            if (!(record.states & SwfButtonRecord::Up))
                continue;
            SwfDisplayState state;
            state.characterId = record.characterId;
            state.matrix = record.matrix;
            state.colorTransform = record.colorTransform;
            up.emplace(record.depth, state);
        }
        drawList(nullptr, &up, transform, cx, nesting);
        break;
    }
    case SwfMovie::CharacterKind::Bitmap: {
        const QImage image = bitmap(id, cx);
        if (image.isNull() || !spend(1))
            break;
        m_painter->save();
        // One image pixel covers 20 twips, hence the scale in front of the object's matrix.
        m_painter->setTransform(QTransform::fromScale(20, 20) * transform * m_base);
        m_painter->drawImage(QPointF(0, 0), image);
        m_painter->restore();
        break;
    }
    case SwfMovie::CharacterKind::None:
        break;
    }
}

void SwfRenderer::drawShape(const SwfShape &shape, const QTransform &transform, const SwfColorTransform &cx)
{
    // These bounds and m_device both leave out m_base, so they can be compared directly.
    const QRectF deviceBounds = transform.mapRect(shape.bounds);
    // Room for strokes that reach past the bounds.
    if (!deviceBounds.adjusted(-64, -64, 64, 64).intersects(m_device))
        return;
    if (deviceBounds.width() > 4e6 || deviceBounds.height() > 4e6)
        return;
    // Mean scale of the matrix, for line widths: stretched 2 times across and 8 times down, the
    // determinant is 16 and the scale 4.
    const qreal scale = std::sqrt(std::fabs(transform.determinant()));
    for (const SwfShapeLayer &layer : shape.layers) {
        // Styles and paths are matched by index, so the loop stops at the shorter list.
        for (qsizetype i = 0; i < layer.fills.size() && i < layer.fillPaths.size(); ++i) {
            const QPainterPath &path = layer.fillPaths[i];
            if (path.isEmpty() || !spend(path.elementCount()))
                continue;
            const SwfFillStyle &style = layer.fills[i];
            if (style.type == SwfFillStyle::Type::Bitmap) {
                drawBitmapFill(path, style, transform, cx);
                continue;
            }
            m_painter->setTransform(transform * m_base);
            m_painter->fillPath(path, brushFor(style, cx));
        }
        for (qsizetype i = 0; i < layer.lines.size() && i < layer.linePaths.size(); ++i) {
            const QPainterPath &path = layer.linePaths[i];
            if (path.isEmpty() || !spend(path.elementCount()))
                continue;
            const SwfLineStyle &style = layer.lines[i];
            // The outline is mapped first and then stroked with a round pen width, so an uneven
            // matrix does not make the line thicker in one direction. A line that must not scale
            // either way keeps its width in twips divided by 20. The lower bound keeps thin lines
            // visible: 20 twips at scale 0.02 would be 0.4, and is drawn as 1.
            qreal width = style.width * scale;
            if (style.noHScale && style.noVScale)
                width = style.width / 20.0;
            width = qBound<qreal>(1.0, width, 1e5);
            QPen pen(style.hasFill && style.fill.type != SwfFillStyle::Type::Solid
                    ? brushFor(style.fill, cx)
                    : QBrush(cx.apply(style.color)),
                width, Qt::SolidLine, style.cap, style.join);
            pen.setMiterLimit(style.miterLimit);
            m_painter->setTransform(m_base);
            m_painter->strokePath(transform.map(path), pen);
        }
    }
    // Undoes the per-path transforms, as this method does not save and restore the painter.
    m_painter->setTransform(m_base);
}

// Makes the brush for solid and gradient fills, with the colour transform already applied. Bitmap
// fills get no brush here; for areas, drawShape() sends them to drawBitmapFill().
QBrush SwfRenderer::brushFor(const SwfFillStyle &style, const SwfColorTransform &cx) const
{
    switch (style.type) {
    case SwfFillStyle::Type::Solid:
        return QBrush(cx.apply(style.color));
    case SwfFillStyle::Type::LinearGradient:
    case SwfFillStyle::Type::RadialGradient:
    case SwfFillStyle::Type::FocalGradient: {
        QGradient gradient;
        if (style.type == SwfFillStyle::Type::LinearGradient)
            gradient = QLinearGradient(-gradientHalf, 0, gradientHalf, 0);
        else
            gradient
                = QRadialGradient(QPointF(0, 0), gradientHalf, QPointF(style.focalPoint * gradientHalf, 0));
        gradient.setStops(rampStops(style.stops, cx, style.linearRgb));
        gradient.setSpread(style.spread == SwfFillStyle::Spread::Reflect ? QGradient::ReflectSpread
                : style.spread == SwfFillStyle::Spread::Repeat           ? QGradient::RepeatSpread
                                                                         : QGradient::PadSpread);
        QBrush brush(gradient);
        // A gradient whose matrix can't be used becomes a flat fill in the colour of its last
        // stop.
        if (sane(style.matrix))
            brush.setTransform(style.matrix);
        else
            brush = QBrush(
                cx.apply(style.stops.isEmpty() ? QColor(Qt::transparent) : style.stops.last().second));
        return brush;
    }
    case SwfFillStyle::Type::Bitmap:
        break;
    }
    return QBrush(Qt::NoBrush);
}

void SwfRenderer::drawBitmapFill(const QPainterPath &path, const SwfFillStyle &style,
    const QTransform &transform, const SwfColorTransform &cx)
{
    const QImage image = bitmap(style.bitmapId, cx);
    if (image.isNull() || !sane(style.matrix))
        return; // a missing or undecodable bitmap leaves its area empty
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, style.bitmapSmooth);
    m_painter->setTransform(transform * m_base);
    // A repeating bitmap is a texture brush, which tiles by itself. A clipped one is drawn once
    // with the path as clip, and what the image does not reach stays unpainted.
    if (style.bitmapRepeat) {
        QBrush brush(image);
        brush.setTransform(style.matrix);
        m_painter->fillPath(path, brush);
    } else {
        // The clip has to be set while the shape's transform is active; after the next line the
        // path would be mapped through the bitmap's matrix as well.
        m_painter->setClipPath(path, Qt::IntersectClip);
        m_painter->setTransform(style.matrix * transform * m_base);
        m_painter->drawImage(QPointF(0, 0), image);
    }
    m_painter->restore();
}

// Collects the filled outlines of a character, through nested sprites, into one path that already
// has their matrices applied. Strokes, colours, buttons and bitmaps add nothing to a mask. The
// element limit stops the path from growing before it becomes too costly to intersect.
void SwfRenderer::addMaskPath(
    QPainterPath &out, quint16 id, const SwfClip *instance, const QTransform &transform, int nesting)
{
    if (nesting > maxNesting || ++m_visits > maxVisits || !sane(transform) || out.elementCount() > 200000)
        return;
    const SwfMovie &movie = m_player.movie();
    switch (movie.kind(id)) {
    case SwfMovie::CharacterKind::Shape: {
        auto it = movie.shapes.constFind(id);
        if (it == movie.shapes.constEnd())
            return;
        for (const SwfShapeLayer &layer : it.value().layers) {
            for (const QPainterPath &path : layer.fillPaths) {
                if (!path.isEmpty())
                    out.addPath(transform.map(path));
            }
        }
        break;
    }
    case SwfMovie::CharacterKind::Sprite:
        if (instance) {
            for (const auto &[depth, object] : instance->displayList)
                addMaskPath(out, object.state.characterId, object.clip.get(), object.state.matrix * transform,
                    nesting + 1);
        } else {
            for (const auto &[depth, state] : m_player.staticSprite(id))
                addMaskPath(out, state.characterId, nullptr, state.matrix * transform, nesting + 1);
        }
        break;
    default:
        break;
    }
    // With the odd-even rule, two overlapping pieces of a mask would cut a hole where they meet;
    // winding joins those that run the same way round.
    out.setFillRule(Qt::WindingFill);
}

QImage SwfRenderer::decoded(quint16 id)
{
    auto cached = m_decoded.constFind(id);
    if (cached != m_decoded.constEnd())
        return cached.value();
    const SwfMovie &movie = m_player.movie();
    auto it = movie.bitmaps.constFind(id);
    // A bitmap that fails to decode is remembered as such, not tried every frame.
    const QImage image = it == movie.bitmaps.constEnd() ? QImage() : SwfBitmapDecoder::decode(it.value());
    m_decoded.insert(id, image);
    return image;
}

QImage SwfRenderer::bitmap(quint16 id, const SwfColorTransform &cx)
{
    const QImage source = decoded(id);
    if (source.isNull())
        return {};
    if (cx.isIdentity())
        return source;
    // The key is the id and all eight numbers of the transform. The commas keep neighbouring
    // numbers apart, so 1 and 12 do not read like 11 and 2.
    QString key = QString::number(id);
    for (int i = 0; i < 4; ++i)
        key += QStringLiteral(",%1,%2").arg(cx.mul[i]).arg(cx.add[i]);
    auto cached = m_bitmapCache.constFind(key);
    if (cached != m_bitmapCache.constEnd())
        return cached.value();
    const QImage image = transformedImage(source, cx);
    // Tinted copies are made again when needed rather than kept without bound.
    const qint64 pixels = qint64(image.width()) * image.height();
    // When over budget, the whole cache goes. The new copy is stored in any case, even if it alone
    // exceeds the limit; the next new copy then clears it. Images handed out earlier stay valid,
    // since QImage shares its pixels by reference count.
    if (m_cachedPixels + pixels > SwfMovie::maxBitmapPixels / 4) {
        m_bitmapCache.clear();
        m_cachedPixels = 0;
    }
    m_bitmapCache.insert(key, image);
    m_cachedPixels += pixels;
    return image;
}
