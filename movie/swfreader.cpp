/*
 * Turns the bytes of an SWF file into a SwfMovie: a main timeline of frame tags plus tables of
 * shapes, bitmaps, sprites and buttons keyed by character id. A path or device is first gathered
 * into one byte array; the header is checked, CWS data is inflated, and readTags walks the tags,
 * calling itself for a sprite and passing others to readFrameTag and then readDefinition.
 * checkNesting runs last because it needs the finished sprite and button tables. The counters and
 * m_full are shared by the main timeline and its sprites, so the limits hold for the movie as a
 * whole. Trouble comes out in two ways: an empty pointer with m_error set, or a movie whose
 * warnings and faults tell what was wrong with it.
 */
#include "movie/swfreader.h"

#include "movie/swfbitmapdecoder.h"
#include "movie/swfbitreader.h"
#include "movie/swfcodes.h"
#include "movie/swfshapereader.h"
#include "movie/swfzlib.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Filters cannot be drawn here, but their records have to be stepped over.
bool skipFilters(SwfBitReader &r)
{
    // The records carry no length of their own, so each kind's size has to be known to find the
    // next one. An unknown kind returns false: the reader then stands at an unknown place, and the
    // caller must not read any further fields.
    const int count = r.u8();
    for (int i = 0; i < count && !r.overrun(); ++i) {
        switch (r.u8()) {
        case 0:
            r.skip(23);
            break;
        case 1:
            r.skip(9);
            break;
        case 2:
            r.skip(15);
            break;
        case 3:
            r.skip(27);
            break;
        case 4:
        case 7: {
            const int colors = r.u8();
            // The size grows by five bytes a colour: with 3 colours, 3 * 5 + 19 = 34 bytes follow
            // the count.
            r.skip(colors * 5 + 19);
            break;
        }
        case 5: {
            const int x = r.u8();
            const int y = r.u8();
            // A 3 x 3 matrix takes 8 + 36 + 5 = 49 bytes after its two size bytes. The product is
            // widened first, so it is not computed in int.
            r.skip(8 + qsizetype(x) * y * 4 + 5);
            break;
        }
        case 6:
            r.skip(80);
            break;
        default:
            return false;
        }
    }
    return !r.overrun();
}

// Reads the three place tag layouts into one structure. The has... flags tell the player which
// fields the tag really carried; a field without its flag keeps its default and must not be taken
// as a value from the movie.
SwfPlaceObject readPlaceObject(SwfBitReader &r, int version, int swfVersion)
{
    SwfPlaceObject p;
    if (version == 1) {
        p.hasCharacter = true;
        p.characterId = r.u16();
        p.depth = r.u16();
        p.hasMatrix = true;
        p.matrix = r.matrix();
        // The colour transform of the oldest layout has no flag; it is there if bytes are left
        // after the matrix.
        if (r.remaining() > 0) {
            p.hasColorTransform = true;
            p.colorTransform = r.colorTransform(false);
        }
        return p;
    }
    // From here on the fields lie back to back and only the flags tell which are present. The
    // reads must keep this order, and a field nobody wants must still be read, or all later ones
    // shift.
    const quint8 flags = r.u8();
    const quint8 flags3 = version == 3 ? r.u8() : 0;
    p.depth = r.u16();
    p.move = flags & 0x01;
    if (version == 3 && ((flags3 & 0x08) || ((flags3 & 0x10) && (flags & 0x02))))
        r.cstring(); // class name
    if (flags & 0x02) {
        p.hasCharacter = true;
        p.characterId = r.u16();
    }
    if (flags & 0x04) {
        p.hasMatrix = true;
        p.matrix = r.matrix();
    }
    if (flags & 0x08) {
        p.hasColorTransform = true;
        p.colorTransform = r.colorTransform(true);
    }
    if (flags & 0x10) {
        p.hasRatio = true;
        p.ratio = r.u16();
    }
    if (flags & 0x20) {
        p.hasName = true;
        p.name = SwfBitReader::decodeText(r.cstring(), swfVersion);
    }
    if (flags & 0x40) {
        p.hasClipDepth = true;
        p.clipDepth = r.u16();
    }
    if (version == 3) {
        // After an unknown filter the position of the visibility byte is lost, so the object is
        // returned with what was read before it.
        if ((flags3 & 0x01) && !skipFilters(r))
            return p;
        if (flags3 & 0x02)
            r.u8(); // blend mode
        if (flags3 & 0x04)
            r.u8(); // cache as bitmap
        if (flags3 & 0x20) {
            p.hasVisible = true;
            p.visible = r.u8() != 0;
        }
    }
    // Clip actions (event handlers of sprites) are not run.
    return p;
}

} // namespace

