#include "movie/swfreader.h"

#include "movie/swfbitmapdecoder.h"
#include "movie/swfbitreader.h"
#include "movie/swfcodes.h"
#include "movie/swfshapereader.h"
#include "movie/swfzlib.h"

#include <QFile>

namespace {

// Filters cannot be drawn here, but their records have to be stepped over.
bool skipFilters(SwfBitReader &r)
{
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
            r.skip(colors * 5 + 19);
            break;
        }
        case 5: {
            const int x = r.u8();
            const int y = r.u8();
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

SwfPlaceObject readPlaceObject(SwfBitReader &r, int version, int swfVersion)
{
    SwfPlaceObject p;
    if (version == 1) {
        p.hasCharacter = true;
        p.characterId = r.u16();
        p.depth = r.u16();
        p.hasMatrix = true;
        p.matrix = r.matrix();
        if (r.remaining() > 0) {
            p.hasColorTransform = true;
            p.colorTransform = r.colorTransform(false);
        }
        return p;
    }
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return {};
    }
    return read(&file);
}

std::shared_ptr<const SwfMovie> SwfReader::read(QIODevice *device)
{
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("The movie cannot be read");
        return {};
    }
    if (!device->isSequential() && device->size() - device->pos() > maxFileSize) {
        m_error = QStringLiteral("The movie is too large");
        return {};
    }
    const QByteArray data = device->readAll();
    if (data.size() > maxFileSize) {
        m_error = QStringLiteral("The movie is too large");
        return {};
    }
    return read(data);
}

std::shared_ptr<const SwfMovie> SwfReader::read(const QByteArray &file)
{
    m_error.clear();
    m_jpegTables.clear();
    m_movie.reset();
    if (file.isEmpty()) {
        m_error = QStringLiteral("The movie file is empty");
        return {};
    }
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
    m_movie = movie;
    movie->version = quint8(file[3]);
    movie->compressed = signature == "CWS";
    const quint32 declaredLength = quint32(quint8(file[4])) | (quint32(quint8(file[5])) << 8)
        | (quint32(quint8(file[6])) << 16) | (quint32(quint8(file[7])) << 24);

    QByteArray data;
    if (movie->compressed) {
        const qsizetype compressed = file.size() - 8;
        qsizetype limit = qMin<qsizetype>(swfzlib::plausibleLimit(compressed), maxFileSize);
        if (declaredLength > 8)
            limit = qMin<qsizetype>(limit, qsizetype(declaredLength) - 8);
        bool complete = false;
        data = file.left(8) + swfzlib::inflate(file.constData() + 8, compressed, limit, &complete);
        if (data.size() <= 8) {
            m_error = QStringLiteral("The compressed movie data is damaged");
            return {};
        }
        if (!complete && data.size() < qsizetype(declaredLength))
            movie->warnings.append(QStringLiteral("the compressed data ends early"));
    } else {
        data = file;
    }
    if (qsizetype(declaredLength) != data.size())
        movie->warnings.append(QStringLiteral("the header gives a length of %1 bytes, the movie has %2")
                                   .arg(declaredLength)
                                   .arg(data.size()));
    movie->fileSize = data.size();

    SwfBitReader reader(data, 8);
    movie->frameRect = reader.rect();
    const quint8 rateFraction = reader.u8();
    const quint8 rateWhole = reader.u8();
    movie->frameRate = float(rateWhole) + float(rateFraction) / 256.0f;
    movie->declaredFrameCount = reader.u16();
    if (reader.overrun()) {
        m_error = QStringLiteral("The movie is truncated: its header is incomplete");
        return {};
    }
    readTags(reader, data, movie->timeline, false);
    if (movie->fileAttributes & 0x08)
        movie->warnings.append(QStringLiteral("ActionScript 3 is not run"));
    m_movie.reset();
    return movie;
}

