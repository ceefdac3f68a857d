#pragma once

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>

namespace testsupport {

// windowBits as zlib takes them: 15 + 16 gzip, 15 zlib, -15 raw deflate.
inline std::string deflated(const std::string& text, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string gzipped(const std::string& text) { return deflated(text, 15 + 16); }

inline std::string brotlied(const std::string& text)
{
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
    std::string out(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                          reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// windowLog 0: the encoder's own choice.
inline std::string zstded(const std::string& text, int windowLog = 0)
{
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    std::string out(ZSTD_compressBound(text.size()), '\0');
    ZSTD_inBuffer in{text.data(), text.size(), 0};
    ZSTD_outBuffer into{out.data(), out.size(), 0};
    // Streamed, with no size known at the start: the frame names its window, which the encoder
    // would otherwise shrink to the text's size.
    ZSTD_compressStream2(context, &into, &in, ZSTD_e_continue);
    ZSTD_inBuffer end{nullptr, 0, 0};
    ZSTD_compressStream2(context, &into, &end, ZSTD_e_end);
    out.resize(into.pos);
    ZSTD_freeCCtx(context);
    return out;
}

// In one piece: the frame states the text's size.
inline std::string zstdedWhole(const std::string& text)
{
    std::string out(ZSTD_compressBound(text.size()), '\0');
    out.resize(ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3));
    return out;
}

} // namespace testsupport