std::shared_ptr<const SwfMovie> SwfReader::readFile(const QString &path)
{
    // A pipe would block the opening until someone writes to it, and a device
    // such as /dev/zero never ends: only a regular file is a movie.
    const QFileInfo info(path);
    // A missing path passes this test on purpose of the exists() check and gets its message from
    // the failed open below, with the system's reason in it.
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("%1 is not a regular file").arg(path);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return {};
    }
    return read(&file);
}

// Reads from the device's current position to its end, then parses the gathered bytes with the
// overload below.
std::shared_ptr<const SwfMovie> SwfReader::read(QIODevice *device)
{
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("The movie cannot be read");
        return {};
    }
    // Only a device with a known size can be refused up front; a sequential one is measured while
    // it is read.
    if (!device->isSequential() && device->size() - device->pos() > maxFileSize) {
        m_error = QStringLiteral("The movie is too large");
        return {};
    }
    // In pieces, so that a device without end costs no more than the largest movie.
    QByteArray data;
    for (;;) {
        const QByteArray piece = device->read(1 << 20);
        if (piece.isEmpty())
            break;
        data += piece;
        // Checked after each piece, so the buffer exceeds maxFileSize by at most one piece of 1
        // MiB before the reading is given up.
        if (data.size() > maxFileSize) {
            m_error = QStringLiteral("The movie is too large");
            return {};
        }
    }
    return read(data);
}