void SwfReader::readTags(SwfBitReader &reader, const QByteArray &data, SwfTimeline &timeline, bool inSprite)
{
    SwfMovie &movie = *m_movie;
    SwfFrame frame;
    bool ended = false;
    while (!reader.atEnd()) {
        if (reader.remaining() < 2) {
            movie.warnings.append(QStringLiteral("stray bytes after the last tag"));
            break;
        }
        const quint16 header = reader.u16();
        const SwfTag code = SwfTag(header >> 6);
        qsizetype length = header & 0x3F;
        if (length == 0x3F) {
            if (reader.remaining() < 4) {
                movie.warnings.append(QStringLiteral("a tag header is cut off"));
                break;
            }
            length = reader.u32();
        }
        const qsizetype start = reader.position();
        bool cut = false;
        if (length > reader.remaining()) {
            movie.warnings.append(QStringLiteral("tag %1 runs past the end of the movie").arg(int(code)));
            length = reader.remaining();
            cut = true;
        }
        SwfBitReader tag(data, start, start + length);
        reader.seek(start + length);

        switch (code) {
        case SwfTag::End:
            ended = true;
            break;
        case SwfTag::ShowFrame:
            timeline.frames.append(std::move(frame));
            frame = SwfFrame();
            break;
        case SwfTag::PlaceObject:
        case SwfTag::PlaceObject2:
        case SwfTag::PlaceObject3: {
            SwfFrameTag t;
            t.kind = SwfFrameTag::Kind::Place;
            t.place = readPlaceObject(tag,
                code == SwfTag::PlaceObject        ? 1
                    : code == SwfTag::PlaceObject2 ? 2
                                                   : 3,
                movie.version);
            if (!tag.overrun() || code != SwfTag::PlaceObject)
                frame.tags.append(std::move(t));
            break;
        }
        case SwfTag::RemoveObject:
        case SwfTag::RemoveObject2: {
            SwfFrameTag t;
            t.kind = SwfFrameTag::Kind::Remove;
            if (code == SwfTag::RemoveObject)
                tag.u16();
            t.place.depth = tag.u16();
            if (!tag.overrun())
                frame.tags.append(t);
            break;
        }
        case SwfTag::DoAction: {
            SwfFrameTag t;
            t.kind = SwfFrameTag::Kind::Actions;
            t.actions = tag.bytes(tag.remaining());
            frame.tags.append(std::move(t));
            break;
        }
        case SwfTag::DoInitAction: {
            SwfFrameTag t;
            t.kind = SwfFrameTag::Kind::InitActions;
            tag.u16();
            t.actions = tag.bytes(tag.remaining());
            if (!inSprite)
                frame.tags.append(std::move(t));
            break;
        }
        case SwfTag::FrameLabel: {
            const QString label = SwfBitReader::decodeText(tag.cstring(), movie.version);
            frame.label = label;
            if (!label.isEmpty() && !timeline.labels.contains(label.toLower()))
                timeline.labels.insert(label.toLower(), int(timeline.frames.size()));
            break;
        }
        case SwfTag::SetBackgroundColor:
            if (!inSprite)
                movie.backgroundColor = tag.rgb();
            break;
        case SwfTag::FileAttributes:
            if (!inSprite)
                movie.fileAttributes = tag.u32();
            break;
        case SwfTag::DefineSprite: {
            if (inSprite) {
                movie.warnings.append(QStringLiteral("a sprite defined inside a sprite is ignored"));
                break;
            }
            const quint16 id = tag.u16();
            tag.u16(); // frame count: the ShowFrame tags are what counts
            SwfTimeline sprite;
            readTags(tag, data, sprite, true);
            if (movie.claim(id, SwfMovie::CharacterKind::Sprite))
                movie.sprites.insert(id, std::move(sprite));
            break;
        }
        default:
            if (!inSprite)
                readDefinition(code, tag);
            break;
        }
        if (ended || cut)
            break;
    }
    if (!ended && !inSprite)
        movie.warnings.append(QStringLiteral("the movie has no End tag"));
    // Tags after the last ShowFrame still make a frame of their own, so a damaged
    // file without its final ShowFrame keeps its last actions.
    if (!frame.tags.isEmpty() || timeline.frames.isEmpty())
        timeline.frames.append(std::move(frame));
}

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
        SwfShape shape = SwfShapeReader::read(tag, version);
        if (movie.claim(id, SwfMovie::CharacterKind::Shape))
            movie.shapes.insert(id, std::move(shape));
        break;
    }
    case SwfTag::JpegTables:
        m_jpegTables = tag.bytes(tag.remaining());
        break;
    case SwfTag::DefineBits:
    case SwfTag::DefineBitsJpeg2: {
        const quint16 id = tag.u16();
        const QImage image = SwfBitmapDecoder::decodeJpeg(
            tag.bytes(tag.remaining()), code == SwfTag::DefineBits ? m_jpegTables : QByteArray());
        if (image.isNull())
            movie.warnings.append(QStringLiteral("bitmap %1 cannot be decoded").arg(id));
        if (movie.claim(id, SwfMovie::CharacterKind::Bitmap))
            movie.bitmaps.insert(id, image);
        break;
    }
    case SwfTag::DefineBitsJpeg3:
    case SwfTag::DefineBitsJpeg4: {
        const quint16 id = tag.u16();
        const quint32 alphaOffset = tag.u32();
        if (code == SwfTag::DefineBitsJpeg4)
            tag.u16(); // deblocking
        const QByteArray image = tag.bytes(qMin<qsizetype>(alphaOffset, tag.remaining()));
        const QByteArray alpha = tag.bytes(tag.remaining());
        const QImage decoded = SwfBitmapDecoder::decodeJpegWithAlpha(image, alpha);
        if (decoded.isNull())
            movie.warnings.append(QStringLiteral("bitmap %1 cannot be decoded").arg(id));
        if (movie.claim(id, SwfMovie::CharacterKind::Bitmap))
            movie.bitmaps.insert(id, decoded);
        break;
    }
    case SwfTag::DefineBitsLossless:
    case SwfTag::DefineBitsLossless2: {
        const quint16 id = tag.u16();
        const QImage image = SwfBitmapDecoder::decodeLossless(
            tag.bytes(tag.remaining()), code == SwfTag::DefineBitsLossless2);
        if (image.isNull())
            movie.warnings.append(QStringLiteral("bitmap %1 cannot be decoded").arg(id));
        if (movie.claim(id, SwfMovie::CharacterKind::Bitmap))
            movie.bitmaps.insert(id, image);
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
        if (offset != 0)
            actionStart = offsetField + offset;
    }
    while (!tag.overrun() && !tag.atEnd()) {
        const quint8 flags = tag.u8();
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
        if (tag.overrun())
            break;
        button.records.append(record);
    }
    if (version == 1) {
        SwfButtonAction action;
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
            const qsizetype length
                = size == 0 ? tag.remaining() : qMin<qsizetype>(qMax(0, size - 4), tag.remaining());
            action.actions = tag.bytes(length);
            button.actions.append(action);
            if (size == 0)
                break;
            tag.seek(start + size);
        }
    }
    if (movie.claim(id, SwfMovie::CharacterKind::Button))
        movie.buttons.insert(id, std::move(button));
}
