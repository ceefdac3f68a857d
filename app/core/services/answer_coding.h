#pragma once

#include "core/services/http_response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <optional>

namespace core {

// The Accept-Encoding the client sends: the codings Qt's HTTP layer offers when left to itself,
// in its words and order, so that no request changes by a byte. Asked for by the client, an
// answer is handed over as it was sent and decoded here, a large one on a pool thread, instead
// of inside Qt's reads on the UI thread.
inline constexpr char kAcceptedCodings[] = "zstd, br, gzip, deflate";

// The body decoded by its Content-Encoding: "gzip" and "deflate" (gzip, zlib or raw deflate
// data, as servers send under either name), "br" and "zstd", in any case; the body as it is
// for any other coding. Nothing when the bytes do not decode whole, to the last one. Raises
// ReplySizeLimit::failure() once the decoded bytes pass the answer size limit, so that a small
// body cannot inflate without bound.
std::optional<QByteArray> decodedBody(const QByteArray& contentEncoding, const QByteArray& body);

// The answer with its body decoded: at once for a small body, on a pool thread for a large one.
// A body that does not decode comes out empty, as Qt's own decoding hands it over, so that it
// fails where it is read as any empty answer does.
QCoro::Task<HttpResponse> decodedAnswer(HttpResponse answer);

} // namespace core