// Parses a whole file held in memory. An empty pointer comes back only for input without a usable
// header or with nothing to inflate; damage further in still yields a movie, with the damage
// listed in its faults.
std::shared_ptr<const SwfMovie> SwfReader::read(const QByteArray &file)
{
    // The state of an earlier read must go first, or its counts would use up this movie's limits
    // and its JPEG tables would be applied to this movie's bitmaps.
    m_error.clear();
    m_jpegTables.clear();
    m_movie.reset();
    m_frames = 0;
    m_objects = 0;
    m_tags = 0;
    m_edges = 0;
    m_bitmapPixels = 0;
    m_full = false;
    if (file.isEmpty()) {
        m_error = QStringLiteral("The movie file is empty");
        return {};
    }
    // The signature, version and length below are taken by index from the first 8 bytes, which
    // this test guarantees.
    if (file.size() < 8) {
        m_error = QStringLiteral("The movie is truncated: its header is incomplete");
        return {};
    }
    const QByteArray signature = file.left(3);
    if (signature == "ZWS") {
        m_error = QStringLiteral("ZWS/LZMA not supported: LZMA-compressed movies cannot be played");
        return {};
    }
    if (signature != "FWS" && signature != "CWS") {
        m_error = QStringLiteral("Not an SWF movie");
        return {};
    }
    auto movie = std::make_shared<SwfMovie>();
    // Set before the first call of fault(), which writes through m_movie.
    m_movie = movie;
    movie->version = quint8(file[3]);
    movie->compressed = signature == "CWS";
    // The length is stored lowest byte first: 10 27 00 00 in hex is 0x2710, or 10000. Each char
    // goes through quint8 first, as a signed char above 0x7F would otherwise fill the upper bits
    // with ones.
    const quint32 declaredLength = quint32(quint8(file[4])) | (quint32(quint8(file[5])) << 8)
        | (quint32(quint8(file[6])) << 16) | (quint32(quint8(file[7])) << 24);

    QByteArray data;
    if (movie->compressed) {
        const qsizetype compressed = file.size() - 8;
        // The output is bounded before inflating, since a small file can expand enormously. The
        // smallest bound wins, and a declared length counts the 8 header bytes: 1000 declared
        // leaves at most 992 to inflate. A declared length of 8 or less is not used as a bound.
        qsizetype limit = qMin<qsizetype>(swfzlib::plausibleLimit(compressed), maxFileSize);
        if (declaredLength > 8)
            limit = qMin<qsizetype>(limit, qsizetype(declaredLength) - 8);
        bool complete = false;
        // The plain 8-byte header goes back in front, so positions in the data mean the same for
        // compressed and uncompressed movies.
        data = file.left(8) + swfzlib::inflate(file.constData() + 8, compressed, limit, &complete);
        if (data.size() <= 8) {
            m_error = QStringLiteral("The compressed movie data is damaged");
            return {};
        }
        if (!complete && data.size() < qsizetype(declaredLength))
            fault(QStringLiteral("the compressed data ends early"));
    } else {
        data = file;
    }
    const QString lengths = QStringLiteral("the header gives a length of %1 bytes, the movie has %2")
                                .arg(declaredLength)
                                .arg(data.size());
    // More bytes than the header says is a sloppy writer; fewer, a movie cut short.
    if (data.size() < qsizetype(declaredLength))
        fault(lengths);
    else if (data.size() > qsizetype(declaredLength))
        movie->warnings.append(lengths);
    movie->fileSize = data.size();

    SwfBitReader reader(data, 8);
    movie->frameRect = reader.rect();
    // The frame rate is a fixed-point number with its fraction byte first: the bytes 0x80 and 0x0C
    // give 12 + 128 / 256 = 12.5 frames a second.
    const quint8 rateFraction = reader.u8();
    const quint8 rateWhole = reader.u8();
    movie->frameRate = float(rateWhole) + float(rateFraction) / 256.0f;
    movie->declaredFrameCount = reader.u16();
    if (reader.overrun()) {
        m_error = QStringLiteral("The movie is truncated: its header is incomplete");
        return {};
    }
    const QSizeF stage = movie->frameRect.size();
    // Written as a negated test so that a width or height that is not a number also counts as no
    // size. Neither stage fault ends the reading.
    if (!(stage.width() > 0 && stage.height() > 0))
        fault(QStringLiteral("the stage has no size"));
    else if (stage.width() > SwfMovie::maxStageTwips || stage.height() > SwfMovie::maxStageTwips)
        fault(QStringLiteral("the stage of %1 x %2 pixels is too large")
                  .arg(stage.width() / 20.0)
                  .arg(stage.height() / 20.0));
    readTags(reader, data, movie->timeline, false);
    checkNesting();
    if (movie->fileAttributes & 0x08)
        movie->warnings.append(QStringLiteral("ActionScript 3 is not run"));
    // The reader gives up its share, so that from here on the movie belongs to the caller alone.
    m_movie.reset();
    return movie;
}

