#include "movie/swfzlib.h"

#include <zlib.h>

namespace swfzlib {

QByteArray inflate(const char *data, qsizetype size, qsizetype limit, bool *complete)
{
    if (complete)
        *complete = false;
    QByteArray out;
    if (size <= 0 || limit <= 0)
        return out;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(qMin<qsizetype>(size, 0x7fffffff));
    // The limit is what the data says it holds, already checked against what
    // deflate could have made of the input; untouched pages of a large buffer
    // cost nothing, so start there, and grow only past a cap.
    qsizetype capacity = qMin<qsizetype>(limit, 16 * 1024 * 1024);
    out.resize(capacity);
    qsizetype produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == capacity) {
            if (capacity >= limit)
                break;
            capacity = qMin<qsizetype>(limit, capacity * 2);
            out.resize(capacity);
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(capacity - produced);
        status = ::inflate(&stream, Z_NO_FLUSH);
        produced = capacity - qsizetype(stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        if (status == Z_BUF_ERROR && stream.avail_out != 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    if (complete)
        *complete = status == Z_STREAM_END;
    inflateEnd(&stream);
    out.truncate(produced);
    return out;
}

QByteArray deflate(const QByteArray &data)
{
    uLongf bound = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &bound,
            reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9)
        != Z_OK)
        return {};
    out.truncate(qsizetype(bound));
    return out;
}

} // namespace swfzlib
