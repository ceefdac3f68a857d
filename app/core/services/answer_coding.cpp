#include "core/services/answer_coding.h"

#include "core/services/answer_reader.h"
#include "core/services/reply_size_limit.h"

#include <QScopeGuard>

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>

namespace core {

namespace {

// A coded body from this size on, or one that decodes to more than kDecodedAtOnceAtMost, is
// decoded on a pool thread: each would hold up the UI thread for more than about a millisecond.
constexpr qsizetype kDecodeOffThreadFrom = 32 * 1024;
constexpr qsizetype kDecodedAtOnceAtMost = 256 * 1024;
constexpr qsizetype kPieceBytes = 256 * 1024;
// zstd's default allows a 128 MB window; an answer within the limit never needs more than that.
constexpr int kZstdWindowLog = 25;
static_assert((qint64(1) << kZstdWindowLog) >= kMaxAnswerBytes);

enum class Coding { asSent, zlib, brotli, zstd };

Coding codingOf(const QByteArray& contentEncoding)
{
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name == "gzip" || name == "deflate")
        return Coding::zlib;
    if (name == "br")
        return Coding::brotli;
    if (name == "zstd")
        return Coding::zstd;
    return Coding::asSent;
}

// What decoding came to: the whole body, bytes that do not decode, or more than the limit.
struct Decoded {
    enum class Outcome { whole, broken, tooLarge };
    Outcome outcome;
    QByteArray bytes;
};

const Decoded kBroken{Decoded::Outcome::broken, {}};

// The decoded bytes, never more than one past the limit: the decoder is handed no more room.
class DecodedBytes {
public:
    DecodedBytes(qsizetype codedSize, qsizetype limit) : limit_(limit)
    {
        bytes_.resize(std::min(codedSize * 4 + kPieceBytes, roomAtMost()));
    }

    // Where the decoder writes next, and how much it may write there.
    std::pair<char*, std::size_t> room()
    {
        if (bytes_.size() - used_ < kPieceBytes && bytes_.size() < roomAtMost())
            bytes_.resize(std::min(bytes_.size() * 2, roomAtMost()));
        return {bytes_.data() + used_, std::size_t(bytes_.size() - used_)};
    }
    // False once the bytes are past the limit.
    bool wrote(std::size_t count)
    {
        used_ += qsizetype(count);
        return used_ <= limit_;
    }
    Decoded whole()
    {
        bytes_.truncate(used_);
        return {Decoded::Outcome::whole, std::move(bytes_)};
    }

private:
    qsizetype roomAtMost() const { return limit_ + 1; }

    qsizetype limit_;
    QByteArray bytes_;
    qsizetype used_ = 0;
};

const Decoded kTooLarge{Decoded::Outcome::tooLarge, {}};

Decoded inflated(const QByteArray& body, qsizetype limit, int windowBits)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return kBroken;
    const auto ending = qScopeGuard([&stream] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = uInt(body.size());
    DecodedBytes out(body.size(), limit);
    for (;;) {
        const auto [at, size] = out.room();
        stream.next_out = reinterpret_cast<Bytef*>(at);
        stream.avail_out = uInt(size);
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (!out.wrote(size - stream.avail_out))
            return kTooLarge;
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0)
                return out.whole();
            // gzip members may follow one another.
            if (inflateReset(&stream) != Z_OK)
                return kBroken;
        } else if (status != Z_OK) {
            // Z_BUF_ERROR: the data ended before the stream did.
            return kBroken;
        }
    }
}

Decoded inflated(const QByteArray& body, qsizetype limit)
{
    // gzip or zlib data, told apart by their headers; else raw deflate, which some servers send.
    Decoded wrapped = inflated(body, limit, 32 + MAX_WBITS);
    if (wrapped.outcome != Decoded::Outcome::broken)
        return wrapped;
    return inflated(body, limit, -MAX_WBITS);
}

Decoded unbrotlied(const QByteArray& body, qsizetype limit)
{
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state)
        return kBroken;
    const auto ending = qScopeGuard([state] { BrotliDecoderDestroyInstance(state); });
    const auto* next = reinterpret_cast<const std::uint8_t*>(body.constData());
    std::size_t left = std::size_t(body.size());
    DecodedBytes out(body.size(), limit);
    for (;;) {
        const auto [at, size] = out.room();
        auto* into = reinterpret_cast<std::uint8_t*>(at);
        std::size_t room = size;
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(state, &left, &next, &room, &into, nullptr);
        if (!out.wrote(size - room))
            return kTooLarge;
        if (result == BROTLI_DECODER_RESULT_SUCCESS)
            return left == 0 ? out.whole() : kBroken;
        // An error, or the data ended before the stream did.
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
            return kBroken;
    }
}