// Cuts the stream into tags and collects them into frames, which ShowFrame closes. It serves the
// main timeline and, with inSprite set, the body of a sprite, where reader covers just that
// sprite's tag. The timeline ends up with at least one frame, even if there was no tag at all.
void SwfReader::readTags(SwfBitReader &reader, const QByteArray &data, SwfTimeline &timeline, bool inSprite)
{
    SwfMovie &movie = *m_movie;
    SwfFrame frame;
    bool ended = false;
    bool stop = false;
    while (!reader.atEnd() && !stop) {
        if (reader.remaining() < 2) {
            fault(QStringLiteral("stray bytes after the last tag"));
            break;
        }
        // Compressed, a few hundred kilobytes hold a hundred million empty
        // tags, each of which would be stepped over in turn.
        if (++m_tags > SwfMovie::maxTags) {
            fault(QStringLiteral("more than %1 tags").arg(SwfMovie::maxTags));
            m_full = true;
            break;
        }
        // The upper 10 bits are the code and the lower 6 the length. 0x00BF gives code 2 and
        // length 63, and 63 means that the real length follows in 32 bits.
        const quint16 header = reader.u16();
        const SwfTag code = SwfTag(header >> 6);
        qsizetype length = header & 0x3F;
        if (length == 0x3F) {
            if (reader.remaining() < 4) {
                fault(QStringLiteral("a tag header is cut off"));
                break;
            }
            length = reader.u32();
        }
        const qsizetype start = reader.position();
        // A tag that is cut off is still handled with the bytes that are there, but it is the last
        // one.
        if (length > reader.remaining()) {
            fault(QStringLiteral("tag %1 runs past the end of the movie").arg(int(code)));
            length = reader.remaining();
            stop = true;
        }
        // Each tag gets a reader of its own that ends with the tag, and the main reader moves on
        // before the tag is looked at. Whatever a handler reads, too little or too much, the next
        // tag starts at the right place.
        SwfBitReader tag(data, start, start + length);
        reader.seek(start + length);

        switch (code) {
        case SwfTag::End:
            ended = true;
            stop = true;
            break;
        case SwfTag::ShowFrame:
            // The limit is shared with the sprites' frames. The break leaves only the switch;
            // m_full is what ends the loop.
            if (++m_frames > SwfMovie::maxFrames) {
                fault(QStringLiteral("more than %1 frames").arg(SwfMovie::maxFrames));
                m_full = true;
                break;
            }
            timeline.frames.append(std::move(frame));
            frame = SwfFrame();
            break;
        case SwfTag::DefineSprite:
            // Refusing inner sprites also keeps readTags from calling itself more than one level
            // deep.
            if (inSprite) {
                movie.warnings.append(QStringLiteral("a sprite defined inside a sprite is ignored"));
                break;
            }
            readSprite(tag, data);
            break;
        default:
            // readFrameTag has the first go and returns false for codes it does not know.
            // Definitions are taken only from the main timeline; inside a sprite they are passed
            // over.
            if (!readFrameTag(code, tag, frame, timeline, inSprite) && !inSprite)
                readDefinition(code, tag);
            break;
        }
        // m_full set while reading a sprite ends the sprite's loop here, and then the main
        // timeline's loop as well.
        stop = stop || m_full;
    }
    if (!ended && !inSprite)
        movie.warnings.append(QStringLiteral("the movie has no End tag"));
    // Tags after the last ShowFrame still make a frame of their own, so a damaged
    // file without its final ShowFrame keeps its last actions.
    if (!frame.tags.isEmpty() || timeline.frames.isEmpty())
        timeline.frames.append(std::move(frame));
}

// Handles the tags that belong to a frame or to the movie's settings. True means the code was
// recognised, even if its content was dropped, so that the caller does not try it as a definition.
bool SwfReader::readFrameTag(
    SwfTag code, SwfBitReader &tag, SwfFrame &frame, SwfTimeline &timeline, bool inSprite)
{
    const SwfMovie &movie = *m_movie;
    SwfFrameTag t;
    switch (code) {
    case SwfTag::PlaceObject:
    case SwfTag::PlaceObject2:
    case SwfTag::PlaceObject3:
        t.kind = SwfFrameTag::Kind::Place;
        t.place = readPlaceObject(tag,
            code == SwfTag::PlaceObject        ? 1
                : code == SwfTag::PlaceObject2 ? 2
                                               : 3,
            movie.version);
        if (!tag.overrun() || code != SwfTag::PlaceObject)
            addFrameTag(frame, std::move(t));
        return true;
    case SwfTag::RemoveObject:
    case SwfTag::RemoveObject2:
        t.kind = SwfFrameTag::Kind::Remove;
        // The older tag names the character before the depth. It is read only to reach the depth,
        // which alone is kept.
        if (code == SwfTag::RemoveObject)
            tag.u16();
        t.place.depth = tag.u16();
        if (!tag.overrun())
            addFrameTag(frame, std::move(t));
        return true;
    case SwfTag::DoAction:
        t.kind = SwfFrameTag::Kind::Actions;
        t.actions = tag.bytes(tag.remaining());
        addFrameTag(frame, std::move(t));
        return true;
    case SwfTag::DoInitAction:
        t.kind = SwfFrameTag::Kind::InitActions;
        // The leading id is stepped over and not kept; the rest of the tag is the code.
        tag.u16();
        t.actions = tag.bytes(tag.remaining());
        if (!inSprite)
            addFrameTag(frame, std::move(t));
        return true;
    case SwfTag::FrameLabel: {
        const QString label = SwfBitReader::decodeText(tag.cstring(), movie.version);
        frame.label = label;
        // The number of finished frames is the 0-based index of the frame being built: a label
        // after two ShowFrame tags maps to 2. Keys are lower case, so a lookup has to lower its
        // text too. Of equal labels the first one stays.
        if (!label.isEmpty() && !timeline.labels.contains(label.toLower()))
            timeline.labels.insert(label.toLower(), int(timeline.frames.size()));
        return true;
    }
    case SwfTag::SetBackgroundColor:
        if (!inSprite)
            m_movie->backgroundColor = tag.rgb();
        return true;
    case SwfTag::FileAttributes:
        if (!inSprite)
            m_movie->fileAttributes = tag.u32();
        return true;
    default:
        return false;
    }
}

