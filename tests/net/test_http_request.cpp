/*
 * Checks the request parser and answer framer helpers directly, with no sockets. requestHeadEnd
 * finds where a head stops, parseRequestHead splits it into its parts, announcedBodyLength reads
 * Content-Length, and frameAnswer builds the exact bytes of an answer.
 */
#include "platform/http_request.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(HttpRequestHead, EndsAtTheFirstEmptyLine)
{
    // The end is the offset just past the blank line. For example, 27 is the 16-byte request line
    // plus the 9-byte Host line plus the final CRLF; bare LF lines also end a head (15 + 1 = 16).
    // A lone CR after the last CRLF does not.
    const std::pair<std::string, std::size_t> cases[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\nbody", 27},
        {"GET / HTTP/1.1\n\nbody", 16},
        {"GET / HTTP/1.1\r\nHost: a\r\n", std::string::npos},
        {"GET / HTTP/1.1\r\n\r", std::string::npos},
        {"", std::string::npos},
    };
    for (const auto &[buffer, end] : cases)
        EXPECT_EQ(requestHeadEnd(buffer), end) << buffer;
}

TEST(HttpRequestHead, CutsCommandTargetQueryAndHeaders)
{
    // Header names match regardless of case, and values are trimmed ("host: a " gives "a";
    // "Content-Length:12" with no space gives "12"). An absent header gives an empty string.
    const auto request = parseRequestHead("POST /level.html?x=1&y HTTP/1.0\r\nhost: a \r\nContent-Length:12\r\n\r\n");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Command, "POST");
    EXPECT_EQ(request->URI, "/level.html?x=1&y");
    EXPECT_EQ(request->Document, "/level.html");
    EXPECT_EQ(request->QueryParams, "x=1&y");
    EXPECT_EQ(request->Version, "HTTP/1.0");
    EXPECT_EQ(request->header("Host"), "a");
    EXPECT_EQ(request->header("content-length"), "12");
    EXPECT_EQ(request->header("Accept"), "");
    EXPECT_EQ(announcedBodyLength(*request), 12u);

    // A request line with only a command and a target is accepted, with an empty Version.
    const auto bare = parseRequestHead("GET /\r\n\r\n");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Document, "/");
    EXPECT_EQ(bare->Version, "");
}

TEST(HttpRequestHead, ARequestLineWithoutABlankIsNoRequest)
{
    for (const char *head : {"GET\r\n\r\n", "\r\n\r\n", "GET/HTTP/1.1\r\nHost: a\r\n\r\n"})
        EXPECT_FALSE(parseRequestHead(head)) << head;
}

TEST(HttpRequestHead, BodyLengthMustBeDecimal)
{
    // No header means 0, and digits past the range are clamped to UINT32_MAX. A sign, a letter or
    // a hex prefix gives nullopt.
    const std::pair<const char *, std::optional<std::uint64_t>> cases[] = {
        {"", 0u}, {"0", 0u}, {"65536", 65536u}, {"99999999999999999999999", UINT32_MAX},
        {"-1", std::nullopt}, {"12a", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto &[text, length] : cases) {
        HttpRequest request;
        if (*text)
            request.RawHeaders.emplace_back("Content-Length", text);
        EXPECT_EQ(announcedBodyLength(request), length) << text;
    }
}

TEST(HttpAnswer, FramingIsByteExact)
{
    // HeadersOnly keeps the body's Content-Length but drops its bytes, while NoContent drops both;
    // the header order is fixed in every framing.
    EXPECT_EQ(frameAnswer(200, "abc", AnswerFraming::Content),
              "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\nContent-Length: 3\r\n"
              "Server: Indy/10.0.76\r\n\r\nabc");
    EXPECT_EQ(frameAnswer(500, "bad", AnswerFraming::HeadersOnly),
              "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Type: text/html\r\n"
              "Content-Length: 3\r\nServer: Indy/10.0.76\r\n\r\n");
    EXPECT_EQ(frameAnswer(200, "", AnswerFraming::NoContent),
              "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\nServer: Indy/10.0.76\r\n\r\n");
}
