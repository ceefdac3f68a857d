// Which coding the server compresses its answers with, for what the client offers: never
// brotli, which the HTTP library runs at its slowest setting, but gzip where it is on offer.

#include "backend_fixture.h"
#include "raw_connection.h"

#include <zlib.h>

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Searches for "\r\n" plus the name plus ": ", so the status line is never matched and the header
// must sit at a line start, with exact case and one space. It returns an empty string when the
// header is absent, which is what the "" coding in the cases below means.
std::string headerValue(const RawAnswer& answer, const std::string& name)
{
    const std::string key = "\r\n" + name + ": ";
    const size_t at = answer.head.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    return answer.head.substr(start, answer.head.find("\r\n", start) - start);
}

// 16 + MAX_WBITS tells zlib to expect a gzip wrapper. On a failed init, or a stream that does not
// end cleanly, it returns an empty string, which then fails the JSON check in the test.
std::string gunzipped(const std::string& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    std::string out;
    char buffer[16384];
    int status = Z_OK;
    // Each pass fills up to 16384 bytes and appends what was written; Z_STREAM_END or any error
    // stops the loop.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::string();
}

} // namespace

class AnswerEncodingTest : public BackendTest {};

TEST_F(AnswerEncodingTest, AnswersAreGzippedWhereOfferedAndNeverBrotli)
{
    struct Case {
        const char* name;
        std::string acceptEncoding;
        const char* coding;
    };
    // "BR" in capitals, even with the higher weight, still gives gzip; offering only brotli, or
    // nothing, gives no Content-Encoding at all.
    const std::vector<Case> cases = {
        {"what Qt offers", "Accept-Encoding: gzip, deflate, br\r\n", "gzip"},
        {"brotli first, with weights", "Accept-Encoding: BR;q=1.0, gzip;q=0.5\r\n", "gzip"},
        {"brotli alone", "Accept-Encoding: br\r\n", ""},
        {"nothing offered", "", ""},
    };
    const std::string host = "127.0.0.1:" + std::to_string(port_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new raw connection for each case sends exactly these headers; the read waits until the
        // server closes, for at most 5 seconds.
        RawConnection connection(port_);
        ASSERT_TRUE(connection.connected());
        connection.send(rawRequest("GET", "/api/legal/terms", host, c.acceptEncoding));
        connection.finishSending();
        const RawAnswer answer = parseAnswer(connection.receiveUntilClosed(5s));
        EXPECT_EQ(answer.status, 200) << answer.head;
        EXPECT_EQ(headerValue(answer, "Content-Encoding"), c.coding) << answer.head;
        // Only gzip bodies are inflated. parse with exceptions off yields a discarded value
        // instead of throwing, so a bad body fails is_object.
        const std::string body = std::string(c.coding) == "gzip" ? gunzipped(answer.body) : answer.body;
        EXPECT_TRUE(json::parse(body, nullptr, false).is_object()) << body.substr(0, 200);
    }
}