// Reads the sprite's own timeline first and stores it afterwards, so its tags count towards the
// limits even if the sprite itself is then refused.
void SwfReader::readSprite(SwfBitReader &tag, const QByteArray &data)
{
    const quint16 id = tag.u16();
    tag.u16(); // frame count: the ShowFrame tags are what counts
    SwfTimeline sprite;
    readTags(tag, data, sprite, true);
    // countObject() has to come first: once the movie is full, the id is not claimed for something
    // that will not be stored.
    if (countObject() && m_movie->claim(id, SwfMovie::CharacterKind::Sprite))
        m_movie->sprites.insert(id, std::move(sprite));
}

// Tags are appended in file order. One that goes over the object limit is dropped, and m_full then
// ends the reading.
void SwfReader::addFrameTag(SwfFrame &frame, SwfFrameTag &&tag)
{
    if (countObject())
        frame.tags.append(std::move(tag));
}

// Counts what the movie stores, such as frame tags, characters and button records, against one
// common limit. False means the caller must drop the object.
bool SwfReader::countObject()
{
    if (++m_objects <= SwfMovie::maxObjects)
        return true;
    // Further calls may come before the loops stop, so the fault is noted only if no limit has
    // been reached yet.
    if (!m_full)
        fault(QStringLiteral("more than %1 objects").arg(SwfMovie::maxObjects));
    m_full = true;
    return false;
}

// Notes damage in both lists; a lesser remark goes to the warnings alone. Needs m_movie to be set.
void SwfReader::fault(const QString &what)
{
    m_movie->warnings.append(what);
    m_movie->faults.append(what);
}

// Sprites and buttons hold other characters. One that holds itself, directly
// or through others, never ends; a chain deeper than a player instantiates
// loses what lies at its bottom. Walked without recursion, as a damaged file
// may chain thousands of sprites.
void SwfReader::checkNesting()
{
    // A depth-first walk with its own stack. A container is marked OnPath while the walk is below
    // it, so meeting such a mark again means a cycle; Done means its height is known and it need
    // not be walked again.
    SwfMovie &movie = *m_movie;
    QHash<quint16, QList<quint16>> holds;
    auto placed = [](const SwfTimeline &timeline) {
        QList<quint16> ids;
        for (const SwfFrame &frame : timeline.frames) {
            for (const SwfFrameTag &tag : frame.tags) {
                // Place tags that only change an object already there name no character and add
                // nothing.
                if (tag.kind == SwfFrameTag::Kind::Place && tag.place.hasCharacter)
                    ids.append(tag.place.characterId);
            }
        }
        return ids;
    };
    for (auto it = movie.sprites.constBegin(); it != movie.sprites.constEnd(); ++it)
        holds.insert(it.key(), placed(it.value()));
    for (auto it = movie.buttons.constBegin(); it != movie.buttons.constEnd(); ++it) {
        QList<quint16> ids;
        for (const SwfButtonRecord &record : it.value().records)
            ids.append(record.characterId);
        holds.insert(it.key(), ids);
    }

    enum class Mark { OnPath, Done };
    QHash<quint16, Mark> marks;
    QHash<quint16, int> height; // containers in the deepest chain below and including this one
    int deepest = 0;
    for (auto root = holds.constBegin(); root != holds.constEnd(); ++root) {
        if (marks.contains(root.key()))
            continue;
        // Each entry holds a container and the index of its next child to visit, which is what a
        // recursive call would keep in its frame.
        std::vector<std::pair<quint16, qsizetype>> path {{root.key(), 0}};
        marks.insert(root.key(), Mark::OnPath);
        while (!path.empty()) {
            // id and next refer into the vector, so they are invalid after push_back or pop_back.
            // Both are followed by no further use of them in that round.
            auto &[id, next] = path.back();
            // Only keys of holds are ever put on the path, so this lookup adds no entry while the
            // outer loop iterates over the same hash.
            const QList<quint16> &children = holds[id];
            if (next < children.size()) {
                const quint16 child = children[next++];
                // Shapes, bitmaps and unknown ids hold nothing and do not count as a level.
                if (!holds.contains(child))
                    continue;
                auto mark = marks.constFind(child);
                if (mark == marks.constEnd()) {
                    marks.insert(child, Mark::OnPath);
                    path.push_back({child, 0});
                } else if (mark.value() == Mark::OnPath) {
                    fault(QStringLiteral("character %1 contains itself").arg(child));
                    return;
                }
                continue;
            }
            // All children are done by now, so their heights are final. If a button holds sprite
            // 5, which holds sprite 6, which holds only shapes, the heights are 1 for sprite 6, 2
            // for sprite 5 and 3 for the button.
            int h = 1;
            for (quint16 child : children)
                h = qMax(h, 1 + height.value(child, 0));
            height.insert(id, h);
            deepest = qMax(deepest, h);
            marks.insert(id, Mark::Done);
            path.pop_back();
        }
    }
    if (deepest > SwfMovie::maxNesting)
        fault(QStringLiteral("characters nest %1 deep").arg(deepest));
}

