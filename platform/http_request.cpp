/*
 * Cuts HTTP request heads and frames answers on plain string views, without sockets.
 * requestHeadEnd finds where the head ends in received bytes, parseRequestHead copies request line
 * and headers into an HttpRequest, header and announcedBodyLength read from it, and frameAnswer
 * builds the bytes sent back.
 */
#include "http_request.h"

#include <algorithm>

namespace platform {
namespace {

// ASCII case folding only; ranges::equal also demands equal length, so "content-length" matches
// "Content-Length".
bool sameLetters(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Next line of text without its CR LF or LF; text advances past it.
std::string_view takeLine(std::string_view &text)
{
    // Without an LF the rest is the line and text ends empty; "a\r\nb" yields "a" and leaves "b".
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 500:
        return "Internal Server Error";
    default:
        return "Unknown";
    }
}

}  // namespace

std::string HttpRequest::header(std::string_view name) const
{
    for (const auto &[key, value] : RawHeaders)
        if (sameLetters(key, name))
            return value;
    return {};
}

std::size_t requestHeadEnd(std::string_view buffer)
{
    // Looks after each LF for an LF or CR LF. "GET / HTTP/1.1\r\n\r\n" has its first LF at 15 and
    // CR LF at 16, so the head ends at 18.
    for (std::size_t at = buffer.find('\n'); at != std::string_view::npos; at = buffer.find('\n', at + 1)) {
        const std::size_t next = at + 1;
        if (next < buffer.size() && buffer[next] == '\n')
            return next + 1;
        if (next + 1 < buffer.size() && buffer[next] == '\r' && buffer[next + 1] == '\n')
            return next + 2;
    }
    return std::string_view::npos;
}

std::optional<HttpRequest> parseRequestHead(std::string_view head)
{
    const std::string_view requestLine = takeLine(head);
    const std::size_t blank = requestLine.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;

    HttpRequest request;
    request.Command = std::string(requestLine.substr(0, blank));
    std::string_view rest = requestLine.substr(blank + 1);
    // The version is the last word only if it starts with "HTTP/": "GET /x y" keeps "/x y" as URI
    // with no version.
    const std::size_t versionBlank = rest.rfind(' ');
    if (versionBlank != std::string_view::npos && rest.substr(versionBlank + 1).starts_with("HTTP/")) {
        request.Version = std::string(rest.substr(versionBlank + 1));
        rest = rest.substr(0, versionBlank);
    }
    request.URI = std::string(rest);
    // substr(0, npos) keeps the whole target when there is no '?'.
    const std::size_t question = rest.find('?');
    request.Document = std::string(rest.substr(0, question));
    if (question != std::string_view::npos)
        request.QueryParams = std::string(rest.substr(question + 1));

    while (!head.empty()) {
        const std::string_view line = takeLine(head);
        // The first empty line ends the headers; lines without a colon are skipped and duplicates
        // kept in order.
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        request.RawHeaders.emplace_back(std::string(trimBlanks(line.substr(0, colon))),
                                        std::string(trimBlanks(line.substr(colon + 1))));
    }
    return request;
}

std::optional<std::uint64_t> announcedBodyLength(const HttpRequest &request)
{
    const std::string text = request.header("Content-Length");
    // An absent header and an empty value both mean no body.
    if (text.empty())
        return 0;
    std::uint64_t length = 0;
    for (const char c : text) {
        // A sign, an inner blank or a hex digit makes the value not a number.
        if (c < '0' || c > '9')
            return std::nullopt;
        // Anything past this is far beyond every limit; keep it from wrapping.
        length = std::min<std::uint64_t>(length * 10 + std::uint64_t(c - '0'), UINT32_MAX);
    }
    return length;
}

std::string frameAnswer(int status, std::string_view body, AnswerFraming framing)
{
    std::string answer = "HTTP/1.1 " + std::to_string(status) + ' ' + reasonPhrase(status) + "\r\n";
    answer += "Connection: close\r\n"
              "Content-Type: text/html\r\n";
    // HeadersOnly still announces the body's length though no body follows; NoContent announces
    // none.
    if (framing != AnswerFraming::NoContent)
        answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    answer += "Server: Indy/10.0.76\r\n"
              "\r\n";
    if (framing == AnswerFraming::Content)
        answer += body;
    return answer;
}

}  // namespace platform