Decoded unzstded(const QByteArray& body, qsizetype limit)
{
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context)
        return kBroken;
    const auto ending = qScopeGuard([context] { ZSTD_freeDCtx(context); });
    if (ZSTD_isError(ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, kZstdWindowLog)))
        return kBroken;
    ZSTD_inBuffer in{body.constData(), std::size_t(body.size()), 0};
    DecodedBytes out(body.size(), limit);
    for (;;) {
        const auto [at, size] = out.room();
        ZSTD_outBuffer piece{at, size, 0};
        const std::size_t result = ZSTD_decompressStream(context, &piece, &in);
        if (!out.wrote(piece.pos))
            return kTooLarge;
        if (ZSTD_isError(result))
            return kBroken;
        const bool allRead = in.pos == in.size;
        // 0: a frame ended and is flushed whole; frames may follow one another.
        if (allRead && result == 0)
            return out.whole();
        // The data ended inside a frame.
        if (allRead && piece.pos < piece.size)
            return kBroken;
    }
}

Decoded decoded(Coding coding, const QByteArray& body, qsizetype limit)
{
    switch (coding) {
    case Coding::zlib:
        return inflated(body, limit);
    case Coding::brotli:
        return unbrotlied(body, limit);
    case Coding::zstd:
        return unzstded(body, limit);
    case Coding::asSent:
        break;
    }
    return {Decoded::Outcome::whole, body};
}

std::optional<QByteArray> wholeOrNothing(Decoded decoded)
{
    if (decoded.outcome == Decoded::Outcome::tooLarge)
        throw ReplySizeLimit::failure();
    if (decoded.outcome == Decoded::Outcome::broken)
        return std::nullopt;
    return std::move(decoded.bytes);
}

// The answer with its body replaced by the decoded one.
HttpResponse withBody(const HttpResponse& coded, std::optional<QByteArray> body)
{
    HttpResponse answer{coded.status, coded.headers, body.value_or(QByteArray())};
    // The length the server gave was the coded body's.
    answer.headers.removeIf(
        [](const auto& header) { return header.first.compare("Content-Length", Qt::CaseInsensitive) == 0; });
    return answer;
}

// The decoded size that the body itself states, when its coding keeps one: a gzip member's
// last four bytes, a zstd frame's header. Only a hint: a server may state it wrongly.
std::optional<quint64> statedSize(Coding coding, const QByteArray& body)
{
    if (coding == Coding::zstd) {
        const unsigned long long size = ZSTD_getFrameContentSize(body.constData(), std::size_t(body.size()));
        if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR)
            return std::nullopt;
        return size;
    }
    constexpr qsizetype gzipHeadAndTail = 18;
    if (coding != Coding::zlib || body.size() < gzipHeadAndTail || quint8(body[0]) != 0x1f || quint8(body[1]) != 0x8b)
        return std::nullopt;
    const auto* tail = reinterpret_cast<const quint8*>(body.constData() + body.size() - 4);
    return quint64(tail[0]) | quint64(tail[1]) << 8 | quint64(tail[2]) << 16 | quint64(tail[3]) << 24;
}

// The answer decoded here and now when that is quick: a small body that decodes to little, so
// that it needs no turn of the loop. Nothing for one to decode whole on a pool thread, such as
// one that states a large decoded size: begun here, it would cost the UI thread the part
// decoded before the attempt gave up.
std::optional<HttpResponse> decodedAtOnce(const HttpResponse& coded, Coding coding)
{
    if (coded.body.size() >= kDecodeOffThreadFrom)
        return std::nullopt;
    const std::optional<quint64> stated = statedSize(coding, coded.body);
    if (stated && *stated > quint64(kDecodedAtOnceAtMost))
        return std::nullopt;
    Decoded atOnce = decoded(coding, coded.body, kDecodedAtOnceAtMost);
    if (atOnce.outcome == Decoded::Outcome::tooLarge)
        return std::nullopt;
    return withBody(coded, wholeOrNothing(std::move(atOnce)));
}

} // namespace

std::optional<QByteArray> decodedBody(const QByteArray& contentEncoding, const QByteArray& body)
{
    return wholeOrNothing(decoded(codingOf(contentEncoding), body, kMaxAnswerBytes));
}

QCoro::Task<HttpResponse> decodedAnswer(HttpResponse answer)
{
    const QByteArray contentEncoding = answer.header("Content-Encoding");
    if (codingOf(contentEncoding) == Coding::asSent || answer.body.isEmpty())
        co_return answer;
    if (std::optional<HttpResponse> quick = decodedAtOnce(answer, codingOf(contentEncoding)))
        co_return *quick;
    QCoro::Task<HttpResponse> decoding = readAnswer<HttpResponse>(
        std::move(answer),
        [contentEncoding](const HttpResponse& coded) {
            return withBody(coded, decodedBody(contentEncoding, coded.body));
        },
        PoolHeap::keep, 0);
    HttpResponse whole = co_await std::move(decoding);
    co_return whole;
}

} // namespace core