// Builds the characters that place tags and buttons refer to by id. The switch falls through to
// nothing for other codes, which needs no cleanup, as the tag has a reader of its own.
void SwfReader::readDefinition(SwfTag code, SwfBitReader &tag)
{
    SwfMovie &movie = *m_movie;
    switch (code) {
    case SwfTag::DefineShape:
    case SwfTag::DefineShape2:
    case SwfTag::DefineShape3:
    case SwfTag::DefineShape4: {
        const quint16 id = tag.u16();
        const int version = code == SwfTag::DefineShape ? 1
            : code == SwfTag::DefineShape2              ? 2
            : code == SwfTag::DefineShape3              ? 3
                                                        : 4;
        // The shape reader is told how many edges the movie has left. A shape that reaches that
        // number is not stored, and the reading ends.
        const qint64 edgesLeft = SwfMovie::maxEdges - m_edges;
        SwfShape shape = SwfShapeReader::read(tag, version, edgesLeft);
        m_edges += shape.edgeCount;
        if (shape.edgeCount >= edgesLeft) {
            fault(QStringLiteral("more than %1 shape edges").arg(SwfMovie::maxEdges));
            m_full = true;
            break;
        }
        if (countObject() && movie.claim(id, SwfMovie::CharacterKind::Shape))
            movie.shapes.insert(id, std::move(shape));
        break;
    }
    case SwfTag::JpegTables:
        // Kept for the DefineBits tags that come later, which are decoded together with these
        // tables; DefineBitsJpeg2 gets an empty array instead.
        m_jpegTables = tag.bytes(tag.remaining());
        break;
    case SwfTag::DefineBits:
    case SwfTag::DefineBitsJpeg2: {
        const quint16 id = tag.u16();
        addBitmap(id,
            SwfBitmapDecoder::jpeg(
                tag.bytes(tag.remaining()), code == SwfTag::DefineBits ? m_jpegTables : QByteArray()));
        break;
    }
    case SwfTag::DefineBitsJpeg3:
    case SwfTag::DefineBitsJpeg4: {
        const quint16 id = tag.u16();
        const quint32 alphaOffset = tag.u32();
        if (code == SwfTag::DefineBitsJpeg4)
            tag.u16(); // deblocking
        // The offset is the length of the image data, and what follows is the alpha data. It is
        // cut to what the tag holds: an offset of 1000 with 600 bytes left gives 600 bytes of
        // image and no alpha.
        const QByteArray image = tag.bytes(qMin<qsizetype>(alphaOffset, tag.remaining()));
        const QByteArray alpha = tag.bytes(tag.remaining());
        addBitmap(id, SwfBitmapDecoder::jpegWithAlpha(image, alpha));
        break;
    }
    case SwfTag::DefineBitsLossless:
    case SwfTag::DefineBitsLossless2: {
        const quint16 id = tag.u16();
        addBitmap(
            id, SwfBitmapDecoder::lossless(tag.bytes(tag.remaining()), code == SwfTag::DefineBitsLossless2));
        break;
    }
    case SwfTag::DefineButton:
        readButton(tag, 1);
        break;
    case SwfTag::DefineButton2:
        readButton(tag, 2);
        break;
    case SwfTag::DoAbc:
    case SwfTag::DoAbc2:
        movie.warnings.append(QStringLiteral("ActionScript 3 code is not run"));
        break;
    default:
        break; // not drawn or not needed here: skipped by its length
    }
}

// Stores a decoded bitmap under its id. One that failed to decode or is over the pixel limit
// leaves an empty entry, so the id stays known as a bitmap.
void SwfReader::addBitmap(quint16 id, const SwfBitmap &bitmap)
{
    SwfMovie &movie = *m_movie;
    if (!countObject() || !movie.claim(id, SwfMovie::CharacterKind::Bitmap))
        return;
    if (bitmap.isNull()) {
        movie.warnings.append(QStringLiteral("bitmap %1 cannot be decoded").arg(id));
        movie.bitmaps.insert(id, SwfBitmap());
        return;
    }
    // Widened before multiplying, as width times height can exceed an int.
    const qint64 pixels = qint64(bitmap.size().width()) * bitmap.size().height();
    if (m_bitmapPixels + pixels > SwfMovie::maxBitmapPixels) {
        // Kept as an empty bitmap: what places it draws nothing.
        fault(QStringLiteral("bitmap %1 is more than the movie may hold decoded").arg(id));
        movie.bitmaps.insert(id, SwfBitmap());
        return;
    }
    // Only bitmaps that are kept count, so after one that was too large a smaller one may still
    // fit.
    m_bitmapPixels += pixels;
    movie.bitmaps.insert(id, bitmap);
}

// Reads the records, which say what the button shows in its states, and then its actions. Version
// 1 has one action block right after the records; version 2 has a list of blocks, each with its
// own conditions.
void SwfReader::readButton(SwfBitReader &tag, int version)
{
    SwfMovie &movie = *m_movie;
    SwfButton button;
    const quint16 id = tag.u16();
    qsizetype actionStart = -1;
    if (version == 2) {
        button.trackAsMenu = tag.u8() & 0x01;
        const qsizetype offsetField = tag.position();
        const quint16 offset = tag.u16();
        // The offset counts from its own field: a field at position 103 with offset 20 puts the
        // actions at 123. Zero means there are none, and actionStart stays -1.
        if (offset != 0)
            actionStart = offsetField + offset;
    }
    while (!tag.overrun() && !tag.atEnd()) {
        const quint8 flags = tag.u8();
        // A zero flags byte ends the list of records.
        if (flags == 0)
            break;
        SwfButtonRecord record;
        record.states = flags & 0x0F;
        record.characterId = tag.u16();
        record.depth = tag.u16();
        record.matrix = tag.matrix();
        if (version == 2)
            record.colorTransform = tag.colorTransform(true);
        if ((flags & 0x10) && !skipFilters(tag))
            break;
        if (flags & 0x20)
            tag.u8();
        if (tag.overrun() || !countObject())
            break;
        button.records.append(record);
    }
    if (version == 1) {
        SwfButtonAction action;
        // This layout stores no condition, so its block gets the one for a release over the
        // button.
        action.conditions = SwfButtonAction::OverDownToOverUp;
        action.actions = tag.bytes(tag.remaining());
        button.actions.append(action);
    } else if (actionStart >= 0) {
        tag.seek(actionStart);
        while (!tag.overrun() && tag.remaining() >= 4) {
            const qsizetype start = tag.position();
            const quint16 size = tag.u16();
            const quint8 low = tag.u8();
            const quint8 high = tag.u8();
            SwfButtonAction action;
            action.conditions = quint16(low | (high << 8));
            // The size includes the 4 bytes of size and conditions: 30 means 26 bytes of code.
            // Zero marks the last block, which takes the rest of the tag. The qMax keeps a size
            // below 4 from giving a negative length.
            const qsizetype length
                = size == 0 ? tag.remaining() : qMin<qsizetype>(qMax(0, size - 4), tag.remaining());
            action.actions = tag.bytes(length);
            button.actions.append(action);
            if (size == 0)
                break;
            tag.seek(start + size);
        }
    }
    if (countObject() && movie.claim(id, SwfMovie::CharacterKind::Button))
        movie.buttons.insert(id, std::move(button));
}
